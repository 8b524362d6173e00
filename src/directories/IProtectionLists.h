#pragma once

#include <QString>
#include <QStringList>

// What the command dispatcher asks of the protection lists window.
class IProtectionLists
{
public:
    virtual ~IProtectionLists() = default;
    // One line of the log in a style of the shared table; attention raises the tab's activity flag.
    virtual void LogLine(const QString &text, int style, bool attention) = 0;
    // A text of the service under a tag ("[Info Caramail]", "[Info Orbelia]").
    virtual void LogServiceText(const QString &text, const QString &tag) = 0;
    // Loads AntiSpam.QEL and BANS.qel when the session windows open.
    virtual void LoadLists() = 0;

    // The ban list (nicknames and wildcard patterns) and the anti-spam patterns as the window shows
    // them; the screening of new private conversations reads them.
    virtual QStringList bannedList() const = 0;
    virtual QStringList antiSpamList() const = 0;
    // Shows a ban list that was reloaded from BANS.qel and changed by a ban operation.
    virtual void setBannedList(const QStringList &bans) = 0;
};
