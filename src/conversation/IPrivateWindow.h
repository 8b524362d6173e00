#pragma once

#include "ICorrespondents.h"

#include <QString>

// What the command dispatcher asks of a private conversation window.
class IPrivateWindow
{
public:
    virtual ~IPrivateWindow() = default;

    // The correspondent, by nickname (the identifier is the session's to keep: it changes with
    // every connection).
    virtual QString alias() const = 0;
    // Whether the correspondent can be written to: lines typed while not wait in the input.
    virtual void setCorrespondentState(CorrespondentState state) = 0;

    // 72 (own false) and 73/79 (own true): one line of the conversation with its style digits.
    virtual void ShowPrivateLine(const QString &text, bool own) = 0;
    // 79: the correspondent is busy, with the reason.
    virtual void ShowBusyNotice(const QString &reason) = 0;
    // 74, or not found again after a reconnection: the correspondent left the chat.
    virtual void ShowCorrespondentGone() = 0;
    // The correspondent is back, with a new identifier or after being gone ("s'est reconnecté(e)").
    virtual void ShowCorrespondentBack() = 0;
    // 75: the correspondent does not accept private conversations.
    virtual void ShowPrivateRefused(const QString &alias) = 0;
    // 76 kind "6": the correspondent ignored the user (" vous a ignoré").
    virtual void ShowIgnoredBy() = 0;
    // The friends window saw the correspondent leave ("Votre ami(e) ... n'est plus connecté(e)").
    virtual void ShowFriendGoneNotice() {}
};
