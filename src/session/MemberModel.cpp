/*
 * Holds the room's members as heap entries in a vector kept sorted by less, with hashes from
 * identifier and from nickname pointing into it, and turns each member line into as few model
 * signals as it can. AddMembers folds duplicate groups and sends up to MaxSingleChanges of them
 * through insertOne or changeOne, and larger or full lists through takeMany; RemoveMembers splits
 * the same way between removeOne and removeMany. The bulk paths run through relayout, which edits
 * entries, drops departures, re-sorts and remaps persistent indexes in one layout change. Every
 * path keeps each entry's row equal to its index and both hashes current.
 */
#include "MemberModel.h"

#include <ChatGroups.h>
#include <NameOrder.h>

#include <QCollatorSortKey>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The identifier of nobody: a group claiming it is never taken.
const QString kNobody = u"null"_s;
// Fields of a group a partial last group must hold: identifier, moderator, nickname, status, age, sex.
constexpr int kMinimumPartialFields = 6;

// The bucket values are also sort ranks in less and indexes into the three label counters, so
// their order (women, men, unknown) matters.
enum SexBucket { Woman, Man, Unknown };

int sexBucketOf(const QString &sexe)
{
    // Only the exact strings "0" and "1" are recognised; an empty, padded or any other value falls
    // into Unknown.
    if (sexe == u"0"_s)
        return Woman;
    if (sexe == u"1"_s)
        return Man;
    return Unknown;
}

QString sexLetter(int bucket)
{
    return bucket == Man ? u"H"_s : bucket == Woman ? u"F"_s : u"I"_s;
}

// Fields come from the network: a nickname is shown on one line whatever it holds.
QString oneLine(const QString &text)
{
    // Each break character becomes one blank, so a "\r\n" pair shows as two spaces.
    QString out = text;
    out.replace(u'\n', u' ');
    out.replace(u'\r', u' ');
    return out;
}

} // namespace

// One member as a row keeps it: the record, what it is drawn with, and what it is sorted by.
struct MemberModel::Entry {
    explicit Entry(const QString &pseudo)
        : key(NameOrder::sortKey(pseudo))
    {
    }
    TMembreInfo info; // Couleur, Bulle and Etat follow the other fields
    QString shown;    // the nickname on one line
    bool ignored = false;
    bool busy = false;
    int sex = Unknown;
    quint64 arrival = 0; // the earlier listed first among equal nicknames
    // Kept equal to the entry's index in m_rows by renumber.
    int row = -1;
    bool gone = false;    // left during a layout change
    quint64 listedIn = 0; // the last line that listed it
    size_t listedAt = 0;  // its place in that line
    // The collation key of the nickname, compared first by less; fill rebuilds it whenever the
    // nickname changes.
    QCollatorSortKey key;
};

// A member's fields as a line (or an update) gives them, cut to their widths.
struct MemberModel::Incoming {
    QString ident;
    QString moderateur;
    QString pseudo;
    QString age;
    QString sexe;
    QString ville;
    QString extra;
    bool busy = false;
    bool ignored = false;
    Entry *known = nullptr; // the member it is, when already here
};

MemberModel::MemberModel(QObject *parent)
    : QAbstractListModel(parent)
{
    // The label is computed for the empty model here, so label() is never empty, even before any
    // line.
    updateLabel();
}

MemberModel::~MemberModel() = default;

int MemberModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MemberModel::data(const QModelIndex &index, int role) const
{
    // Indexes out of range, with a parent or from another model are rejected, so the vector is
    // only read within its bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &e = *m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return e.shown;
    case IdentRole:
        return e.info.Ident;
    case PseudoRole:
        return e.info.Pseudo;
    case SexRole:
        return e.info.Sexe;
    case AgeRole:
        return e.info.Age;
    case CityRole:
        return e.info.Ville;
    case ExtraRole:
        return e.info.Extra;
    case StatusRole:
        return e.info.Etat;
    case ModeratorRole:
        // Any value other than exactly "1" reads as not a moderator.
        return e.info.Moderateur == u"1"_s;
    case IgnoredRole:
        return e.ignored;
    case ColourWordRole:
        return e.info.Couleur;
    case HintRole:
        return e.info.Bulle;
    default:
        return {};
    }
}

