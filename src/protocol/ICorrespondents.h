#pragma once

#include <QString>

// Whether the correspondent of a private conversation can be written to on the current connection.
enum class CorrespondentState {
    Present,   // a line of this connection named the person with the identifier kept
    Searching, // the identifier is not known on this connection: the person is being looked for
    Absent,    // looked for and not found, or the service said the person left
};

// Who the correspondents of the open private conversations are, by nickname. A chat identifier
// belongs to one session of one person: after a reconnection (ours or the service's) it may name
// someone else. So a conversation asks for its correspondent's identifier each time it sends, and
// sends nothing while there is none. The chat session implements it; tests use fakes.
class ICorrespondents
{
public:
    virtual ~ICorrespondents() = default;

    // The identifier the person has on this connection; empty while it is not known.
    virtual QString currentIdent(const QString &alias) const = 0;
    // The user wants to write to that person: look for them again now if they are not there.
    virtual void lookFor(const QString &alias) = 0;
};
