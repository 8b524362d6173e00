#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class SoundChoices;
struct TConfig;

// What the room and private windows need of the main window besides what they send (IChatOutput) and
// do with a person (IPersonActions, IProtections). The main window implements it; tests use a fake.
class IRoomHost
{
public:
    virtual ~IRoomHost() = default;

    // The session's identity: the chat nickname (alias) and the own identifier.
    virtual QString ownAlias() const = 0;
    virtual QString ownIdent() const = 0;

    // The configuration record (General/AfficheHeure, DefColor, DefTaille...).
    virtual const TConfig &config() const = 0;
    // The data folder, ending with '/' (session.qel, quicknotes.qel, sons.qel).
    virtual QString dataFolder() const = 0;

    // Plays a sound file of the sounds folder, without waiting.
    virtual void PlaySoundFile(const QString &fileName) = 0;
    // The sound choices of sons.qel, read by the host at start-up and again when the preferences
    // are saved: the windows ask here rather than read the file for each sound.
    virtual const SoundChoices &soundChoices() const = 0;

    // Statistics of sent room lines (saved by the host).
    virtual void CountRoomLine(int words) { Q_UNUSED(words); }
    // Any user activity ends the automatic busy mode.
    virtual void ReturnFromAutoBusy() {}

    // Whether the room's tab is the selected tab, and the application the active one.
    virtual bool isRoomTabSelected() const = 0;
    virtual bool isApplicationActive() const = 0;
    // Repaints the tab strip (the mention mark changed).
    virtual void repaintTabs() = 0;

    // The preferences dialog on a page, and the smiley picker (absent until those windows exist).
    virtual void OpenPreferences(int page) { Q_UNUSED(page); }
    virtual void ShowSmileyPicker() {}

    // Adds a room to the favourites of the room list.
    virtual void AddFavouriteRoom(const QString &room) = 0;

    // --- Private conversations (the defaults serve hosts without them) ---------------------------
    // The user's own sex code ("1" man, "0" woman, "-1" unknown), age and city, for own lines.
    virtual QString ownSexCode() const { return QStringLiteral("-1"); }
    virtual QString ownAge() const { return {}; }
    virtual QString ownCity() const { return {}; }
    // 0 normal, 1 no new private conversations, 2 busy, 3 answering machine.
    virtual int presenceMode() const { return 0; }
    // The text of a macro ("" when none).
    virtual QString ExpandMacro(const QString &name) const
    {
        Q_UNUSED(name);
        return {};
    }
    // Friends (the answering machine's friends message).
    virtual bool IsFriend(const QString &alias) const
    {
        Q_UNUSED(alias);
        return false;
    }
    // Flashes the taskbar button, or animates the tray icon when the program sits in the tray.
    virtual void AttentionSignal() {}
    // The ".wav" files of the sounds folder.
    virtual QStringList soundList() const { return {}; }
    // Statistics of sent private lines (saved by the host).
    virtual void CountPrivateLine(int words) { Q_UNUSED(words); }
    // A private window became the active one (the current send target), or closes itself (its slot
    // is emptied and it is released later).
    virtual void PrivateWindowActivated(QWidget *window) { Q_UNUSED(window); }
    virtual void ClosePrivateWindow(QWidget *window) { Q_UNUSED(window); }
    // A line for the debug console.
    virtual void DebugText(const QString &text) { Q_UNUSED(text); }

    // --- Conversation history (the defaults serve hosts that keep none) ---------------------------
    // A line was appended to the log of a private conversation (the search index reads it there).
    virtual void PrivateLineLogged(const QString &alias, const QString &logPath)
    {
        Q_UNUSED(alias);
        Q_UNUSED(logPath);
    }
    // A room message was shown: the room, its sender, its text with the four style digits and its
    // number in the room's conversation.
    virtual void RoomMessageShown(const QString &room, const QString &alias, const QString &text,
                                  qint64 messageId)
    {
        Q_UNUSED(room);
        Q_UNUSED(alias);
        Q_UNUSED(text);
        Q_UNUSED(messageId);
    }
};
