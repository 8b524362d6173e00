#pragma once

#include <QString>

// What the command dispatcher asks of a private conversation window.
class IPrivateWindow
{
public:
    virtual ~IPrivateWindow() = default;

    // The correspondent.
    virtual QString ident() const = 0;
    virtual QString alias() const = 0;
    // A correspondent who came back with a new identifier keeps the window.
    virtual void setIdent(const QString &ident) = 0;

    // 72 (own false) and 73/79 (own true): one line of the conversation with its style digits.
    virtual void ShowPrivateLine(const QString &text, bool own) = 0;
    // 79: the correspondent is busy, with the reason.
    virtual void ShowBusyNotice(const QString &reason) = 0;
    // 74: the correspondent left the chat.
    virtual void ShowCorrespondentGone() = 0;
    // 75: the correspondent does not accept private conversations.
    virtual void ShowPrivateRefused(const QString &alias) = 0;
    // 76 kind "6": the correspondent ignored the user (" vous a ignoré").
    virtual void ShowIgnoredBy() = 0;
    // The friends window saw the correspondent leave ("Votre ami(e) ... n'est plus connecté(e)").
    virtual void ShowFriendGoneNotice() {}
};
