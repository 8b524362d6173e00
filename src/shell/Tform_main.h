#pragma once

#include "ChatSession.h"
#include "ChildWindow.h"
#include "CommandDispatcher.h"
#include "ConfigStore.h"
#include "INotificationHost.h"
#include "ConversationHost.h"
#include "ISoundPlayer.h"
#include "NotificationAreaIcon.h"
#include "PasswordCipher.h"
#include "PresenceModes.h"
#include "PrivateWindows.h"
#include "ProtectionState.h"
#include "QelTypes.h"
#include "QuickNotes.h"
#include "SkinSelector.h"
#include "SoundChoices.h"
#include "TMDITab.h"
#include "StatisticsStore.h"
#include "TcurrentSend.h"
#include "ToolWindows.h"
#include "Tform_connex.h"
#include "Tform_debug.h"
#include "UpdateNotice.h"
#include "WebAccountServices.h"
#include "WebPageWindows.h"
#include "WindowManager.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class CheckForUpdate;
class ConversationSearch;
class DirectoryWindows;
class InputSpellCheck;
class KeychainVault;
class MainWindowKeys;
class MentionsCollector;
class NotificationRouter;
class PresenceMenu;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class TCaramail;
class TForm_Stats;
class TMacros;
class Tform_config;
class Tform_prive;
class Tform_smileys;
class SessionWindows;
class UnreadMailWatcher;
class tform_ascii;

