#pragma once

#include <QString>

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
};
