#pragma once

#include "ChildWindow.h"
#include "ConnectionNotice.h"
#include "ChatSession.h"
#include "CommandDispatcher.h"
#include "ConfigStore.h"
#include "IDispatcherHost.h"
#include "IFriendsHost.h"
#include "IInfosHost.h"
#include "INotificationHost.h"
#include "IRoomListHost.h"
#include "IPersonActions.h"
#include "IUserSearchHost.h"
#include "IRoomHost.h"
#include "MainMenuActions.h"
#include "ISoundPlayer.h"
#include "PasswordCipher.h"
#include "PresenceModes.h"
#include "PrivateScreening.h"
#include "ProtectionState.h"
#include "QelTypes.h"
#include "QuickNotes.h"
#include "SoundChoices.h"
#include "SkinSelector.h"
#include "StatisticsStore.h"
#include "TcurrentSend.h"
#include "Tform_connex.h"
#include "Tform_debug.h"
#include "WindowManager.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QProgressDialog>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QSplashScreen;
class QSystemTrayIcon;
class QTimer;
class CaramailSessionPort;
class TCaramail;
class Tform_smileys;
class tform_ascii;
class TMDITab;
class Tform_browser;
class UnreadMailWatcher;
class WebAccountServices;
class WebEngineCookieStore;
class WebPageWindows;
class CheckForUpdate;
class TMacros;
class TForm_Stats;
class Tform_config;
class Tform_prive;
class NotificationRouter;
class InputSpellCheck;
class KeychainVault;
class ConversationSearch;
class MentionsCollector;

