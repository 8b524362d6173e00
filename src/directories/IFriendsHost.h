#pragma once

#include <QString>

// What the friends window needs of the main window besides what it sends (IChatOutput) and does with
// a person (IPersonActions, IProtections). The main window implements it; tests use a fake.
class IFriendsHost
{
public:
    virtual ~IFriendsHost() = default;

    // The data folder, ending with '/' (NOTIFY.qel).
    virtual QString dataFolder() const = 0;
    // Whether the chat connection is open (polls are not sent otherwise).
    virtual bool isChatConnected() const = 0;

    // The user search: a search of its own is pending, or its tab is the selected one.
    virtual bool isSearchPending() const = 0;
    virtual bool isUserSearchTabSelected() const = 0;
    // The friends' tab: selected, or to be marked for attention.
    virtual bool isFriendsTabSelected() const = 0;
    virtual void markFriendsTab() = 0;

    // The information log of the protection lists window (style 30 for presence lines); with
    // attention its tab is marked and the notify sound played.
    virtual void LogLine(const QString &text, int style, bool attention) = 0;

    // Tells an open private window that its correspondent left, without bringing it forward.
    virtual void PartnerLeft(const QString &ident, const QString &pseudo) = 0;
    // Any status sent by the user ends the automatic busy mode (and resets the idle time).
    virtual void ReturnFromAutoBusy() = 0;
};
