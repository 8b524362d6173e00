/*
 * Makes the session's four directory windows and answers what they ask of the program through the
 * host interfaces. open gives each window this object as its host and places it with
 * WindowManager::SetSessionWindow; load then has each open window read what it keeps. Most host
 * methods forward to the session's dispatcher, its Caramail connection, the window manager or the
 * quick notes. Calls aimed at a window that is not open are dropped or answer false.
 */
#include "DirectoryWindows.h"

#include "ChatSession.h"
#include "CommandDispatcher.h"
#include "IFriends.h"
#include "IProtectionLists.h"
#include "IRoomList.h"
#include "IUserSearch.h"
#include "PrivateWindows.h"
#include "ProtectionState.h"
#include "QuickNoteDialog.h"
#include "QuickNotes.h"
#include "TCaramail.h"
#include "TConfig.h"
#include "TMDITab.h"
#include "TabRules.h"
#include "Tform_amis.h"
#include "Tform_connectes.h"
#include "Tform_infos.h"
#include "Tform_salons.h"
#include "UiMessages.h"
#include "WindowManager.h"

#include <QTime>

using namespace Qt::StringLiterals;

DirectoryWindows::DirectoryWindows(WindowManager &windows, ChatSession &session, PrivateWindows &persons,
                                   QuickNotes &notes, const TConfig &config, const QString &dataFolder,
                                   QWidget *dialogParent)
    : m_windows(windows)
    , m_session(session)
    , m_persons(persons)
    , m_notes(notes)
    , m_config(config)
    , m_folder(dataFolder)
    , m_dialogParent(dialogParent)
{
}

void DirectoryWindows::open()
{
    // The same protection state is passed to the user search, the infos and the friends windows.
    IProtections *protections = &m_session.protection();
    m_windows.SetSessionWindow(TChildKind::RoomList, new Tform_salons(this, &m_notes), TabRules::IconRoomList);
    m_windows.SetSessionWindow(TChildKind::UserSearch,
                               new Tform_connectes(this, &m_session, &m_persons, protections, &m_notes),
                               TabRules::IconUserSearch);
    m_windows.SetSessionWindow(TChildKind::Infos, new Tform_infos(this, protections, &m_session.protection(), &m_notes), TabRules::IconInfos);
    m_windows.SetSessionWindow(TChildKind::Friends, new Tform_amis(this, &m_session, &m_persons, protections),
                               TabRules::IconFriends);
}

// Each window is asked only when the window manager has it; the session's protection lists are
// loaded whatever windows are open.
void DirectoryWindows::load()
{
    if (IRoomList *list = m_windows.roomList())
        list->LoadFavourites();
    if (IUserSearch *search = m_windows.userSearch())
        search->RestoreCriteria();
    m_session.protection().LoadLists();
    if (IProtectionLists *protection = m_windows.protectionLists())
        protection->LoadLists();
    if (IFriends *friends = m_windows.friends())
        friends->LoadNotifyList();
}

void DirectoryWindows::repaintTabs()
{
    m_windows.tabStrip()->update();
}

void DirectoryWindows::showRoomWindow()
{
    m_windows.showRoomWindow();
}

void DirectoryWindows::ReturnFromAutoBusy()
{
    m_session.dispatcher().ReturnFromAutoBusy();
}

QString DirectoryWindows::currentTime() const
{
    // Hours on 24, with seconds, for example 14:05:09.
    return QTime::currentTime().toString(u"hh:mm:ss"_s);
}

// Dropped when no debug function was set.
void DirectoryWindows::Debug(const QString &text, TQelDebug kind)
{
    if (m_debug)
        m_debug(text, kind);
}

void DirectoryWindows::WriteLn(const QString &line)
{
    m_session.Caramail()->WriteLn(line);
}

int DirectoryWindows::JoinRoom(const QString &room, const QString &kind)
{
    return m_session.dispatcher().JoinRoom(room, kind);
}

QString DirectoryWindows::forcedRoom() const
{
    return m_session.dispatcher().forcedRoom();
}

void DirectoryWindows::setForcedRoom(const QString &room)
{
    m_session.dispatcher().forceRoom(room);
}

QString DirectoryWindows::defaultRoom() const
{
    return m_session.dispatcher().defaultRoom();
}

void DirectoryWindows::EditQuickNote(const QString &alias)
{
    QuickNoteDialog::EditQuickNote(m_dialogParent, m_notes, alias);
}

void DirectoryWindows::DeleteQuickNote(const QString &alias)
{
    // The error box shows the reason the notes give after a failed delete.
    if (!m_notes.DeleteQuickNote(alias))
        UiMessages::error(m_dialogParent, m_notes.lastError());
}

bool DirectoryWindows::notifyPollPreparing() const
{
    // False when the Friends window is not open or is not a Tform_amis; otherwise true only for
    // poll state 1.
    const auto *friends = qobject_cast<const Tform_amis *>(m_windows.SessionWindow(TChildKind::Friends));
    return friends && friends->notifyPollState() == 1;
}

void DirectoryWindows::PlayNotifySound()
{
    if (m_notifySound)
        m_notifySound();
}

bool DirectoryWindows::isInfosTabSelected() const
{
    return m_windows.isSessionTabSelected(TChildKind::Infos);
}

TRenderOptions DirectoryWindows::renderOptions() const
{
    return TRenderOptions::fromConfig(m_config);
}

bool DirectoryWindows::isChatConnected() const
{
    // Connected means the Caramail link is in the chat state QelSChat, not only that a socket is
    // open.
    return m_session.Caramail()->State() == QelSChat;
}

bool DirectoryWindows::isSearchPending() const
{
    // No user search window means no pending search.
    const auto *search = qobject_cast<const Tform_connectes *>(m_windows.SessionWindow(TChildKind::UserSearch));
    return search && search->searchPending();
}

bool DirectoryWindows::isUserSearchTabSelected() const
{
    return m_windows.isSessionTabSelected(TChildKind::UserSearch);
}

bool DirectoryWindows::isFriendsTabSelected() const
{
    return m_windows.isSessionTabSelected(TChildKind::Friends);
}

void DirectoryWindows::markFriendsTab()
{
    m_windows.markActivity(TChildKind::Friends);
}

void DirectoryWindows::LogLine(const QString &text, int style, bool attention)
{
    // Without a protection lists window the line is not logged anywhere.
    if (IProtectionLists *log = m_windows.protectionLists())
        log->LogLine(text, style, attention);
}

void DirectoryWindows::PartnerLeft(const QString &ident, const QString &pseudo)
{
    m_persons.PartnerLeft(ident, pseudo);
}
