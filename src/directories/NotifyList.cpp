/*
 * Keeps the notify list both in memory and in NOTIFY.qel, and polls one nickname per call to
 * pollNext. pollNext sends a search for the entry at m_nextIndex and records both the index and
 * the nickname it asked about. handlePollAnswer finds that entry again, marks it connected or not
 * connected from the answer, and logs each change through the host. load and remove restart the
 * poll at the first entry.
 */
#include "NotifyList.h"

#include "ChatCommands.h"
#include "IChatOutput.h"
#include "IFriendsHost.h"
#include "LineListFile.h"
#include "ListItemFields.h"
#include "SearchResults.h"
#include "TextUtils.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString field(const QStringList &fields, qsizetype i)
{
    return ListItemFields::at(fields, i);
}

QString roomShown(const QString &key)
{
    // Each "#0" becomes one blank before any other "#" does, so "a#0b#c" shows as "a b c" and not
    // "a  0b c".
    QString room = key;
    TextUtils::ReplaceAllText(room, u"#0"_s, u" "_s, true);
    TextUtils::ReplaceAllText(room, u"#"_s, u" "_s, true);
    return room;
}

// A result of a poll answer in the form of a notify entry.
TNotifys resultOf(const QStringList &p, qsizetype b)
{
    // The fields of a group, counted from b, are ident, nickname, status, age, sex, city and room.
    // Sex "0" gives rose and F, "1" gives bleu and H, and anything else gives vert and I. With age
    // "25", sex "1", city "Paris" and room "x#0y", the hint is "25 ; H ; Paris - x y".
    TNotifys r;
    r.Pseudo = field(p, b + 1);
    const QString sex = field(p, b + 4);
    r.Couleur = sex == u"0"_s ? u"rose"_s : sex == u"1"_s ? u"bleu"_s : u"vert"_s;
    const QString letter = sex == u"0"_s ? u"F"_s : sex == u"1"_s ? u"H"_s : u"I"_s;
    const QString hint = field(p, b + 3) + u" ; "_s + letter + u" ; "_s + field(p, b + 5) + u" - "_s +
                         roomShown(field(p, b + 6));
    r.Bulle = hint.left(255);
    r.Ident = field(p, b).left(20);
    r.Age = field(p, b + 3).left(5);
    r.Sexe = sex.left(7);
    r.Ville = field(p, b + 5).left(255);
    r.Salon = field(p, b + 6).left(255);
    r.Etat = SearchResults::statusText(field(p, b + 2));
    return r;
}

} // namespace

NotifyList::NotifyList(IFriendsHost &host, IChatOutput &output)
    : m_host(host)
    , m_output(output)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
}

QString NotifyList::fileName() const
{
    QString folder = m_host.dataFolder();
    // An empty folder yields the bare file name.
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder + u"NOTIFY.qel"_s;
}

QStringList NotifyList::items() const
{
    QStringList out;
    for (const TNotifys &e : m_entries)
        out.append(notifyItem(e));
    return out;
}

void NotifyList::load()
{
    LineListFile file(fileName());
    file.load();
    m_entries.clear();
    for (const QString &line : file.entries()) {
        if (line != u"null"_s)
            m_entries.append(newEntry(line));
    }
    m_nextIndex = 0;
    m_polledIndex = -1;
}

bool NotifyList::add(const QString &alias)
{
    if (!LineListFile::isValidEntry(alias) || alias == u"null"_s)
        return false;
    LineListFile file(fileName());
    file.load();
    // The file is reloaded so that the duplicate check sees what is on disk, not only the entries
    // in memory.
    if (file.contains(alias, Qt::CaseInsensitive))
        return false;
    if (!file.add(alias))
        return false;
    if (!file.save())
        return false;
    // The new entry takes the nickname as the file stored it.
    m_entries.append(newEntry(file.entries().last()));
    return true;
}

void NotifyList::remove(const QList<int> &rows)
{
    QList<int> sorted = rows;
    // Rows are handled from highest to lowest with duplicates removed, so each removal leaves the
    // rows still to remove where they were; out-of-range rows are skipped.
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int row : sorted) {
        if (row >= 0 && row < m_entries.size())
            m_entries.removeAt(row);
    }
    save();
    m_nextIndex = 0;
    m_polledIndex = -1;
}

void NotifyList::save()
{
    LineListFile file(fileName());
    // The file is filled from the entries alone, without load(), and a failed save is not
    // reported.
    for (const TNotifys &e : std::as_const(m_entries))
        file.add(e.Pseudo);
    (void)file.save();
}

