#pragma once

#include <QString>

// How the protection lists window follows the session: its log, and the lists the session's
// protections keep (IBanLists), shown again when they change.
class IProtectionLists
{
public:
    virtual ~IProtectionLists() = default;
    // One line of the log in a style of the shared table; attention raises the tab's activity flag.
    virtual void LogLine(const QString &text, int style, bool attention) = 0;
    // A text of the service under a tag ("[Info Caramail]", "[Info Orbelia]").
    virtual void LogServiceText(const QString &text, const QString &tag) = 0;
    // The session's windows open: the lists and the scripts are shown.
    virtual void LoadLists() = 0;
    // The ban list or the anti-spam patterns changed.
    virtual void ShowLists() = 0;
};