// The program's only top-level window: menus, status bar, the tab strip of the child windows, the
// session component and every child window. It coordinates; each feature's logic lives in its own
// class.
class Tform_main : public QMainWindow,
                   public IRoomHost,
                   public IDispatcherHost,
                   public IPersonActions,
                   public IFriendsHost,
                   public IUserSearchHost,
                   public IInfosHost,
                   public IRoomListHost,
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

    // --- Routines shared with the child windows ---------------------------------------------------
    // Adds a tab for a child window (wrapped in a sub-window of the multi-document area) with an icon
    // of the tab strip; returns the index of the selected tab.
    int AddWindowTab(QWidget *window, int icon);
    // Frees a child window and drops its tab.
    void ReleaseWindow(QWidget *window);
    // Registers one of the fixed session windows (room list ... room), adds its tab and enables its
    // display menu item while it exists.
    void SetSessionWindow(TChildKind kind, QWidget *window, int icon);
    QWidget *SessionWindow(TChildKind kind) const;
    // Private and web page windows: slots of the lists (closed windows leave an empty slot).
    int AddPrivateWindow(QWidget *window);
    int AddBrowserWindow(QWidget *window, int icon = -1); // -1: the web page icon
    // A chat line through the send cache (the windows are given the session itself).
    void SendLine(const QString &text);
    void CloseSessionWindows() override;
    void OpenSessionWindows() override;
    // Rooms and private conversations.
    int JoinRoom(const QString &room, const QString &kind) override;
    int PrivateWindowNumber(const QString &ident, const QString &alias);
    CommandDispatcher &Dispatcher() { return *m_dispatcher; }
    void AttentionSignal() override;

    // --- Protections, private conversations and presence -------------------------------------------
    // The session's protections (the windows are given ProtectionState itself).
    bool IsIgnored(const QString &alias) const;
    bool IsBanned(const QString &alias) const;
    void Ignore(const QString &alias);
    void Unignore(const QString &alias);
    void ToggleIgnore(const QString &alias);
    void ToggleBan(const QString &alias);
    void AddBan(const QString &alias);
    void AddToNotify(const QString &alias);
    QStringList IgnoreList() const;
    // The private window activated last (nullptr when none is left).
    Tform_prive *LastActivePrivate() const;
    // The macros of macros.qel (the preferences page adds and deletes them here).
    TMacros &Macros() { return m_session->macros(); }
    QString ExpandMacro(const QString &name) const override;
    // Where sounds are played (tests record them).
    void setSoundPlayer(ISoundPlayer *player) { m_soundPlayer = player; }
    // Asks the busy reason (tests answer instead of the input box).
    void setBusyReasonAsker(std::function<QString()> ask) { m_askBusyReason = std::move(ask); }
    PresenceModes &PresenceHandlers() { return m_dispatcher->presence(); }
    ProtectionState &Protection() { return m_session->protection(); }
    // Menu handlers of the presence modes and filters.
    void FonctionnementNormal1Click();
    void Pasdenouveaupriv1Click();
    void Occupe1Click();
    void Repondeur1Click();
    void Configurationdurpondeur1Click();
    void PasdePVdeshommes1Click();
    void PasdePVdesfemmes1Click();
    void PasdePVdesinconnus1Click();
    void ResizeTabStrip();

    // --- State read by the windows and the tests --------------------------------------------------
    TCaramail *Caramail() const { return m_caramail; }
    TMDITab *MDITab() const { return m_tab; }
    QWidget *PanelTab() const { return m_panelTab; }
    QMdiArea *MdiArea() const { return m_mdi; }
    Tform_debug *DebugWindow() const { return m_debug; }
    Tform_connex *ConnexWindow() const { return m_connex; }
    QAction *action(const QString &name) const { return m_actions.value(name); }
    QMenu *SkinsMenu() const { return m_skins->menu(); }
    QStringList SkinCaptions() const { return m_skins->captions(); }
    int CurrentSkin() const { return m_skins->current(); }
    // The update check started at the end of start-up, and the skins download dialog while it runs.
    CheckForUpdate *UpdateCheck() const { return m_updateCheck; }
    QProgressDialog *SkinsProgressDialog() const { return m_skins->progressDialog(); }
    const TConfig &Config() const { return m_configStore.config(); }
    QStringList SoundList() const { return m_soundList; }
    QString DataFolder() const { return m_folder; }
    QString VersionText() const { return m_version; }
    QLabel *StatusPanel(int index) const { return m_panels.value(index); }
    TcurrentSend CurrentSend() const { return m_windows->currentSend(); }
    bool LoginInProgress() const { return m_session->LoginInProgress(); }
    QSystemTrayIcon *TrayIcon() const { return m_tray; }
    int TabRowCount() const { return m_windows->tabRows(); }
    // Desktop notifications of what arrives while the window is not in front, and the spell check
    // of the input lines.
    NotificationRouter *Notifications() const { return m_notifications.get(); }
    InputSpellCheck *SpellCheck() const { return m_spellCheck; }

    // Replaces what ends the process (tests observe it instead).
    void setQuitHandler(std::function<void()> quit) { m_quit = std::move(quit); }

    // --- Handlers ---------------------------------------------------------------------------------
    void FormShow();
    // Selects a tab as the program's own choice (shortcuts, windows brought forward): the strip and
    // the multi-document area follow, and the tab's selection rules run once.
    void selectTab(int index);
    // The selection of a tab (the strip's signal for the user's click ends here).
    void MDITabChange(int index);
    void MDITabMouseUp(Qt::MouseButton button, int index);
    void SM_ConnexionClick();
    void SM_A_QuitterClick();
    void Skins1Click(int index);
    void DownloadSkins();
    void Cascade1Click();
    void Mosaquehorizontale1Click();
    void ouspleincran1Click();
    void Toutrduire1Click();
    void outRstaurer1Click();
    void Systray1Click();
    void FermertouslesPV1Click();
    void APropos1Click();
    void Configuration1Click();
    void AfficherStats1Click();
    // The daily counters, the statistics window and the preferences dialog (when they exist).
    StatisticsStore &Statistics() { return m_stats; }
    TForm_Stats *StatsWindow() const;
    Tform_config *ConfigDialog() const;
    void RestoreFromTray();

    // Session events.
    void CaramailConnect();
    void CaramailConnected();
    void CaramailDisconnected();
    void CaramailDebug(const QString &text, TQelDebug kind);
    void CaramailError(TQelError erreur, TQelState state);

    // Opens the debug console (tab 0) and the connection dialog (tab 1) when missing.
    void OpenDebugConsole() override;
    void OpenConnexDialog();
    // Connects with a saved identity as the connect button would; false when it does not exist.
    bool ConnectWithIdentity(const QString &alias);

    // --- Timers of the session ---------------------------------------------------------------------
    QTimer *EnvoiCache() const { return m_session->EnvoiCache(); }
    QTimer *Forcer_timer() const { return m_session->Forcer_timer(); }
    QTimer *TimerVerifConnex() const { return m_session->TimerVerifConnex(); }
    QTimer *Timer_Occupe() const { return m_session->Timer_Occupe(); }
    // The chat session without its windows.
    ChatSession &Session() const { return *m_session; }

    // --- IRoomHost ---------------------------------------------------------------------------------
    QString ownAlias() const override;
    QString ownIdent() const override;
    const TConfig &config() const override { return m_configStore.config(); }
    QString dataFolder() const override { return m_folder; }

    // --- IPersonActions ----------------------------------------------------------------------------
    bool FindPrivateWindow(const QString &ident, const QString &pseudo) override;
    void OpenPrivateByMe(const QString &ident, const QString &pseudo, const QString &ville, const QString &sexe,
                         const QString &age) override;
    void RequestPrivateWith(const QString &ident, const QString &pseudo) override;
    void OpenMailCompose(const QString &pseudo) override;
    void OpenProfilePage(const QString &pseudo) override;
    void OpenBuddyPage(const QString &pseudo) override;
    void JoinRoomAndShow(const QString &room) override;

    // --- Web account services ---------------------------------------------------------------------
    // Opens the mailbox in a new web page window (logging in to the web pages when needed).
    void OpenMailbox();
    // Closes every web page window (the News window is a session window and stays).
    void CloseBrowserWindows();
    // "&Effacer les cookies": expires the session cookies of the browser windows.
    void ClearWebCookies();
    WebAccountServices *WebServices() const { return m_web; }
    UnreadMailWatcher *MailWatcher() const { return m_mailWatcher; }
    QList<QPointer<QWidget>> BrowserWindows() const { return m_windows->browserWindows(); }
    void PlaySoundFile(const QString &fileName) override;
    void ReturnFromAutoBusy() override;
    bool isRoomTabSelected() const override;
    bool isApplicationActive() const override;
    void repaintTabs() override;
    void AddFavouriteRoom(const QString &room) override;
    // Statistics of sent lines, and the preferences dialog on a page (switching page when open).
    void CountRoomLine(int words) override;
    void CountPrivateLine(int words) override;
    void OpenPreferences(int page) override;
    // The smiley picker (created hidden at start-up) and the text-file sender (created on first use).
    void ShowSmileyPicker() override;
    void AfficherMultilines1Click();
    Tform_smileys *SmileyPicker() const { return m_smileys; }
    tform_ascii *AsciiWindow() const { return m_ascii; }
    // Adds a text at the end of the input of the room (when its tab is selected) or of the private
    // window activated last; false when there is neither.
    bool InsertIntoInput(const QString &text);
    QString ownSexCode() const override;
    QString ownAge() const override;
    QString ownCity() const override;
    int presenceMode() const override;
    bool IsFriend(const QString &alias) const override;
    QStringList soundList() const override { return m_soundList; }
    const SoundChoices &soundChoices() const override { return m_sounds; }
    void PrivateWindowActivated(QWidget *window) override;
    void ClosePrivateWindow(QWidget *window) override;
    void DebugText(const QString &text) override;
    // The conversation history: logged lines go to the search index, room lines to the room logs.
    void PrivateLineLogged(const QString &alias, const QString &logPath) override;
    void RoomMessageShown(const QString &room, const QString &alias, const QString &text,
                          qint64 messageId) override;
    // "Mentions": the room lines naming the user or a highlight word; one opens the room at its line.
    void Mentions1Click();
    MentionsCollector *Mentions() const { return m_mentions.get(); }
    void OpenRoomAt(const QString &room, qint64 messageId);
    // The conversation pane of a room or private window's tab (nullptr for other windows).
    class ConversationPane *paneOfTab(int index) const;
    // "Rechercher dans les conversations" (Ctrl+Shift+F): the search window as a tab.
    void Rechercherdanslesconversations1Click();
    ConversationSearch *Search() const { return m_search.get(); }
    // Shows a logged line in the open private window of that correspondent; false when none is open
    // or the line is not in its conversation.
    bool ShowLineInPrivate(const QString &alias, const QString &line);

    // --- IDispatcherHost ---------------------------------------------------------------------------
    IRoomWindow *roomWindow() override;
    IRoomList *roomList() override;
    IUserSearch *userSearch() override;
    IFriends *friends() override;
    IProtectionLists *protectionLists() override;
    int privateWindowCount() const override;
    IPrivateWindow *privateWindow(int index) override;
    void setRoomTabCaption(const QString &caption) override;
    void showRoomWindow() override;
    void ScreenPrivate(const QString &ident, const QString &alias, bool userOpened, const QString &text, bool echo,
                       const QString &ville, const QString &sexe, const QString &age) override;
    void setStatusPanel(int index, const QString &text) override;
    void IdentityShown(const QString &alias) override;
    void ShowAccessRefused() override;
    void Debug(const QString &text, TQelDebug kind) override { CaramailDebug(text, kind); }
    void PlayGeneralSound(const QString &key) override;
    void CountStatistic(const QString &name) override;
    QString currentTime() const override;
    // Whether the lost chat connection is being restored (the status bar and the windows follow).
    ConnectionNotice *connectionNotice() const { return m_session->connectionNotice(); }

    // --- IFriendsHost ------------------------------------------------------------------------------
    bool isChatConnected() const override;
    bool isSearchPending() const override;
    bool isUserSearchTabSelected() const override;
    bool isFriendsTabSelected() const override;
    void markFriendsTab() override;
    void LogLine(const QString &text, int style, bool attention) override;
    void PartnerLeft(const QString &ident, const QString &pseudo) override;

    // --- IUserSearchHost ---------------------------------------------------------------------------
    void EditQuickNote(const QString &alias) override;
    void DeleteQuickNote(const QString &alias) override;
    bool notifyPollPreparing() const override;

    // --- IInfosHost --------------------------------------------------------------------------------
    void PlayNotifySound() override;
    bool isInfosTabSelected() const override;
    TRenderOptions renderOptions() const override;

    // --- IRoomListHost -----------------------------------------------------------------------------
    void WriteLn(const QString &line) override;
    QString forcedRoom() const override;
    void setForcedRoom(const QString &room) override;
    QString defaultRoom() const override;

    // --- INotificationHost -------------------------------------------------------------------------
    bool mainWindowActive() const override;
    QString currentConversation() const override;
    TNotifySwitches switches() const override;
    bool hasPrivateWindow(const QString &alias) const override;
    QString roomName() const override;
    void bringForward(const QString &conversation) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startUp(const Options &options);
    void buildMenus();
    void buildStatusBar();
    void buildTray();
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption,
                     const QKeySequence &shortcut = {});
    void focusFixed(TChildKind kind);
    // Arranges every child window without moving the selection.
    void arrangeWindows(const std::function<void(QMdiSubWindow *)> &arrange);
    void maximiseChildren();
    void setDisplayItem(TChildKind kind, bool enabled);
    void quitNow();
    // Whether the tab of one of the fixed session windows is the selected tab.
    bool isSessionTabSelected(TChildKind kind) const;
    // The conversation key of the selected tab, whether the window is active or not; the private
    // window with a correspondent and the window that shows a conversation (nullptr when none now).
    QString selectedConversation() const;
    QWidget *privateWindowWith(const QString &alias) const;
    QWidget *windowOf(const QString &conversation) const;
    void StartUpdateCheck();
    void UpdateCheckFinished();
    // The connection start waits, with a time-out, until the update check is over.
    void WaitForUpdateCheck();

    QString m_folder;
    QString m_version;
    QString m_connectAlias;
    ConfigStore m_configStore;
    SoundChoices m_sounds;
    PasswordCipher m_cipher;
    StatisticsStore m_stats;
    // The quick notes the directories windows show (quicknotes.qel, read at each question).
    QuickNotes m_quickNotes;
    QStringList m_soundList;
    // The skins menu, the skin applied and the skins download.
    SkinSelector *m_skins = nullptr;
    CheckForUpdate *m_updateCheck = nullptr;
    bool m_firstShowDone = false;
    std::function<void()> m_quit;

    ChatSession *m_session = nullptr;
    // The session's component and dispatcher, as the session made them.
    TCaramail *m_caramail = nullptr;
    CommandDispatcher *m_dispatcher = nullptr;
    // What the protection lists and room list windows ask of the main window.
    QWidget *m_panelTab = nullptr;
    TMDITab *m_tab = nullptr;
    QMdiArea *m_mdi = nullptr;
    QList<QLabel *> m_panels;
    QHash<QString, QAction *> m_actions;
    MainMenuActions m_menu;
    // The check marks of "Privés" follow the presence state.
    void showPresence();
    QSystemTrayIcon *m_tray = nullptr;
    QTimer *m_trayTimer = nullptr;
    int m_trayFrame = 0;
    bool m_wasMaximised = true;

    QPointer<Tform_debug> m_debug;
    QPointer<Tform_connex> m_connex;
    QPointer<TForm_Stats> m_statsWindow;
    QPointer<Tform_config> m_configDialog;
    Tform_smileys *m_smileys = nullptr;
    tform_ascii *m_ascii = nullptr;
    // The child windows, the tab strip and the selection.
    WindowManager *m_windows = nullptr;
    // Web account services: the session cookies, the browser windows' cookie store, the mail check.
    WebAccountServices *m_web = nullptr;
    // The web page windows (the News page included) and their cookie store.
    std::unique_ptr<WebPageWindows> m_pages;
    UnreadMailWatcher *m_mailWatcher = nullptr;

    ISoundPlayer *m_soundPlayer = nullptr;
    std::function<QString()> m_askBusyReason;
    std::unique_ptr<NotificationRouter> m_notifications;
    InputSpellCheck *m_spellCheck = nullptr;
    // Saved passwords go to the desktop's keyring (the connection dialog's identities).
    std::unique_ptr<KeychainVault> m_vault;
    // The offline state: what the status bar and the room and private windows show of it.
    void showConnectionState(bool restoring);
    QLabel *m_connectionPanel = nullptr;
    // The size and place it opens at: the user's last ones, inside the screen; kept at quitting.
    void placeWindow(bool maximise);
    std::unique_ptr<ConversationSearch> m_search;
    std::unique_ptr<MentionsCollector> m_mentions;

public:
    void saveWindowPlacement();
};
