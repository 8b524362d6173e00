/*
 * Keeps an oldest-first list of people whose profile is awaited, with the lines that came for
 * each, and decides when that profile is asked for. addLine() and request() find or create the
 * entry through entryFor() and reset its counters. tick() advances every entry and returns the
 * identifiers to ask again. take() removes an entry once its profile can be used. Identifiers are
 * matched on their first 20 characters.
 */
#include "PendingPrivates.h"

qsizetype PendingPrivates::find(const QString &ident) const
{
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
    // At 32 waiting entries the oldest one is dropped, with its lines, before the new one goes in.
    if (m_entries.size() >= MaxEntries)
        m_entries.removeFirst();
    Entry entry;
    entry.ident = ident.left(20);
    entry.alias = alias.left(32);
    m_entries.append(entry);
    return m_entries.last();
}

void PendingPrivates::asking(Entry &entry, bool timed)
{
    entry.sinceAsked = 0;
    // A line or a request starts a new series of timed questions.
    entry.timedAsks = timed ? entry.timedAsks + 1 : 0;
}

bool PendingPrivates::addLine(const QString &ident, const QString &alias, const QString &text, bool echo)
{
    bool added = false;
    Entry &entry = entryFor(ident, alias, &added);
    if (entry.lines.size() < MaxLinesPerEntry)
        entry.lines.append({text, echo});
    // For example, a known entry asked 4 ticks ago gives false; at 10 ticks or more it is asked
    // again and its counters start over.
    if (!added && entry.sinceAsked < LineRetryTicks)
        return false;
    asking(entry, false);
    return true;
}

void PendingPrivates::request(const QString &ident, const QString &alias)
{
    bool added = false;
    Entry &entry = entryFor(ident, alias, &added);
    entry.userOpened = true;
    asking(entry, false);
}

QStringList PendingPrivates::tick()
{
    QStringList again;
    for (Entry &entry : m_entries) {
        // An entry at 50 is asked on the next tick. After five timed asks, sinceAsked stays at 50,
        // so the next line asks at once.
        if (entry.sinceAsked < RetryTicks) {
            ++entry.sinceAsked;
            continue;
        }
        if (entry.timedAsks >= MaxTimedAsks)
            continue;
        asking(entry, true);
        again.append(entry.ident);
    }
    return again;
}

std::optional<PendingPrivates::Entry> PendingPrivates::take(const QString &ident)
{
    const qsizetype i = find(ident);
    // An empty identifier never takes anything, even though find() could match it.
    if (i < 0 || ident.isEmpty())
        return std::nullopt;
    return m_entries.takeAt(i);
}
