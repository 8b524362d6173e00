#include "PrivateWindows.h"

#include "ChatSession.h"
#include "CommandDispatcher.h"
#include "ConversationFinder.h"
#include "ConversationModel.h"
#include "IPrivateWindow.h"
#include "IRoomHost.h"
#include "PresenceModes.h"
#include "PrivateScreening.h"
#include "ProtectionState.h"
#include "QelTypes.h"
#include "StatisticsStore.h"
#include "TConfig.h"
#include "TMDITab.h"
#include "Tform_prive.h"
#include "WebPageWindows.h"
#include "WindowManager.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <optional>

using namespace Qt::StringLiterals;

PrivateWindows::PrivateWindows(WindowManager &windows, ChatSession &session, WebPageWindows &pages,
                               IRoomHost &host, StatisticsStore &stats)
    : m_windows(windows)
    , m_session(session)
    , m_pages(pages)
    , m_host(host)
    , m_stats(stats)
{
}

void PrivateWindows::OpenConversation(const QString &ident, const QString &alias, bool byUser, const QString &ville,
                                      const QString &sexe, const QString &age)
{
    const TPrivatePeer peer = TPrivatePeer::make(ident, alias, age, sexe, ville, m_windows.privateWindowCount());
    auto *window = new Tform_prive(&m_host, &m_session, &m_session, this, &m_session.protection(), peer, byUser);
    if (m_host.config().EnregistreLog) {
        PrivateConversation &c = window->conversation();
        if (!PrivateConversation::AppendLogLine(c.logPath(), c.sessionStartedLine()))
            m_host.DebugText(u"Impossible d'écrire le journal "_s + c.logPath());
    }
    // Only a conversation the user opened takes the focus from the current tab: another one comes
    // in behind, and the window of the selected tab stays the active one.
    TMDITab *tab = m_windows.tabStrip();
    const int current = tab->currentIndex();
    {
        const WindowManager::ProgramChange quiet(m_windows);
        m_windows.AddPrivateWindow(window);
        // The session keeps the conversation for as long as its window lives.
        QObject::connect(window, &QObject::destroyed, &m_session,
                         [session = &m_session, windows = &m_windows, alias = peer.alias] {
                             // Unless a new window took the conversation over meanwhile.
                             if (!windows->privateWindowWith(alias))
                                 session->dispatcher().privateWindowClosed(alias);
                         });
        if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
            // The conversation closes through its own buttons ("Terminer", the cross, "Ignorer ...").
            sub->setWindowFlags(sub->windowFlags() & ~Qt::WindowCloseButtonHint);
            // Activated by the user (the program's own selections set what activation means).
            WindowManager *windows = &m_windows;
            QObject::connect(sub, &QMdiSubWindow::windowStateChanged, window,
                             [windows, window](Qt::WindowStates before, Qt::WindowStates now) {
                                 if (!windows->isSelecting() && (now & Qt::WindowActive) &&
                                     !(before & Qt::WindowActive))
                                     window->FormActivate();
                             });
            sub->show();
        }
        if (!byUser) {
            if (QMdiSubWindow *selected = tab->subWindow(current))
                m_windows.area()->setActiveSubWindow(selected);
        }
    }
    if (byUser || current < 0)
        m_windows.selectWindow(window);
    else
        window->conversationLeft(); // it came in behind: what it shows is not seen yet
    tab->update();
}

bool PrivateWindows::ShowLineInPrivate(const QString &alias, const QString &line)
{
    Tform_prive *window = nullptr;
    for (const QPointer<QWidget> &slot : m_windows.privateWindows()) {
        auto *candidate = qobject_cast<Tform_prive *>(slot.data());
        if (candidate && candidate->alias().compare(alias, Qt::CaseInsensitive) == 0)
            window = candidate;
    }
    if (!window)
        return false;
    // A logged line reads "[HH:MM:SS] nick> text"; the window shows it with or without its time.
    QString body = line;
    if (body.startsWith(u'[')) {
        const qsizetype close = body.indexOf(u"] "_s);
        if (close > 0)
            body = body.mid(close + 2);
    }
    ConversationModel *model = window->conversationModel();
    std::optional<qint64> found = ConversationFinder::findLastMessage(*model, body);
    // Older lines of the log come back a page at a time until the line is found or the log ends.
    for (int pages = 0; !found && model->hasOlder() && pages < 50; ++pages) {
        model->loadOlder(PrivateConversation::LogLinesAtOpening);
        found = ConversationFinder::findLastMessage(*model, body);
    }
    if (!found)
        return false;
    m_windows.selectWindow(window);
    const TChatMessage message = model->message(*found);
    const qsizetype at = message.plainText().indexOf(body);
    const int from = ConversationFinder::positionOf(message, at);
    const int to = ConversationFinder::positionOf(message, at + body.size() - 1) + 1;
    window->showMessage(*found, from, to - from);
    return true;
}

void PrivateWindows::PartnerLeft(const QString &ident, const QString &pseudo)
{
    if (IPrivateWindow *window = m_windows.conversationWindow(m_session.dispatcher().conversationWith(ident, pseudo)))
        window->ShowFriendGoneNotice();
}

Tform_prive *PrivateWindows::lastActive() const
{
    return qobject_cast<Tform_prive *>(m_windows.lastActivePrivate());
}

QStringList PrivateWindows::idents() const
{
    return m_session.dispatcher().correspondents().presentIdents();
}

bool PrivateWindows::FindPrivateWindow(const QString &ident, const QString &pseudo)
{
    // The list the user chose from may be older than a reconnection: only the nickname counts.
    Q_UNUSED(ident);
    QWidget *window = m_windows.privateWindowWith(pseudo);
    if (!window)
        return false;
    m_windows.selectWindow(window);
    return true;
}

void PrivateWindows::OpenPrivateByMe(const QString &ident, const QString &pseudo, const QString &ville,
                                     const QString &sexe, const QString &age)
{
    m_session.dispatcher().openConversation(ident, pseudo, true, QString(), false, ville, sexe, age);
}

void PrivateWindows::RequestPrivateWith(const QString &ident, const QString &pseudo)
{
    m_session.dispatcher().RequestPrivateWith(ident, pseudo);
}

void PrivateWindows::OpenMailCompose(const QString &pseudo)
{
    m_pages.OpenMailCompose(pseudo);
}

void PrivateWindows::OpenProfilePage(const QString &pseudo)
{
    m_pages.OpenProfilePage(pseudo);
}

void PrivateWindows::OpenBuddyPage(const QString &pseudo)
{
    m_pages.OpenBuddyPage(pseudo);
}

void PrivateWindows::JoinRoomAndShow(const QString &room)
{
    m_session.dispatcher().JoinRoom(room, u"0"_s);
    m_windows.showRoomWindow();
}
