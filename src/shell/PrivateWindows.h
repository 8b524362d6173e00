#pragma once

#include "IPersonActions.h"

#include <QString>
#include <QStringList>

class ChatSession;
class IRoomHost;
class StatisticsStore;
class Tform_prive;
class WebPageWindows;
class WindowManager;

// The private conversations' windows: a conversation opened by the user or by a correspondent's
// first line (through the screening), found again, shown at a logged line; and what any window with
// people in it may do for a person (IPersonActions: their private window, their web pages, their
// room).
class PrivateWindows : public IPersonActions
{
public:
    // `host` is what the private windows ask of the program; the statistics count the conversations.
    PrivateWindows(WindowManager &windows, ChatSession &session, WebPageWindows &pages, IRoomHost &host,
                   StatisticsStore &stats);

    // The window of a conversation the session opened (in front when the user opened it, behind
    // otherwise).
    void OpenConversation(const QString &ident, const QString &alias, bool byUser, const QString &ville,
                          const QString &sexe, const QString &age);
    // Shows a logged line in the open window of that correspondent; false when none is open or the
    // line is not in its conversation.
    bool ShowLineInPrivate(const QString &alias, const QString &line);
    // A friend in conversation left the chat: their window says so.
    void PartnerLeft(const QString &ident, const QString &pseudo);
    // The private window activated last (nullptr when none is left).
    Tform_prive *lastActive() const;
    // The identifiers of the open conversations.
    QStringList idents() const;

    // --- IPersonActions ----------------------------------------------------------------------------
    bool FindPrivateWindow(const QString &ident, const QString &pseudo) override;
    void OpenPrivateByMe(const QString &ident, const QString &pseudo, const QString &ville, const QString &sexe,
                         const QString &age) override;
    void RequestPrivateWith(const QString &ident, const QString &pseudo) override;
    void OpenMailCompose(const QString &pseudo) override;
    void OpenProfilePage(const QString &pseudo) override;
    void OpenBuddyPage(const QString &pseudo) override;
    void JoinRoomAndShow(const QString &room) override;

private:
    WindowManager &m_windows;
    ChatSession &m_session;
    WebPageWindows &m_pages;
    IRoomHost &m_host;
    StatisticsStore &m_stats;
};
