/*
 * Makes the main window's tool windows on demand and keeps each one in a member, so a later
 * request shows the same window again. The smiley picker and the text-file sender are given
 * callbacks into the window manager and the session rather than the main window itself. The
 * statistics window and the preferences dialog are held by QPointer: once deleted, they read as
 * null and are made again on the next request. The preferences dialog runs modally and is deleted
 * as soon as exec returns.
 */
#include "ToolWindows.h"

#include "ChatColors.h"
#include "ChatSession.h"
#include "CommandDispatcher.h"
#include "ConfigStore.h"
#include "ConversationHost.h"
#include "ConversationPane.h"
#include "InputSpellCheck.h"
#include "MentionsCollector.h"
#include "TCaramail.h"
#include "TConfig.h"
#include "TForm_Stats.h"
#include "TMDITab.h"
#include "TMacros.h"
#include "Tform_config.h"
#include "Tform_smileys.h"
#include "WindowManager.h"
#include "tform_ascii.h"

namespace {

// Shows a top-level window in front, with the keyboard focus.
void showInFront(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

ToolWindows::ToolWindows(QWidget *mainWindow, WindowManager &windows, ChatSession &session, ConfigStore &store,
                         SoundChoices &sounds, ConversationHost &conversations, const QString &dataFolder)
    : QObject(mainWindow)
    , m_mainWindow(mainWindow)
    , m_windows(windows)
    , m_session(session)
    , m_store(store)
    , m_sounds(sounds)
    , m_conversations(conversations)
    , m_folder(dataFolder)
{
}

ToolWindows::~ToolWindows() = default;

void ToolWindows::createSmileyPicker()
{
    // Once made, the picker is reused, so repeated calls do nothing.
    if (m_smileys)
        return;
    m_smileys = new Tform_smileys(m_mainWindow);
    // The lambda captures the window manager's address, not this. Text goes to insertIntoInput:
    // the room input when the room tab is selected, otherwise the private window activated last.
    WindowManager *windows = &m_windows;
    m_smileys->setInsertTarget([windows](const QString &text) { return windows->insertIntoInput(text); });
}

void ToolWindows::showSmileyPicker()
{
    createSmileyPicker();
    showInFront(m_smileys);
}

void ToolWindows::showTextFileSender()
{
    if (!m_ascii) {
        tform_ascii::Host host;
        // The target is read each time a line is sent, so the tab selected at that moment decides
        // where the file goes.
        host.currentTarget = [this] {
            const TcurrentSend send = m_windows.currentSend();
            return TextFileSender::Target{send.Name, send.Type, send.ID};
        };
        host.sendLine = [this](const QString &line) { m_session.dispatcher().SendLine(line); };
        // Chat counts as up only while the component is in the QelSChat state.
        host.chatUp = [this] { return m_session.Caramail()->State() == QelSChat; };
        host.privateIdent = [this](const QString &alias) { return m_session.currentIdent(alias); };
        m_ascii = new tform_ascii(std::move(host), m_mainWindow);
    }
    showInFront(m_ascii);
}

TForm_Stats *ToolWindows::statistics() const
{
    return m_stats;
}

void ToolWindows::showStatistics()
{
    // The QPointer reads null once the statistics window has been deleted, and a new one is made
    // here.
    if (!m_stats)
        m_stats = new TForm_Stats(m_folder, m_mainWindow);
    showInFront(m_stats);
}

Tform_config *ToolWindows::preferences() const
{
    return m_preferences;
}

void ToolWindows::openPreferences(int page)
{
    // One dialog at a time: asking again while it is open only shows the page asked for.
    if (m_preferences) {
        m_preferences->ShowPage(page);
        return;
    }
    Tform_config::Context context;
    context.store = &m_store;
    context.sounds = &m_sounds;
    context.macros = &m_session.macros();
    context.soundList = m_conversations.soundList();
    context.colourOf = [](const QString &name) { return ColorFromName(name); };
    context.playSound = [this](const QString &fileName) { m_conversations.PlaySoundFile(fileName); };
    // Held by QPointer so that m_preferences goes back to null when the dialog is deleted. A later
    // call then builds a fresh dialog with a current context, including the sound list read again.
    QPointer<Tform_config> dialog = new Tform_config(context, m_mainWindow);
    m_preferences = dialog;
    // The spell check only follows saves when it was set before the dialog opened.
    if (m_spellCheck)
        connect(dialog, &Tform_config::saved, m_spellCheck, &InputSpellCheck::followConfig);
    // Highlight words saved there count from the next room line; the open conversations hold the
    // number of messages saved there at once.
    connect(dialog, &Tform_config::saved, this, [this] {
        if (m_mentions)
            m_mentions->reloadWords();
        // Every tab is visited. paneOfTab gives null for windows that are not conversation
        // windows, and those are skipped.
        for (int i = 0; i < m_windows.tabStrip()->count(); ++i) {
            if (ConversationPane *pane = m_windows.paneOfTab(i))
                pane->setMessagesShown(m_store.config().MaxLignesVue);
        }
    });
    dialog->adjustSize();
    // The dialog's centre is placed on the centre of the main window's frame.
    dialog->move(m_mainWindow->frameGeometry().center() - dialog->rect().center());
    dialog->ShowPage(page);
    // exec blocks until the dialog closes. Meanwhile, any further openPreferences call takes the
    // early return and only switches page.
    dialog->exec();
    delete dialog.data();
}
