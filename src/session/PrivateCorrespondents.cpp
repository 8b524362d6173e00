/*
 * Tracks, for each open private conversation keyed by nickname, whether its correspondent is
 * present, being looked for or absent on this connection, and under which identifier. seen() and
 * gone() feed what the connection's lines say into two mirrored maps, m_seenIdent and m_seenAlias,
 * and move open entries between states. m_openOf indexes present entries by identifier and is
 * updated at every change of an entry's ident. takeLookups(), lookupAnswered() and lookupLost()
 * pace searches through each entry's asking flag. Every state change reaches the observer through
 * set().
 */
#include "PrivateCorrespondents.h"

namespace {

// The widths of the records the identifiers and nicknames come from.
constexpr int IdentWidth = 20;

} // namespace

// Becoming present clears wanted, so a later absence needs a new want() before takeLookups(true)
// picks the person again. The observer hears only a real change, or a person who stays present
// under a new identifier.
void PrivateCorrespondents::set(const QString &alias, Entry &entry, State now, bool newIdent)
{
    const State before = entry.state;
    entry.state = now;
    if (now == State::Present)
        entry.wanted = false;
    if (m_observer && (before != now || newIdent))
        m_observer({alias, before, now, false, newIdent});
}

void PrivateCorrespondents::open(const QString &alias)
{
    if (alias.isEmpty())
        return;
    // A new window for a conversation still open (the last one is on its way out): it is told
    // where things stand.
    if (const auto it = m_open.constFind(alias); it != m_open.constEnd()) {
        // The observer gets opened=true with the current state, as for a fresh window; the entry
        // keeps its identifier and flags.
        if (m_observer)
            m_observer({alias, State::Absent, it->state, true, false});
        return;
    }
    Entry entry;
    // Only what this connection said counts: the identifier of the list the user opened the
    // conversation from may be older than a reconnection.
    const QString known = m_seenIdent.value(alias);
    // Without a name from this connection, the entry keeps its default Searching state, and
    // takeLookups() will pick it up.
    if (!known.isEmpty()) {
        entry.ident = known;
        entry.lastIdent = known;
        entry.state = State::Present;
        m_openOf.insert(known, alias);
    }
    m_open.insert(alias, entry);
    if (m_observer)
        m_observer({alias, State::Absent, entry.state, true, false});
}

void PrivateCorrespondents::close(const QString &alias)
{
    const auto it = m_open.constFind(alias);
    if (it == m_open.constEnd())
        return;
    if (!it->ident.isEmpty())
        m_openOf.remove(it->ident);
    m_open.erase(it);
}

void PrivateCorrespondents::closeAll()
{
    m_open.clear();
    m_openOf.clear();
}

PrivateCorrespondents::State PrivateCorrespondents::state(const QString &alias) const
{
    const auto it = m_open.constFind(alias);
    return it == m_open.constEnd() ? State::Absent : it->state;
}

QString PrivateCorrespondents::currentIdent(const QString &alias) const
{
    const auto it = m_open.constFind(alias);
    return it != m_open.constEnd() && it->state == State::Present ? it->ident : QString();
}

QString PrivateCorrespondents::aliasOf(const QString &ident) const
{
    // Cut to 20 characters, so a longer raw identifier still matches the keys that seen() stored.
    return ident.isEmpty() ? QString() : m_openOf.value(ident.left(IdentWidth));
}

QStringList PrivateCorrespondents::presentIdents() const
{
    QStringList idents;
    for (auto it = m_open.cbegin(); it != m_open.cend(); ++it) {
        if (it->state == State::Present)
            idents.append(it->ident);
    }
    return idents;
}

void PrivateCorrespondents::forgetSeen(const QString &ident)
{
    const auto it = m_seenAlias.constFind(ident);
    if (it == m_seenAlias.constEnd())
        return;
    // The nickname side is removed only while it still points to this identifier; a nickname that
    // has moved to another identifier keeps it.
    if (m_seenIdent.value(*it) == ident)
        m_seenIdent.remove(*it);
    m_seenAlias.erase(it);
}