bool NotifyList::pollNext()
{
    if (m_host.isSearchPending() || m_host.isUserSearchTabSelected() || m_entries.isEmpty())
        return false;
    if (!m_host.isChatConnected()) {
        m_nextIndex = 0;
        return false;
    }
    m_pollState = 1;
    // Wraps around to the first entry: with three entries, m_nextIndex 3 becomes 0.
    if (m_nextIndex < 0 || m_nextIndex >= m_entries.size())
        m_nextIndex = 0;
    m_polledIndex = m_nextIndex;
    m_pollState = 2;
    m_polledAlias = m_entries.at(m_polledIndex).Pseudo;
    m_output.SendLine(ChatCommands::friendsPoll(m_polledAlias));
    ++m_nextIndex;
    return true;
}

void NotifyList::handlePollAnswer(const QStringList &params)
{
    // The first parameter belongs to no group: 19 parameters give two groups of nine, starting at
    // 1 and at 10.
    const qsizetype groups = params.isEmpty() ? 0 : (params.size() - 1) / 9;
    // The entry polled; the list may have changed meanwhile, so it is found again by its nickname.
    int index = m_polledIndex;
    if (index < 0 || index >= m_entries.size() || m_entries.at(index).Pseudo != m_polledAlias)
        index = -1;
    if (index < 0) {
        for (int i = 0; i < m_entries.size(); ++i) {
            if (m_entries.at(i).Pseudo == m_polledAlias) {
                index = i;
                break;
            }
        }
    }
    // The state goes back to 1 even when the polled entry is gone.
    m_pollState = 1;
    if (index < 0)
        return;
    TNotifys &entry = m_entries[index];
    // An answer with no group marks the entry not connected; an answer whose groups hold only
    // other nicknames leaves the entry as it was.
    if (groups == 0) {
        if (entry.connected()) {
            entry.Connexion = u"_NotConnected"_s;
            logPresence(u"Déconnexion de "_s, entry.Pseudo, false);
        }
        return;
    }
    for (qsizetype g = 0; g < groups; ++g) {
        const TNotifys result = resultOf(params, 1 + g * 9);
        // Only an exact nickname match counts, with case taken into account.
        if (result.Pseudo != entry.Pseudo)
            continue;
        const bool wasConnected = entry.connected();
        const QString pseudo = entry.Pseudo;
        // The entry takes every field of the result, and the log line is written only on the
        // change from not connected.
        entry = result;
        entry.Pseudo = pseudo;
        entry.Connexion = u"_Connected"_s;
        if (!wasConnected)
            logPresence(u"Connexion de "_s, entry.Pseudo, true);
    }
}

void NotifyList::logPresence(const QString &what, const QString &alias, bool attention)
{
    const QDateTime now = m_clock();
    m_host.LogLine(what + alias + u" à "_s + now.time().toString(u"HH:mm:ss"_s) + u" - "_s +
                       now.date().toString(u"dd/MM/yyyy"_s),
                   30, attention);
}

QString NotifyList::notifyItem(const TNotifys &e)
{
    // The ten fields are kept in this order; parseItem reads them back by the same positions and
    // gives an empty field for any that is missing.
    const QStringList f = {e.Pseudo, e.Couleur, e.Bulle, e.Ident, e.Age,
                           e.Sexe,   e.Ville,   e.Salon, e.Etat,  e.Connexion};
    return ListItemFields::join(f);
}

TNotifys NotifyList::parseItem(const QString &item)
{
    const QStringList f = item.split(u'\n');
    TNotifys e;
    e.Pseudo = field(f, 0);
    e.Couleur = field(f, 1);
    e.Bulle = field(f, 2);
    e.Ident = field(f, 3);
    e.Age = field(f, 4);
    e.Sexe = field(f, 5);
    e.Ville = field(f, 6);
    e.Salon = field(f, 7);
    e.Etat = field(f, 8);
    e.Connexion = field(f, 9);
    return e;
}

TNotifys NotifyList::newEntry(const QString &alias)
{
    const QString null = u"null"_s;
    // Every field except the nickname and the connection is "null"; draw shows the room only when
    // Salon is not "null".
    return {alias, null, null, null, null, null, null, null, null, u"_NotConnected"_s};
}

ItemDrawing NotifyList::draw(const QString &item, const QFontMetrics &metrics, bool selected,
                             const QColor &highlight, const QColor &highlightText)
{
    ItemDrawing d(metrics);
    const TNotifys e = parseItem(item);
    QColor text;
    // Selection overrides the colours; otherwise the item is green when connected and red when
    // not.
    if (selected) {
        d.background = highlight;
        text = highlightText;
    } else if (e.connected()) {
        d.background = QColor(224, 255, 224);
        text = QColor(51, 102, 0);
    } else {
        d.background = QColor(255, 224, 224);
        text = QColor(204, 0, 0);
    }
    int x = d.text(1, 1, e.Pseudo, text);
    if (e.Salon != u"null"_s) {
        x = d.text(x, 1, u" ("_s, ItemColors::red());
        x = d.text(x, 1, roomShown(e.Salon), ItemColors::red());
        d.text(x, 1, u")"_s, ItemColors::red());
    }
    return d;
}