QHash<int, QByteArray> MemberModel::roleNames() const
{
    // Starts from the base role names, so views still find the standard roles beside these.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert({{IdentRole, "ident"},
                  {PseudoRole, "pseudo"},
                  {SexRole, "sex"},
                  {AgeRole, "age"},
                  {CityRole, "city"},
                  {ExtraRole, "extra"},
                  {StatusRole, "status"},
                  {ModeratorRole, "moderator"},
                  {IgnoredRole, "ignored"},
                  {ColourWordRole, "colourWord"},
                  {HintRole, "hint"}});
    return names;
}

// --- What a member is ------------------------------------------------------------------------------

MemberModel::Incoming MemberModel::incomingOf(const ChatGroups::TMemberGroup &g) const
{
    Incoming in;
    in.ident = g.Ident;
    in.moderateur = g.Moderateur;
    in.pseudo = g.Pseudo;
    in.age = g.Age;
    in.sexe = g.Sexe;
    in.ville = g.Ville;
    in.extra = g.Extra;
    // Only a status of exactly "64" counts as busy; with no ignore test set, nobody is ignored.
    in.busy = g.Status == u"64"_s;
    in.ignored = m_isIgnored && m_isIgnored(g.Pseudo);
    return in;
}

void MemberModel::fill(Entry &e, const Incoming &in)
{
    // The sort key and the shown text are rebuilt only when the nickname changes, or on the first
    // fill while shown is still empty.
    if (e.info.Pseudo != in.pseudo || e.shown.isEmpty()) {
        e.key = NameOrder::sortKey(in.pseudo);
        e.shown = oneLine(in.pseudo);
    }
    e.info.Ident = in.ident;
    e.info.Moderateur = in.moderateur;
    e.info.Pseudo = in.pseudo;
    e.info.Age = in.age;
    e.info.Sexe = in.sexe;
    e.info.Ville = in.ville;
    e.info.Extra = in.extra;
    e.ignored = in.ignored;
    e.busy = in.busy;
    e.sex = sexBucketOf(in.sexe);
    // Ignored wins over busy for both status and colour: an ignored busy member gets "2" and
    // "gris".
    e.info.Etat = in.ignored ? u"2"_s : in.busy ? u"1"_s : u"0"_s;
    if (in.ignored)
        e.info.Couleur = u"gris"_s;
    else if (in.busy)
        e.info.Couleur = u"oran"_s;
    else
        e.info.Couleur = e.sex == Man ? u"bleu"_s : e.sex == Woman ? u"rose"_s : u"vert"_s;
    // With age "25", sexe "1", ville "Lyon" and extra "x", the hint is "25 ; H ; Lyon, x"; an
    // ignored member's details are replaced by a fixed text.
    e.info.Bulle = in.ignored
                       ? u"Personne ignorée"_s
                       : in.age + u" ; "_s + sexLetter(e.sex) + u" ; "_s + in.ville + u", "_s + in.extra;
}

bool MemberModel::sameAs(const Entry &e, const Incoming &in)
{
    // The identifier is not compared because entries are matched by it, and status, colour and
    // hint derive from these fields, so equality means fill would change nothing visible.
    return e.info.Moderateur == in.moderateur && e.info.Pseudo == in.pseudo && e.info.Age == in.age &&
           e.info.Sexe == in.sexe && e.info.Ville == in.ville && e.info.Extra == in.extra &&
           e.busy == in.busy && e.ignored == in.ignored;
}

bool MemberModel::less(const Entry &a, const Entry &b) const
{
    // Ignored members last; then the sexes in the chosen order, or one list of nicknames.
    const auto rank = [this](const Entry &e) {
        if (e.ignored)
            return 3;
        switch (m_order) {
        case Order::Sex:
            return e.sex;
        case Order::SexInverted:
            // Inverting maps women 0, men 1 and unknown 2 to 2, 1 and 0, while ignored members
            // keep rank 3 and stay last.
            return 2 - e.sex;
        case Order::Pseudo:
        case Order::PseudoInverted:
            break;
        }
        return 0;
    };
    const int ra = rank(a);
    const int rb = rank(b);
    if (ra != rb)
        return ra < rb;
    // Equal collation keys fall back to exact case-sensitive text, then to arrival, so members
    // with the same nickname keep the order in which they came.
    int byName = a.key.compare(b.key);
    if (byName == 0)
        byName = QString::compare(a.info.Pseudo, b.info.Pseudo, Qt::CaseSensitive);
    if (byName == 0)
        byName = a.arrival < b.arrival ? -1 : a.arrival > b.arrival ? 1 : 0;
    // Only the name comparison is flipped, and never between ignored members, so PseudoInverted
    // still lists them last in ascending order.
    const bool reversed = !a.ignored && m_order == Order::PseudoInverted;
    return reversed ? byName > 0 : byName < 0;
}

