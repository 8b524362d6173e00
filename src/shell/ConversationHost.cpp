/*
 * Answers the room and private windows' IRoomHost requests by forwarding each one to the part that
 * holds the answer. Identity fields come from the session's TCaramail, presence and autobusy from
 * the dispatcher, and macros from the session. Tabs and friends come from the window manager, and
 * line counts go to the statistics store. Main-window actions go through the hooks, and each unset
 * hook is skipped. The player, sound list and history objects are set after construction, and
 * every use checks its pointer first, so calls made before setup do nothing.
 */
#include "ConversationHost.h"

#include "ChatSession.h"
#include "CommandDispatcher.h"
#include "ConversationSearch.h"
#include "IFriends.h"
#include "ISoundPlayer.h"
#include "MentionsCollector.h"
#include "PresenceModes.h"
#include "RenderLimits.h"
#include "SoundChoices.h"
#include "StatisticsStore.h"
#include "TCaramail.h"
#include "TMDITab.h"
#include "TMacros.h"
#include "Tform_salons.h"
#include "WindowManager.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

ConversationHost::ConversationHost(WindowManager &windows, ChatSession &session, const TConfig &config,
                                   const QString &dataFolder, const SoundChoices &sounds, StatisticsStore &stats,
                                   Hooks hooks)
    : m_windows(windows)
    , m_session(session)
    , m_config(config)
    , m_folder(dataFolder)
    , m_sounds(sounds)
    , m_stats(stats)
    , m_hooks(std::move(hooks))
{
}

void ConversationHost::setHistory(ConversationSearch *search, MentionsCollector *mentions)
{
    m_search = search;
    m_mentions = mentions;
}

void ConversationHost::PlayGeneralSound(const QString &key)
{
    // Only these two keys play; any other key is ignored.
    if (key == u"Deconnexion"_s)
        PlaySoundFile(m_sounds.Deconnexion());
    else if (key == u"Notify"_s)
        PlaySoundFile(m_sounds.Notify());
}

QString ConversationHost::ownAlias() const
{
    // The identity is read on each call, so a changed alias or identifier is picked up at once.
    return m_session.Caramail()->Identity().Alias();
}

QString ConversationHost::ownIdent() const
{
    return m_session.Caramail()->Identity().ChatID();
}

void ConversationHost::PlaySoundFile(const QString &fileName)
{
    // A name containing either kind of slash is refused. An empty path from soundPath plays
    // nothing.
    if (!m_player || fileName.isEmpty() || fileName.contains(u'/') || fileName.contains(u'\\'))
        return;
    const QString path = m_sounds.soundPath(fileName);
    if (!path.isEmpty())
        m_player->play(path);
}

void ConversationHost::CountRoomLine(int words)
{
    m_stats.CountRoomLine(words);
}

void ConversationHost::ReturnFromAutoBusy()
{
    m_session.dispatcher().ReturnFromAutoBusy();
}

bool ConversationHost::isRoomTabSelected() const
{
    return m_windows.isSessionTabSelected(TChildKind::Room);
}

bool ConversationHost::isApplicationActive() const
{
    // A hidden or inactive application counts as not active.
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void ConversationHost::repaintTabs()
{
    m_windows.tabStrip()->update();
}

void ConversationHost::OpenPreferences(int page)
{
    if (m_hooks.openPreferences)
        m_hooks.openPreferences(page);
}

void ConversationHost::ShowSmileyPicker()
{
    if (m_hooks.showSmileyPicker)
        m_hooks.showSmileyPicker();
}

void ConversationHost::AddFavouriteRoom(const QString &room)
{
    // qobject_cast gives null when the room list window is not open or is of another type, and
    // then nothing is added.
    if (auto *list = qobject_cast<Tform_salons *>(m_windows.SessionWindow(TChildKind::RoomList)))
        list->AddFavourite(room);
}

QString ConversationHost::ownSexCode() const
{
    // Identity sex 0 gives "1", 1 gives "0", and any other value gives "-1".
    switch (m_session.Caramail()->Identity().Sexe()) {
    case 0:
        return u"1"_s;
    case 1:
        return u"0"_s;
    default:
        return u"-1"_s;
    }
}

QString ConversationHost::ownAge() const
{
    return m_session.Caramail()->Identity().Age();
}

QString ConversationHost::ownCity() const
{
    return m_session.Caramail()->Identity().Ville();
}

int ConversationHost::presenceMode() const
{
    // The presence mode is passed as the integer value of its enumeration.
    return int(m_session.dispatcher().presence().mode());
}

QString ConversationHost::ExpandMacro(const QString &name) const
{
    return m_session.macros().ExpandMacro(name);
}

bool ConversationHost::IsFriend(const QString &alias) const
{
    IFriends *friends = m_windows.friends();
    // Without a friends window, every alias counts as not a friend.
    return friends && friends->IsFriend(alias);
}

void ConversationHost::AttentionSignal()
{
    if (m_hooks.attention)
        m_hooks.attention();
}

void ConversationHost::CountPrivateLine(int words)
{
    m_stats.CountPrivateLine(words);
}

void ConversationHost::PrivateWindowActivated(QWidget *window)
{
    m_windows.privateWindowActivated(window);
}

void ConversationHost::ClosePrivateWindow(QWidget *window)
{
    m_windows.ClosePrivateWindow(window);
}

void ConversationHost::DebugText(const QString &text)
{
    if (m_hooks.debug)
        m_hooks.debug(text);
}

void ConversationHost::PrivateLineLogged(const QString &alias, const QString &logPath)
{
    if (m_search)
        m_search->privateLineLogged(alias, logPath);
}

void ConversationHost::RoomMessageShown(const QString &room, const QString &alias, const QString &text,
                                        qint64 messageId)
{
    if (m_search)
        m_search->roomMessageShown(room, alias, text);
    // The search gets the full text. The mentions collector gets it without its first four
    // characters, passed through shownText, along with the current own alias.
    if (m_mentions)
        m_mentions->roomMessageShown(room, alias, RenderLimits::shownText(QStringView(text).mid(4)), messageId,
                                     ownAlias());
}