// The program's only top-level window: its layout, menus, status bar and tray icon. It makes the
// parts and joins them: the chat session (ChatSession), the child windows and the tab strip
// (WindowManager), the private windows (PrivateWindows), the directories windows
// (DirectoryWindows), the web pages (WebPageWindows); what the session and the conversation windows
// ask of the program (IRoomHost) is answered here by forwarding to those parts. The windows follow
// the session (SessionWindows); the main window follows its status, identity and session changes.
class Tform_main : public QMainWindow,
                   public INotificationHost
{
    Q_OBJECT

public:
    struct Options {
        QString dataFolder;   // with or without a trailing '/'
        QString connectAlias; // a saved identity to connect with once shown
        bool showSplash = true;
        bool maximise = true;
    };

    explicit Tform_main(const Options &options, QWidget *parent = nullptr);
    ~Tform_main() override;

    // --- The parts it is made of --------------------------------------------------------------------
    // The chat session without its windows; the child windows and the tab strip; the private
    // windows and what a window may do for a person.
    ChatSession &Session() const { return *m_session; }
    WindowManager &Windows() const { return *m_windows; }
    PrivateWindows &Persons() const { return *m_privates; }
    // What the room and private windows ask of the program.
    ConversationHost &Conversations() const { return *m_conversations; }
    TCaramail *Caramail() const { return m_caramail; }
    CommandDispatcher &Dispatcher() { return *m_dispatcher; }
    PresenceModes &PresenceHandlers() { return m_dispatcher->presence(); }
    ProtectionState &Protection() { return m_session->protection(); }
    // The macros of macros.qel (the preferences page adds and deletes them here).
    TMacros &Macros() { return m_session->macros(); }
    const TConfig &Config() const { return m_configStore.config(); }
    // The daily counters, the statistics window and the preferences dialog (when they exist).
    StatisticsStore &Statistics() { return m_stats; }
    TForm_Stats *StatsWindow() const { return m_tools->statistics(); }
    Tform_config *ConfigDialog() const { return m_tools->preferences(); }

    // --- Child windows (the window manager's, for the windows and tests that hold the main window) --
    int AddWindowTab(QWidget *window, int icon) { return m_windows->AddWindowTab(window, icon); }
    void ReleaseWindow(QWidget *window) { m_windows->ReleaseWindow(window); }
    void SetSessionWindow(TChildKind kind, QWidget *window, int icon) { m_windows->SetSessionWindow(kind, window, icon); }
    QWidget *SessionWindow(TChildKind kind) const { return m_windows->SessionWindow(kind); }
    int AddPrivateWindow(QWidget *window) { return m_windows->AddPrivateWindow(window); }
    int AddBrowserWindow(QWidget *window, int icon = -1) { return m_windows->AddBrowserWindow(window, icon); }
    QList<QPointer<QWidget>> BrowserWindows() const { return m_windows->browserWindows(); }
    // The private window activated last (nullptr when none is left).
    Tform_prive *LastActivePrivate() const { return m_privates->lastActive(); }
    // Adds a text at the end of the input of the room (when its tab is selected) or of the private
    // window activated last; false when there is neither.
    bool InsertIntoInput(const QString &text) { return m_windows->insertIntoInput(text); }
    // Selects a tab as the program's own choice (shortcuts, windows brought forward); the selection
    // of a tab by the user's click.
    void selectTab(int index) { m_windows->selectTab(index); }
    void MDITabChange(int index) { m_windows->MDITabChange(index); }
    void MDITabMouseUp(Qt::MouseButton button, int index) { m_windows->MDITabMouseUp(button, index); }
    void ResizeTabStrip() { m_windows->ResizeTabStrip(); }

    // --- State read by the tests ------------------------------------------------------------------
    Tform_debug *DebugWindow() const { return m_debug; }
    Tform_connex *ConnexWindow() const { return m_connex; }
    // A menu item by its name ("Occupe1", "SM_Connexion"...).
    QAction *action(const QString &name) const;
    QStringList SkinCaptions() const { return m_skins->captions(); }
    int CurrentSkin() const { return m_skins->current(); }
    // The update check started at the end of start-up.
    CheckForUpdate *UpdateCheck() const { return m_update ? m_update->check() : nullptr; }
    QStringList SoundList() const { return m_conversations->soundList(); }
    QString DataFolder() const { return m_folder; }
    QString VersionText() const { return m_version; }
    TcurrentSend CurrentSend() const { return m_windows->currentSend(); }
    bool LoginInProgress() const { return m_session->LoginInProgress(); }
    int TabRowCount() const { return m_windows->tabRows(); }
    // Desktop notifications of what arrives while the window is not in front, and the spell check
    // of the input lines.
    NotificationRouter *Notifications() const { return m_notifications.get(); }
    InputSpellCheck *SpellCheck() const { return m_spellCheck; }
    Tform_smileys *SmileyPicker() const { return m_tools->smileyPicker(); }
    tform_ascii *AsciiWindow() const { return m_tools->textFileSender(); }
    WebAccountServices *WebServices() const { return m_web; }
    UnreadMailWatcher *MailWatcher() const { return m_mailWatcher; }
    MentionsCollector *Mentions() const { return m_mentions.get(); }
    ConversationSearch *Search() const { return m_search.get(); }
    // The timers of the session.
    QTimer *EnvoiCache() const { return m_session->EnvoiCache(); }
    QTimer *Forcer_timer() const { return m_session->Forcer_timer(); }
    QTimer *TimerVerifConnex() const { return m_session->TimerVerifConnex(); }
    QTimer *Timer_Occupe() const { return m_session->Timer_Occupe(); }

    // --- What tests replace ----------------------------------------------------------------------
    // Where sounds are played, what asks the busy reason, what ends the process.
    void setSoundPlayer(ISoundPlayer *player) { m_conversations->setSoundPlayer(player); }
    void setBusyReasonAsker(std::function<QString()> ask);
    void setQuitHandler(std::function<void()> quit) { m_quit = std::move(quit); }

    // --- Menu commands ----------------------------------------------------------------------------
    void SM_ConnexionClick();
    void SM_A_QuitterClick();
    void Skins1Click(int index) { m_skins->choose(index); }
    void DownloadSkins();
    void Cascade1Click() { m_windows->cascade(); }
    void Mosaquehorizontale1Click() { m_windows->tile(); }
    void ouspleincran1Click() { m_windows->maximiseChildren(); }
    void Toutrduire1Click() { m_windows->minimiseAll(); }
    void outRstaurer1Click() { m_windows->restoreAll(); }
    void Systray1Click() { m_tray->hideWindow(); }
    void FermertouslesPV1Click() { m_windows->closePrivateWindows(); }
    void APropos1Click();
    void Configuration1Click() { OpenPreferences(0); }
    void Configurationdurpondeur1Click() { OpenPreferences(4); }
    void AfficherStats1Click() { m_tools->showStatistics(); }
    void AfficherMultilines1Click() { m_tools->showTextFileSender(); }
    // "Mentions" and "Rechercher dans les conversations" (Ctrl+Shift+M, Ctrl+Shift+F).
    void Mentions1Click();
    void Rechercherdanslesconversations1Click();
    void RestoreFromTray() { m_tray->restoreWindow(); }
    // Opens the mailbox in a new web page window; closes every web page window (the News window is
    // a session window and stays); "&Effacer les cookies".
    void OpenMailbox() { m_pages->OpenMailbox(); }
    void CloseBrowserWindows() { m_pages->closeAll(); }
    void ClearWebCookies() { m_web->ClearWebCookies(); }

    // --- Session events -----------------------------------------------------------------------------
    void FormShow();
    void CaramailConnect();
    void CaramailConnected();
    void CaramailDisconnected();
    void CaramailDebug(const QString &text, TQelDebug kind);
    void CaramailError(TQelError erreur, TQelState state);
    // Opens the connection dialog (tab 1) when missing; connects with a saved identity as the
    // connect button would (false when it does not exist).
    void OpenConnexDialog();
    bool ConnectWithIdentity(const QString &alias);
    // A chat line through the send cache.
    void SendLine(const QString &text) { m_dispatcher->SendLine(text); }
    int JoinRoom(const QString &room, const QString &kind) { return m_dispatcher->JoinRoom(room, kind); }
    void saveWindowPlacement();

    // The preferences dialog on a page (switching page when open) and the smiley picker.
    void OpenPreferences(int page) { m_tools->openPreferences(page); }
    void ShowSmileyPicker() { m_tools->showSmileyPicker(); }
    // Plays a sound file of the sounds folder (only a file directly in it).
    void PlaySoundFile(const QString &fileName) { m_conversations->PlaySoundFile(fileName); }
    bool isRoomTabSelected() const { return m_windows->isSessionTabSelected(TChildKind::Room); }
    const TConfig &config() const { return m_configStore.config(); }
    QString ownAlias() const override { return m_conversations->ownAlias(); }
    bool mentionsUser(const QString &text, const QString &sender) const override;

    // --- The session as the main window follows it ----------------------------------------------------
    void OpenSessionWindows();
    void CloseSessionWindows();
    // A new debug console in normal window state, with its tab.
    void OpenDebugConsole();
    void setStatusPanel(int index, const QString &text);
    // After the identity: tray hint, the nickname mentions look for, the session menu items.
    void IdentityShown(const QString &alias);
    void ShowAccessRefused();
    void PlayGeneralSound(const QString &key) { m_conversations->PlayGeneralSound(key); }

    // --- INotificationHost -------------------------------------------------------------------------
    bool mainWindowActive() const override { return isActiveWindow(); }
    QString currentConversation() const override;
    TNotifySwitches switches() const override { return TNotifySwitches::fromConfig(Config()); }
    QString roomName() const override { return m_windows->roomName(); }
    void bringForward(const QString &conversation) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void startUp(const Options &options);
    void buildMenus();
    void buildStatusBar();
    // A menu item named `name` with its shortcut key, running a command of the window when chosen.
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption, const QString &key = {},
                     void (Tform_main::*command)() = nullptr);
    void focusFixed(TChildKind kind);
    void setDisplayItem(TChildKind kind, bool enabled);
    void setSessionItems(bool enabled);
    void quitNow();
    // The main window and the session's windows follow the session's changes.
    void followSession();
    // The offline state: what the status bar and the room and private windows show of it.
    void showConnectionState(bool restoring);
    // The size and place it opens at: the user's last ones, inside the screen; kept at quitting.
    void placeWindow(bool maximise);

    QString m_folder;
    QString m_version;
    QString m_connectAlias;
    ConfigStore m_configStore;
    SoundChoices m_sounds;
    PasswordCipher m_cipher;
    StatisticsStore m_stats;
    // The quick notes the directories windows show (quicknotes.qel, read at each question).
    QuickNotes m_quickNotes;
    // The skins menu, the skin applied and the skins download.
    SkinSelector *m_skins = nullptr;
    // The update check of start-up (it brings the default room and information message too).
    UpdateNotice *m_update = nullptr;
    bool m_firstShowDone = false;
    std::function<void()> m_quit;

    ChatSession *m_session = nullptr;
    // The room, private and directory windows following the session.
    SessionWindows *m_sessionWindows = nullptr;
    // The session's component and dispatcher, as the session made them.
    TCaramail *m_caramail = nullptr;
    CommandDispatcher *m_dispatcher = nullptr;
    TMDITab *m_tab = nullptr;
    QMdiArea *m_mdi = nullptr;
    QList<QLabel *> m_panels;
    // The menu items the program itself changes.
    QAction *m_connectionItem = nullptr;
    QAction *m_multilinesItem = nullptr;
    QAction *m_scriptDesignerItem = nullptr;
    QMenu *m_privatesMenu = nullptr;
    PresenceMenu *m_presenceMenu = nullptr;
    NotificationAreaIcon *m_tray = nullptr;
    // The keys that depend on the selected tab.
    MainWindowKeys *m_keys = nullptr;

    QPointer<Tform_debug> m_debug;
    QPointer<Tform_connex> m_connex;
    // The smiley picker, the text-file sender, the statistics window and the preferences dialog.
    ToolWindows *m_tools = nullptr;
    // The child windows, the tab strip and the selection.
    WindowManager *m_windows = nullptr;
    // Web account services: the session cookies, the browser windows' cookie store, the mail check.
    WebAccountServices *m_web = nullptr;
    // The web page windows (the News page included) and their cookie store.
    std::unique_ptr<WebPageWindows> m_pages;
    // What the room and private windows ask of the program.
    std::unique_ptr<ConversationHost> m_conversations;
    std::unique_ptr<PrivateWindows> m_privates;
    // The room list, user search, protection lists and friends windows and what they ask.
    std::unique_ptr<DirectoryWindows> m_directories;
    UnreadMailWatcher *m_mailWatcher = nullptr;

    std::unique_ptr<NotificationRouter> m_notifications;
    InputSpellCheck *m_spellCheck = nullptr;
    // Saved passwords go to the desktop's keyring (the connection dialog's identities).
    std::unique_ptr<KeychainVault> m_vault;
    QLabel *m_connectionPanel = nullptr;
    std::unique_ptr<ConversationSearch> m_search;
    std::unique_ptr<MentionsCollector> m_mentions;
};
