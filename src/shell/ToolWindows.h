#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class ChatSession;
class ConfigStore;
class ConversationHost;
class InputSpellCheck;
class MentionsCollector;
class SoundChoices;
class TForm_Stats;
class Tform_config;
class Tform_smileys;
class WindowManager;
class tform_ascii;
class QWidget;

// The program's windows beside its tabs: the smiley picker (made hidden at start-up, it types into
// the conversation in front), the text-file sender and the statistics window (made when first
// asked for), and the preferences dialog (one at a time; what it saves reaches the spell check, the
// mentions and the open conversations at once).
class ToolWindows : public QObject
{
    Q_OBJECT

public:
    ToolWindows(QWidget *mainWindow, WindowManager &windows, ChatSession &session, ConfigStore &store,
                SoundChoices &sounds, ConversationHost &conversations, const QString &dataFolder);
    ~ToolWindows() override;

    // What start-up makes after this: the spell check and the mentions.
    void setSpellCheck(InputSpellCheck *spellCheck) { m_spellCheck = spellCheck; }
    void setMentions(MentionsCollector *mentions) { m_mentions = mentions; }

    void createSmileyPicker();
    void showSmileyPicker();
    void showTextFileSender();
    void showStatistics();
    // Opens the preferences on a page; while they are open, only switches page.
    void openPreferences(int page);

    Tform_smileys *smileyPicker() const { return m_smileys; }
    tform_ascii *textFileSender() const { return m_ascii; }
    TForm_Stats *statistics() const;
    Tform_config *preferences() const;

private:
    QWidget *m_mainWindow;
    WindowManager &m_windows;
    ChatSession &m_session;
    ConfigStore &m_store;
    SoundChoices &m_sounds;
    ConversationHost &m_conversations;
    QString m_folder;
    InputSpellCheck *m_spellCheck = nullptr;
    MentionsCollector *m_mentions = nullptr;
    Tform_smileys *m_smileys = nullptr;
    tform_ascii *m_ascii = nullptr;
    QPointer<TForm_Stats> m_stats;
    QPointer<Tform_config> m_preferences;
};
