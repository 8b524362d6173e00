#pragma once

#include "IFriendsHost.h"
#include "IInfosHost.h"
#include "IRoomListHost.h"
#include "IUserSearchHost.h"

#include <functional>

class ChatSession;
class PrivateWindows;
class QuickNotes;
class QWidget;
class WindowManager;
struct TConfig;

// The directories windows of a session (room list, user search, protection lists, friends): made
// once per session as tabs 2 to 5, each loading what it keeps, and what they ask of the program
// (the tabs, the session, the quick notes, the log of the protection lists).
class DirectoryWindows : public IRoomListHost, public IUserSearchHost, public IInfosHost, public IFriendsHost
{
public:
    // `dialogParent` is the parent of the quick note dialog and of its error box.
    DirectoryWindows(WindowManager &windows, ChatSession &session, PrivateWindows &persons, QuickNotes &notes,
                     const TConfig &config, const QString &dataFolder, QWidget *dialogParent);

    // Where the debug lines go and what plays the notify sound.
    void setDebug(std::function<void(const QString &, TQelDebug)> debug) { m_debug = std::move(debug); }
    void setNotifySound(std::function<void()> play) { m_notifySound = std::move(play); }

    // Makes the four windows (in this order, after the News window) and has each load what it keeps.
    void open();
    void load();

    // --- Shared by the hosts ------------------------------------------------------------------------
    QString dataFolder() const override { return m_folder; }
    void repaintTabs() override;
    void showRoomWindow() override;
    void ReturnFromAutoBusy() override;
    QString currentTime() const override;
    void Debug(const QString &text, TQelDebug kind) override;

    // --- IRoomListHost -----------------------------------------------------------------------------
    void WriteLn(const QString &line) override;
    int JoinRoom(const QString &room, const QString &kind) override;
    QString forcedRoom() const override;
    void setForcedRoom(const QString &room) override;
    QString defaultRoom() const override;

    // --- IUserSearchHost ---------------------------------------------------------------------------
    void EditQuickNote(const QString &alias) override;
    void DeleteQuickNote(const QString &alias) override;
    bool notifyPollPreparing() const override;

    // --- IInfosHost --------------------------------------------------------------------------------
    void PlayNotifySound() override;
    bool isInfosTabSelected() const override;
    TRenderOptions renderOptions() const override;

    // --- IFriendsHost ------------------------------------------------------------------------------
    bool isChatConnected() const override;
    bool isSearchPending() const override;
    bool isUserSearchTabSelected() const override;
    bool isFriendsTabSelected() const override;
    void markFriendsTab() override;
    void LogLine(const QString &text, int style, bool attention) override;
    void PartnerLeft(const QString &ident, const QString &pseudo) override;

private:
    WindowManager &m_windows;
    ChatSession &m_session;
    PrivateWindows &m_persons;
    QuickNotes &m_notes;
    const TConfig &m_config;
    QString m_folder;
    QWidget *m_dialogParent;
    std::function<void(const QString &, TQelDebug)> m_debug;
    std::function<void()> m_notifySound;
};
