#pragma once

#include "IRoomHost.h"

#include <QStringList>

#include <functional>

class ChatSession;
class ConversationSearch;
class ISoundPlayer;
class MentionsCollector;
class SoundChoices;
class StatisticsStore;
class WindowManager;

// What the room and private windows ask of the program (IRoomHost): the session's identity, presence
// and macros, the sounds, the statistics of sent lines, their tabs, and the conversation history
// (every room message shown goes to the search index, the room logs and the mentions; every private
// line logged to the index). What only the main window has (its preferences dialog, its smiley
// picker, its attention signal, its debug console) it reaches through the hooks it is given.
class ConversationHost : public IRoomHost
{
public:
    struct Hooks {
        std::function<void(int page)> openPreferences;
        std::function<void()> showSmileyPicker;
        std::function<void()> attention;
        std::function<void(const QString &)> debug;
    };

    ConversationHost(WindowManager &windows, ChatSession &session, const TConfig &config, const QString &dataFolder,
                     const SoundChoices &sounds, StatisticsStore &stats, Hooks hooks);

    // Where sounds are played (tests record them), the ".wav" files of the sounds folder, and where
    // the conversation history goes (absent until start-up made it).
    void setSoundPlayer(ISoundPlayer *player) { m_player = player; }
    void setSoundList(const QStringList &sounds) { m_soundList = sounds; }
    void setHistory(ConversationSearch *search, MentionsCollector *mentions);
    // A general sound of sons.qel by its key ("Deconnexion", "Notify").
    void PlayGeneralSound(const QString &key);

    // --- IRoomHost -------------------------------------------------------------------------------
    QString ownAlias() const override;
    QString ownIdent() const override;
    const TConfig &config() const override { return m_config; }
    QString dataFolder() const override { return m_folder; }
    // Only a file directly in the sounds folder plays (a name from a settings file cannot reach
    // elsewhere); a missing file plays nothing.
    void PlaySoundFile(const QString &fileName) override;
    const SoundChoices &soundChoices() const override { return m_sounds; }
    void CountRoomLine(int words) override;
    void ReturnFromAutoBusy() override;
    bool isRoomTabSelected() const override;
    bool isApplicationActive() const override;
    void repaintTabs() override;
    void OpenPreferences(int page) override;
    void ShowSmileyPicker() override;
    void AddFavouriteRoom(const QString &room) override;
    QString ownSexCode() const override;
    QString ownAge() const override;
    QString ownCity() const override;
    int presenceMode() const override;
    QString ExpandMacro(const QString &name) const override;
    bool IsFriend(const QString &alias) const override;
    void AttentionSignal() override;
    QStringList soundList() const override { return m_soundList; }
    void CountPrivateLine(int words) override;
    void PrivateWindowActivated(QWidget *window) override;
    void ClosePrivateWindow(QWidget *window) override;
    void DebugText(const QString &text) override;
    void PrivateLineLogged(const QString &alias, const QString &logPath) override;
    void RoomMessageShown(const QString &room, const QString &alias, const QString &text,
                          qint64 messageId) override;

private:
    WindowManager &m_windows;
    ChatSession &m_session;
    const TConfig &m_config;
    QString m_folder;
    const SoundChoices &m_sounds;
    StatisticsStore &m_stats;
    Hooks m_hooks;
    ISoundPlayer *m_player = nullptr;
    QStringList m_soundList;
    ConversationSearch *m_search = nullptr;
    MentionsCollector *m_mentions = nullptr;
};