int MemberModel::insertionRow(const Entry &entry) const
{
    // The binary search needs m_rows sorted by less; it gives the first row not ordered before the
    // entry, e.g. 1 for B among rows A, C, D.
    const auto at =
        std::lower_bound(m_rows.cbegin(), m_rows.cend(), entry,
                         [this](const std::unique_ptr<Entry> &row, const Entry &e) { return less(*row, e); });
    return int(at - m_rows.cbegin());
}

void MemberModel::renumber(int from)
{
    // A negative start is clamped to 0; rows before the start did not move, so only rows from
    // there on are rewritten.
    for (size_t i = size_t(std::max(from, 0)); i < m_rows.size(); ++i)
        m_rows[i]->row = int(i);
}

void MemberModel::addToIndexes(Entry *entry)
{
    m_byIdent.insert(entry->info.Ident, entry);
    // A multi-hash, since several members may share a nickname, while identifiers are unique keys.
    m_byPseudo.insert(entry->info.Pseudo, entry);
}

void MemberModel::removeFromIndexes(Entry *entry)
{
    m_byIdent.remove(entry->info.Ident);
    // Removes only this entry's pair, so others with the same nickname stay indexed.
    m_byPseudo.remove(entry->info.Pseudo, entry);
}

// --- Member lines ------------------------------------------------------------------------------------

bool MemberModel::AddMembers(const QStringList &params, bool fullList)
{
    const ChatGroups::TMemberList list = ChatGroups::readMembers(params);
    QList<ChatGroups::TMemberGroup> groups = list.members.groups;
    // A trailing incomplete group is kept only when it reached at least six fields; shorter ones
    // are dropped.
    if (list.members.partial && list.members.partialFields >= kMinimumPartialFields)
        groups.append(*list.members.partial);
    // False only for a partial list with no usable group; a full list goes on even when empty, so
    // the members missing from it leave.
    if (groups.isEmpty() && !fullList)
        return false;

    // A member listed twice is one member, at the place of the first listing with the fields of the
    // last. Members already here are marked with the line (one look-up each), newcomers kept apart.
    ++m_lines;
    std::vector<Incoming> incoming;
    incoming.reserve(size_t(groups.size()));
    QHash<QString, size_t> newcomers;
    for (const ChatGroups::TMemberGroup &g : std::as_const(groups)) {
        if (g.Ident == kNobody)
            continue;
        Incoming in = incomingOf(g);
        // A known member listed again overwrites its first slot: identifier X at positions 0 and 3
        // leaves one Incoming at 0 with the fields of position 3.
        if ((in.known = m_byIdent.value(g.Ident))) {
            if (in.known->listedIn == m_lines) {
                incoming[in.known->listedAt] = in;
                continue;
            }
            in.known->listedIn = m_lines;
            in.known->listedAt = incoming.size();
        } else if (const auto again = newcomers.constFind(g.Ident); again != newcomers.cend()) {
            incoming[*again] = in;
            continue;
        } else {
            newcomers.insert(g.Ident, incoming.size());
        }
        incoming.push_back(std::move(in));
    }

    // Nine groups exceed MaxSingleChanges (8) and become one layout change; eight or fewer are
    // applied row by row.
    if (fullList || incoming.size() > size_t(MaxSingleChanges)) {
        takeMany(incoming, fullList);
    } else {
        for (const Incoming &in : incoming) {
            if (in.known)
                changeOne(in.known, in);
            else
                insertOne(in);
        }
    }
    // The label and membersTaken are refreshed even when no row changed.
    updateLabel();
    emit membersTaken();
    return true;
}

bool MemberModel::RemoveMembers(const QStringList &params)
{
    QList<Entry *> leaving;
    QSet<Entry *> counted;
    // Starts at 1 to skip p0; the set drops identifiers repeated in the line, so no entry is
    // removed twice.
    for (qsizetype i = 1; i < params.size(); ++i) {
        Entry *e = m_byIdent.value(params.at(i));
        if (e && !counted.contains(e)) {
            counted.insert(e);
            leaving.append(e);
        }
    }
    // Unknown identifiers are skipped; a line naming nobody present emits nothing.
    if (leaving.isEmpty())
        return false;
    if (leaving.size() > MaxSingleChanges) {
        removeMany(leaving);
    } else {
        for (Entry *e : std::as_const(leaving))
            removeOne(e);
    }
    updateLabel();
    emit membersTaken();
    return true;
}

