/*
 * Keeps the bounded list of private conversations waiting for a profile. Lookups compare
 * identifiers cut to 20 characters, the same cut applied when storing. entryFor finds or appends
 * an entry, dropping the oldest when MaxEntries are held. addLine and request build on it and
 * report whether a new entry appeared. take removes and returns an entry.
 */
#include "PendingPrivates.h"

qsizetype PendingPrivates::find(const QString &ident) const
{
    // The same 20-character cut as on insertion, so a longer identifier still finds its entry.
    const QString key = ident.left(20);
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).ident == key)
            return i;
    }
    return -1;
}

PendingPrivates::Entry &PendingPrivates::entryFor(const QString &ident, const QString &alias, bool *added)
{
    const qsizetype i = find(ident);
    *added = i < 0;
    if (i >= 0)
        return m_entries[i];
    // When full, the front entry, the oldest one, is dropped before appending.
    if (m_entries.size() >= MaxEntries)
        m_entries.removeFirst();
    m_entries.append({ident.left(20), alias.left(32), false, {}});
    return m_entries.last();
}

bool PendingPrivates::addLine(const QString &ident, const QString &alias, const QString &text, bool echo)
{
    bool added = false;
    Entry &entry = entryFor(ident, alias, &added);
    // Past MaxLinesPerEntry the line is discarded, but the entry stays waiting.
    if (entry.lines.size() < MaxLinesPerEntry)
        entry.lines.append({text, echo});
    return added;
}

bool PendingPrivates::request(const QString &ident, const QString &alias)
{
    bool added = false;
    entryFor(ident, alias, &added).userOpened = true;
    return added;
}

std::optional<PendingPrivates::Entry> PendingPrivates::take(const QString &ident)
{
    const qsizetype i = find(ident);
    // An empty identifier never yields an entry, even when isWaiting finds one for it.
    if (i < 0 || ident.isEmpty())
        return std::nullopt;
    return m_entries.takeAt(i);
}
