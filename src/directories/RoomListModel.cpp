/*
 * Holds the room list as a vector of entries plus a hash from room key to row. setRooms parses the
 * service answer and returns early when it matches the current rows; otherwise it builds and sorts
 * entries and passes them to replaceRows. setWaiting does the same with the single waiting entry.
 * replaceRows rebuilds the key hash and remaps persistent indexes by key inside one layout change,
 * so m_rowOfKey always matches m_rows. Collation keys are reused from rows whose key is already
 * listed.
 */
#include "RoomListModel.h"

#include "ChatGroups.h"
#include "NameOrder.h"
#include "RoomItem.h"
#include "RoomNameDrawing.h"

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// A line break inside a field would shift every later field of the item.
QString clean(QString field)
{
    return field.replace(u'\n', u' ').replace(u'\r', u' ');
}

} // namespace

bool RoomListModel::Fields::operator==(const Fields &other) const
{
    return key == other.key && mark == other.mark && creator == other.creator && count == other.count;
}

RoomListModel::RoomListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int RoomListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RoomListModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid indexes, indexes of other models and child indexes before m_rows is indexed.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &entry = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return entry.shown;
    case ItemTextRole:
        return itemText(index.row());
    case KeyRole:
        return entry.fields.key;
    case CountRole:
        // Truncated to three characters, so "1234" shows as "123".
        return entry.fields.count.left(3);
    case WaitingRole:
        return entry.waiting;
    default:
        return {};
    }
}

QHash<int, QByteArray> RoomListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    // Exposes the custom roles by name for views that look roles up by name.
    names.insert(ItemTextRole, "itemText");
    names.insert(KeyRole, "key");
    names.insert(CountRole, "count");
    names.insert(WaitingRole, "waiting");
    return names;
}

void RoomListModel::setRooms(const QStringList &params)
{
    const ChatGroups::TGroups<ChatGroups::TRoomGroup> groups = ChatGroups::readRooms(params);
    std::vector<Fields> rooms;
    rooms.reserve(size_t(groups.groups.size()));
    for (const ChatGroups::TRoomGroup &group : groups.groups)
        rooms.push_back(
            {clean(group.Salon), clean(group.Marque), clean(group.Createur), clean(group.Nombre)});
    // An unchanged list leaves rows, persistent indexes and views untouched, and no layout signal
    // is emitted.
    if (sameRooms(rooms))
        return;

    // A key listed before keeps its collation key.
    std::vector<Entry> entries;
    entries.reserve(rooms.size());
    for (Fields &room : rooms) {
        const auto known = m_rowOfKey.constFind(room.key);
        QCollatorSortKey sortKey =
            known != m_rowOfKey.cend() ? m_rows[size_t(*known)].sortKey : NameOrder::sortKey(room.key);
        QString shown = RoomNameDrawing::displayName(room.key);
        entries.push_back({std::move(room), std::move(shown), std::move(sortKey), false});
    }
    // The name order of NameOrder::sort: collation keys, then the keys themselves.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        const int byKey = a.sortKey.compare(b.sortKey);
        if (byKey != 0)
            return byKey < 0;
        // Keys that collate equal fall back to an exact comparison, and stable_sort keeps fully
        // equal keys in answer order.
        return QString::compare(a.fields.key, b.fields.key, Qt::CaseSensitive) < 0;
    });
    replaceRows(std::move(entries));
}

void RoomListModel::setWaiting()
{
    // A waiting list already shown is left alone, so repeated requests cause no layout change.
    if (m_rows.size() == 1 && m_rows.front().waiting)
        return;
    const TSalonInfos waiting = RoomItem::ParseRoomItem(RoomItem::WaitingItem());
    std::vector<Entry> entries;
    entries.push_back({{waiting.Salon, waiting.Marque, waiting.Createur, waiting.Nombre},
                       waiting.Salon,
                       NameOrder::sortKey(waiting.Salon),
                       true});
    replaceRows(std::move(entries));
}

bool RoomListModel::sameRooms(const std::vector<Fields> &incoming) const
{
    if (incoming.size() != m_rows.size())
        return false;
    // seen makes an answer that lists a key twice fail, because m_rowOfKey maps both copies to the
    // same row.
    std::vector<bool> seen(m_rows.size(), false);
    for (const Fields &room : incoming) {
        const auto found = m_rowOfKey.constFind(room.key);
        if (found == m_rowOfKey.cend())
            return false;
        const size_t row = size_t(*found);
        const Entry &entry = m_rows[row];
        // A waiting row never matches, so going from waiting to any room list always rebuilds the
        // rows.
        if (entry.waiting || seen[row] || !(entry.fields == room))
            return false;
        seen[row] = true;
    }
    return true;
}

void RoomListModel::replaceRows(std::vector<Entry> entries)
{
    QHash<QString, int> rowOfKey;
    rowOfKey.reserve(qsizetype(entries.size()));
    // From the last row up: the first of a key listed twice wins.
    for (size_t row = entries.size(); row-- > 0;)
        rowOfKey[entries[row].fields.key] = int(row);

    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before) {
        const Entry &entry = m_rows[size_t(index.row())];
        // Each persistent index follows its old row's key to the new row. The waiting row and keys
        // no longer listed map to an invalid index, which drops that selection.
        const auto found = entry.waiting ? rowOfKey.cend() : rowOfKey.constFind(entry.fields.key);
        after.append(found != rowOfKey.cend() && !entries[size_t(*found)].waiting
                         ? createIndex(*found, index.column())
                         : QModelIndex());
    }
    // The rows are swapped only after the old rows were read for the remapping above, and before
    // changePersistentIndexList, all between the two layout signals.
    m_rows = std::move(entries);
    m_rowOfKey = std::move(rowOfKey);
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

int RoomListModel::roomCount() const
{
    // Counts each non-waiting row, so the waiting list gives 0.
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const Entry &e) { return !e.waiting; }));
}

TSalonInfos RoomListModel::room(int row) const
{
    if (row < 0 || size_t(row) >= m_rows.size())
        return {};
    const Entry &entry = m_rows[size_t(row)];
    TSalonInfos info;
    info.Salon = entry.fields.key;
    info.NomAffiche = entry.shown;
    info.Marque = entry.fields.mark.left(255);
    info.Createur = entry.fields.creator.left(255);
    info.Nombre = entry.fields.count.left(3);
    return info;
}

QString RoomListModel::itemText(int row) const
{
    if (row < 0 || size_t(row) >= m_rows.size())
        return {};
    const Entry &entry = m_rows[size_t(row)];
    if (entry.waiting)
        return RoomItem::WaitingItem();
    return RoomItem::MakeRoomItem(entry.fields.key, entry.fields.mark, entry.fields.creator,
                                  entry.fields.count);
}

QStringList RoomListModel::itemTexts() const
{
    QStringList items;
    items.reserve(qsizetype(m_rows.size()));
    for (size_t row = 0; row < m_rows.size(); ++row)
        items.append(itemText(int(row)));
    return items;
}