void MemberModel::clear()
{
    if (!m_rows.empty()) {
        // Both hashes are emptied inside the removal bracket, before the vector frees the entries
        // they point at.
        beginRemoveRows(QModelIndex(), 0, int(m_rows.size()) - 1);
        m_byIdent.clear();
        m_byPseudo.clear();
        m_rows.clear();
        endRemoveRows();
    }
    updateLabel();
}

void MemberModel::insertOne(const Incoming &in)
{
    auto entry = std::make_unique<Entry>(in.pseudo);
    fill(*entry, in);
    // Each newcomer gets the next arrival number, so a later member with an equal nickname sorts
    // after the earlier one.
    entry->arrival = m_nextArrival++;
    // The row is found before beginInsertRows, since views must be told the position before the
    // vector changes.
    const int row = insertionRow(*entry);
    beginInsertRows(QModelIndex(), row, row);
    addToIndexes(entry.get());
    m_rows.insert(m_rows.begin() + row, std::move(entry));
    // Every following row shifts down by one, so their row fields are rewritten before
    // endInsertRows.
    renumber(row);
    endInsertRows();
}

void MemberModel::changeOne(Entry *entry, const Incoming &in)
{
    if (sameAs(*entry, in))
        return;
    // Only the nickname, sex bucket and ignore flag feed less; other changes keep the row in
    // place.
    const bool moves =
        entry->info.Pseudo != in.pseudo || entry->sex != sexBucketOf(in.sexe) || entry->ignored != in.ignored;
    // The hashes are keyed by identifier and nickname, so the entry leaves them under its old keys
    // and returns under the new ones.
    removeFromIndexes(entry);
    fill(*entry, in);
    addToIndexes(entry);
    if (moves) {
        // Where the member belongs among the others: found without it, then put back until the views
        // are told.
        const int from = entry->row;
        // Lifting the entry out keeps insertionRow from comparing it with itself; it is put back
        // at once because beginMoveRows must see the old layout.
        std::unique_ptr<Entry> owned = std::move(m_rows[size_t(from)]);
        m_rows.erase(m_rows.begin() + from);
        const int to = insertionRow(*owned);
        m_rows.insert(m_rows.begin() + from, std::move(owned));
        if (to != from) {
            // Qt counts the destination in the rows before the move: from 2 and to 5 (a place in
            // the list without the member) give 6.
            beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
            owned = std::move(m_rows[size_t(from)]);
            m_rows.erase(m_rows.begin() + from);
            m_rows.insert(m_rows.begin() + to, std::move(owned));
            // Only rows between the old and the new place change index, so renumbering from the
            // lower one is enough.
            renumber(std::min(from, to));
            endMoveRows();
        }
    }
    // Data change is reported at the entry's current row, moved or not, since its fields changed.
    const QModelIndex at = createIndex(entry->row, 0);
    emit dataChanged(at, at);
}

void MemberModel::removeOne(Entry *entry)
{
    const int row = entry->row;
    beginRemoveRows(QModelIndex(), row, row);
    removeFromIndexes(entry);
    // Holding the entry keeps it alive until after endRemoveRows.
    const std::unique_ptr<Entry> gone = std::move(m_rows[size_t(row)]);
    m_rows.erase(m_rows.begin() + row);
    renumber(row);
    endRemoveRows();
}