void PrivateCorrespondents::seen(const QString &rawIdent, const QString &alias)
{
    const QString ident = rawIdent.left(IdentWidth);
    if (ident.isEmpty() || alias.isEmpty())
        return;
    // The identifier named someone else before: that person no longer has it.
    const QString formerAlias = m_seenAlias.value(ident);
    if (!formerAlias.isEmpty() && formerAlias != alias)
        forgetSeen(ident);
    // The nickname had another identifier: that old identifier no longer points to it.
    const QString formerIdent = m_seenIdent.value(alias);
    if (!formerIdent.isEmpty() && formerIdent != ident)
        m_seenAlias.remove(formerIdent);
    // Once MaxSeen identifiers are reached, both maps are emptied at once. Open conversations keep
    // their identifiers in m_openOf.
    if (m_seenAlias.size() >= MaxSeen) {
        m_seenAlias.clear();
        m_seenIdent.clear();
    }
    m_seenIdent.insert(alias, ident);
    m_seenAlias.insert(ident, alias);

    // A conversation whose correspondent had that identifier: it is someone else's now, and the
    // correspondent is looked for.
    const QString holder = m_openOf.value(ident);
    // Example: "A" is present as X, then a line names "B" with X. A loses X and goes Searching,
    // with asking cleared, so the next takeLookups() searches for A.
    if (!holder.isEmpty() && holder != alias) {
        Entry &other = m_open[holder];
        m_openOf.remove(ident);
        other.ident.clear();
        other.asking = false;
        set(holder, other, State::Searching);
    }

    const auto it = m_open.find(alias);
    if (it == m_open.end())
        return;
    Entry &entry = *it;
    // Already present with this identifier: nothing changes and the observer hears nothing.
    if (entry.state == State::Present && entry.ident == ident)
        return;
    if (!entry.ident.isEmpty())
        m_openOf.remove(entry.ident);
    // newIdent needs an earlier identifier, so a first sighting after open() is never reported as
    // a reconnection.
    const bool newIdent = !entry.lastIdent.isEmpty() && entry.lastIdent != ident;
    entry.ident = ident;
    entry.lastIdent = ident;
    m_openOf.insert(ident, alias);
    set(alias, entry, State::Present, newIdent);
}

void PrivateCorrespondents::gone(const QString &rawIdent)
{
    const QString ident = rawIdent.left(IdentWidth);
    forgetSeen(ident);
    // Only present correspondents are in m_openOf, so one being looked for keeps its state here.
    const QString alias = m_openOf.take(ident);
    if (alias.isEmpty())
        return;
    Entry &entry = m_open[alias];
    entry.ident.clear();
    entry.asking = false;
    set(alias, entry, State::Absent);
}

void PrivateCorrespondents::connectionStarting()
{
    m_seenIdent.clear();
    m_seenAlias.clear();
    m_openOf.clear();
    // The keys are copied and each one is looked up again, so a nickname the observer closes
    // during the loop is skipped.
    const QStringList aliases = m_open.keys();
    for (const QString &alias : aliases) {
        const auto it = m_open.find(alias);
        if (it == m_open.end())
            continue;
        it->ident.clear();
        it->asking = false;
        set(alias, *it, State::Searching);
    }
}

QStringList PrivateCorrespondents::takeLookups(bool withWanted)
{
    QStringList due;
    for (auto it = m_open.begin(); it != m_open.end(); ++it) {
        if (it->asking)
            continue;
        // Searching entries are always taken; absent ones only when wanted and withWanted is set.
        // An entry with a search already out is never taken twice.
        if (it->state == State::Searching || (withWanted && it->state == State::Absent && it->wanted)) {
            it->asking = true;
            due.append(it.key());
        }
    }
    return due;
}

void PrivateCorrespondents::lookupAnswered(const QString &alias)
{
    const auto it = m_open.find(alias);
    if (it == m_open.end())
        return;
    it->asking = false;
    // No seen() made the person present before this answer, so they were not found and become
    // Absent. The cleared asking flag lets want() ask again.
    if (it->state != State::Present)
        set(alias, *it, State::Absent);
}

void PrivateCorrespondents::lookupLost(const QString &alias)
{
    const auto it = m_open.find(alias);
    if (it != m_open.end())
        it->asking = false;
}

bool PrivateCorrespondents::want(const QString &alias)
{
    const auto it = m_open.find(alias);
    if (it == m_open.end() || it->state == State::Present)
        return false;
    it->wanted = true;
    // A person being looked for is marked wanted but gives false, since takeLookups() already
    // handles them. An absent one with a search out also gives false.
    return it->state == State::Absent && !it->asking;
}
