#pragma once

#include "ICorrespondents.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// Who the correspondents of the open private conversations are on the current chat connection: the
// one owner of their identifiers.
//
// A chat identifier belongs to one session of one person. After any reconnection (ours, or the
// service's restart) an identifier may name someone else, and a service may give a departed
// person's identifier to a newcomer. So a conversation is known by its correspondent's nickname,
// and its identifier is only what a line of the current connection said about that nickname: a
// private line or its echo, a profile, a refusal, a member of the room, a search result, a friend's
// details. Identifiers that windows show (a member list, search results, the friends) are never
// taken on trust. Until such a line comes, the person is looked for (a search by nickname) and
// nothing is sent to them.
class PrivateCorrespondents
{
public:
    using State = CorrespondentState;

    // One conversation's correspondent changed state. `opened`: the conversation has just opened
    // (its first state, nothing to tell). `newIdent`: present now with another identifier than the
    // last one known (they reconnected).
    struct Change {
        QString alias;
        State before = State::Absent;
        State now = State::Absent;
        bool opened = false;
        bool newIdent = false;
    };
    using Observer = std::function<void(const Change &)>;

    // The most identifiers remembered for one connection (beyond, the oldest knowledge goes and the
    // person is looked for when a conversation opens with them).
    static constexpr int MaxSeen = 20000;

    void setObserver(Observer observer) { m_observer = std::move(observer); }

    // --- Conversations ----------------------------------------------------------------------------
    // A conversation opens with that correspondent: present when this connection named the person
    // already, otherwise looked for (whatever identifier the window that opened it showed).
    void open(const QString &alias);
    void close(const QString &alias);
    void closeAll();
    bool isOpen(const QString &alias) const { return m_open.contains(alias); }
    // The correspondents of the open conversations.
    QStringList openAliases() const { return m_open.keys(); }
    // Absent for a conversation that is not open.
    State state(const QString &alias) const;
    // The identifier of that correspondent on this connection; empty unless present.
    QString currentIdent(const QString &alias) const;
    // The correspondent of an open conversation whose identifier that is now; empty when none.
    QString aliasOf(const QString &ident) const;
    // The identifiers of the present correspondents.
    QStringList presentIdents() const;

    // --- What the lines of this connection say -------------------------------------------------------
    // A line named that person with that identifier.
    void seen(const QString &ident, const QString &alias);
    // The service said that nobody has that identifier any more (74).
    void gone(const QString &ident);
    // A new chat connection starts, or the last one was lost: every identifier is forgotten and every
    // correspondent is looked for again.
    void connectionStarting();

    // --- Looking for correspondents ----------------------------------------------------------------
    // The correspondents to look for now, each marked as asked: those being looked for, and the
    // absent ones the user wants to write to when `withWanted`.
    QStringList takeLookups(bool withWanted);
    // The answer to the search for that person came (what it named went through seen() first): a
    // person not found is absent.
    void lookupAnswered(const QString &alias);
    // A search that will not be answered (the connection went): it may be asked again.
    void lookupLost(const QString &alias);
    // The user wants to write to that person. True when a search should go now (absent and not
    // already asked).
    bool want(const QString &alias);

private:
    struct Entry {
        QString ident;     // on this connection; empty unless present
        QString lastIdent; // the last identifier known, on any connection
        State state = State::Searching;
        bool asking = false; // a search for the person is on its way
        bool wanted = false; // the user wrote while the person was not there
    };

    void set(const QString &alias, Entry &entry, State now, bool newIdent = false);
    void forgetSeen(const QString &ident);

    QHash<QString, Entry> m_open;       // by nickname
    QHash<QString, QString> m_openOf;   // identifier -> nickname, present correspondents only
    QHash<QString, QString> m_seenIdent; // nickname -> identifier, this connection
    QHash<QString, QString> m_seenAlias; // identifier -> nickname, this connection
    Observer m_observer;
};