void MemberModel::takeMany(const std::vector<Incoming> &incoming, bool fullList)
{
    // What the line changes, before anything changes: a line that changes nothing tells nothing.
    QList<Entry *> leaving;
    // Members this line did not mark are those a full list no longer holds; a partial list removes
    // nobody.
    if (fullList) {
        for (const auto &row : m_rows) {
            if (row->listedIn != m_lines)
                leaving.append(row.get());
        }
    }
    bool changes = !leaving.isEmpty();
    quint64 previousArrival = 0;
    bool first = true;
    for (const Incoming &in : incoming) {
        const Entry *known = in.known;
        if (!known || !sameAs(*known, in)) {
            changes = true;
            break;
        }
        // A full list gives the order of arrival again.
        if (fullList && !first && known->arrival < previousArrival) {
            changes = true;
            break;
        }
        previousArrival = known->arrival;
        first = false;
    }
    // With no newcomer, no changed field, no departure and no new arrival order, the views get no
    // signal at all.
    if (!changes)
        return;

    // A full list numbers arrivals by place in the line: a counter of 10 and three members give
    // 10, 11 and 12, and the counter then becomes 13.
    const auto arrivalOf = [&](size_t i) { return fullList ? m_nextArrival + i : m_nextArrival++; };
    const quint64 next = m_nextArrival + (fullList ? incoming.size() : 0);

    // From an empty model the entries are built and sorted aside, then announced as a single
    // insertion rather than a layout change.
    if (m_rows.empty()) {
        // The first list of the room: one insertion of every row.
        std::vector<std::unique_ptr<Entry>> rows;
        rows.reserve(incoming.size());
        for (size_t i = 0; i < incoming.size(); ++i) {
            auto entry = std::make_unique<Entry>(incoming[i].pseudo);
            fill(*entry, incoming[i]);
            entry->arrival = arrivalOf(i);
            rows.push_back(std::move(entry));
        }
        if (fullList)
            m_nextArrival = next;
        std::sort(rows.begin(), rows.end(),
                  [this](const std::unique_ptr<Entry> &a, const std::unique_ptr<Entry> &b) {
                      return less(*a, *b);
                  });
        beginInsertRows(QModelIndex(), 0, int(rows.size()) - 1);
        m_rows = std::move(rows);
        renumber(0);
        for (const auto &row : m_rows)
            addToIndexes(row.get());
        endInsertRows();
        return;
    }
    // A full list naming nobody while members are present removes them all through clear.
    if (incoming.empty()) {
        clear();
        return;
    }

    relayout(
        [&] {
            // Departures only leave the hashes and are marked; relayout takes them out of the
            // vector after the change.
            for (Entry *e : std::as_const(leaving)) {
                removeFromIndexes(e);
                e->gone = true;
            }
            for (size_t i = 0; i < incoming.size(); ++i) {
                const Incoming &in = incoming[i];
                Entry *known = in.known;
                if (!known) {
                    auto entry = std::make_unique<Entry>(in.pseudo);
                    fill(*entry, in);
                    entry->arrival = arrivalOf(i);
                    addToIndexes(entry.get());
                    // New entries are appended unsorted; relayout sorts the whole vector
                    // afterwards.
                    m_rows.push_back(std::move(entry));
                    continue;
                }
                if (!sameAs(*known, in)) {
                    removeFromIndexes(known);
                    fill(*known, in);
                    addToIndexes(known);
                }
                if (fullList)
                    known->arrival = arrivalOf(i);
            }
            if (fullList)
                m_nextArrival = next;
        },
        NoLayoutChangeHint);
}

void MemberModel::removeMany(const QList<Entry *> &leaving)
{
    relayout(
        [&] {
            for (Entry *e : leaving) {
                removeFromIndexes(e);
                e->gone = true;
            }
        },
        NoLayoutChangeHint);
}

void MemberModel::relayout(const std::function<void()> &change, LayoutChangeHint hint)
{
    emit layoutAboutToBeChanged({}, hint);
    // The persistent indexes follow their members; those of members gone become invalid.
    const QModelIndexList before = persistentIndexList();
    QList<Entry *> held;
    held.reserve(before.size());
    for (const QModelIndex &i : before)
        held.append(i.isValid() && i.row() < int(m_rows.size()) ? m_rows[size_t(i.row())].get() : nullptr);

    // The change may edit, append and mark entries, but must not free any, because held still
    // points at them.
    change();
    // Members gone stay alive until the indexes are moved.
    std::vector<std::unique_ptr<Entry>> gone;
    for (auto &row : m_rows) {
        if (row->gone)
            gone.push_back(std::move(row));
    }
    // Moving out the gone entries leaves null slots, which are erased in one pass before sorting.
    m_rows.erase(std::remove(m_rows.begin(), m_rows.end(), nullptr), m_rows.end());
    std::sort(
        m_rows.begin(), m_rows.end(),
        [this](const std::unique_ptr<Entry> &a, const std::unique_ptr<Entry> &b) { return less(*a, *b); });
    renumber(0);

    QModelIndexList after;
    after.reserve(before.size());
    for (const Entry *e : std::as_const(held))
        after.append(e && !e->gone ? createIndex(e->row, 0) : QModelIndex());
    changePersistentIndexList(before, after);
    // The departed entries are destroyed only after the persistent indexes stop referring to them.
    gone.clear();
    emit layoutChanged({}, hint);
}

// --- Order and ignores -------------------------------------------------------------------------------

void MemberModel::setIgnoreTest(IgnoreTest isIgnored)
{
    m_isIgnored = std::move(isIgnored);
    refreshIgnored();
}

void MemberModel::refreshIgnored()
{
    // Changes are collected first, because changeOne may move rows of m_rows while it is being
    // walked.
    std::vector<std::pair<Entry *, Incoming>> changes;
    for (const auto &row : m_rows) {
        const bool ignored = m_isIgnored && m_isIgnored(row->info.Pseudo);
        if (ignored == row->ignored)
            continue;
        Incoming in;
        in.ident = row->info.Ident;
        in.moderateur = row->info.Moderateur;
        in.pseudo = row->info.Pseudo;
        in.age = row->info.Age;
        in.sexe = row->info.Sexe;
        in.ville = row->info.Ville;
        in.extra = row->info.Extra;
        in.busy = row->busy;
        in.ignored = ignored;
        changes.emplace_back(row.get(), in);
    }
    // Identifier and nickname stay the same here, so fill alone is enough inside the layout
    // change, and the hashes need no update.
    if (changes.size() > size_t(MaxSingleChanges)) {
        relayout(
            [&] {
                for (const auto &[entry, in] : changes)
                    fill(*entry, in);
            },
            VerticalSortHint);
    } else {
        for (const auto &[entry, in] : changes)
            changeOne(entry, in);
    }
    updateLabel();
    emit membersTaken();
}

void MemberModel::setOrder(Order order)
{
    if (order == m_order)
        return;
    // The order is switched inside the change, so the re-sort in relayout already uses it.
    relayout([&] { m_order = order; }, VerticalSortHint);
    emit membersTaken();
}

// --- Finding members ---------------------------------------------------------------------------------

TMembreInfo MemberModel::FindMemberById(const QString &ident) const
{
    const Entry *e = m_byIdent.value(ident);
    return e ? e->info : TMembreInfo::notFound();
}

int MemberModel::rowOfPseudo(const QString &pseudo) const
{
    const Entry *earliest = nullptr;
    // Walks every entry stored under this nickname and keeps the one with the lowest arrival.
    for (auto it = m_byPseudo.constFind(pseudo); it != m_byPseudo.cend() && it.key() == pseudo; ++it) {
        if (!earliest || (*it)->arrival < earliest->arrival)
            earliest = *it;
    }
    return earliest ? earliest->row : -1;
}

TMembreInfo MemberModel::FindMemberByPseudo(const QString &pseudo) const
{
    return member(rowOfPseudo(pseudo));
}

int MemberModel::rowOfIdent(const QString &ident) const
{
    const Entry *e = m_byIdent.value(ident);
    return e ? e->row : -1;
}

TMembreInfo MemberModel::member(int row) const
{
    // Rows out of range, including -1 from the row look-ups, give notFound.
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)]->info : TMembreInfo::notFound();
}

QStringList MemberModel::nicknames() const
{
    QStringList out;
    out.reserve(qsizetype(m_rows.size()));
    for (const auto &row : m_rows)
        out.append(row->info.Pseudo);
    return out;
}

bool MemberModel::UpdateMember(const QString &ident, const QString &moderateur, bool ignored,
                               const QString &extra, const QString &ville, const QString &sexe,
                               const QString &age, const QString &status, const QString &pseudo)
{
    Entry *e = m_byIdent.value(ident);
    if (!e)
        return false;
    Incoming in;
    in.ident = e->info.Ident;
    in.moderateur = moderateur.left(1);
    // Fields are cut before the comparison in changeOne, so a 40-character city keeps 25 and still
    // compares equal to the stored one.
    in.pseudo = pseudo.left(32);
    in.age = age.left(5);
    in.sexe = sexe.left(2);
    in.ville = ville.left(25);
    in.extra = extra.left(40);
    in.busy = status == u"64"_s;
    in.ignored = ignored;
    // Unlike a member line, this emits no membersTaken; only the label is refreshed.
    changeOne(e, in);
    updateLabel();
    return true;
}

void MemberModel::updateLabel()
{
    // Counts are indexed by sex bucket and leave out ignored members, which still count in the
    // total: one woman, one unknown and two men, one of them ignored, give "Membres [4; H:1; F:1;
    // I:1]".
    int counts[3] = {0, 0, 0};
    for (const auto &row : m_rows) {
        if (!row->ignored)
            ++counts[row->sex];
    }
    const QString label = QString::asprintf("Membres [%d; H:%d; F:%d; I:%d]", int(m_rows.size()), counts[Man],
                                            counts[Woman], counts[Unknown]);
    if (label == m_label)
        return;
    m_label = label;
    emit labelChanged(m_label);
}
