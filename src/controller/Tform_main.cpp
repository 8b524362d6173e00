/*
 * Builds and runs the main window: the menu bar, the status-bar panels, the tray icon and the tab
 * strip over the multi-document area. It is also the host object that the session, the dispatcher
 * and the child windows call back into. The constructor creates the session first, then the web
 * services, the window manager, the menus and the start-up steps, and only then the notification
 * router and the spell check, which need what came before. The destructor takes them apart in
 * reverse. Most methods forward to WindowManager, the dispatcher, the protection lists or the
 * presence state, and the menus follow those through showPresence and setDisplayItem.
 */
#include "Tform_main.h"

#include "WindowManager.h"

#include "ChatSession.h"
#include "ConnectionNotice.h"
#include "ChatColors.h"
#include "ChatCommands.h"
#include "DataFolder.h"
#include "IFriends.h"
#include "IPrivateWindow.h"
#include "IProtectionLists.h"
#include "IRoomList.h"
#include "IRoomWindow.h"
#include "IUserSearch.h"
#include "QuickNoteDialog.h"
#include "IniFile.h"
#include "MenuState.h"
#include "WindowPlacement.h"
#include "ShortcutRouter.h"
#include "StartupSequence.h"
#include "TCaramail.h"
#include "TMDITab.h"
#include "QtSoundPlayer.h"
#include "TMacros.h"
#include "Tform_amis.h"
#include "Tform_connectes.h"
#include "Tform_infos.h"
#include "Tform_salons.h"
#include "TabIcons.h"
#include "TabRules.h"
#include "Tform_browser.h"
#include "UnreadMailWatcher.h"
#include "WebAccountServices.h"
#include "WebPageWindows.h"
#include "TForm_Stats.h"
#include "Tform_apropos.h"
#include "Tform_config.h"
#include "Tform_connex.h"
#include "Tform_debug.h"
#include "Tform_prive.h"
#include "ConversationFinder.h"
#include "ConversationModel.h"
#include "ConversationPane.h"
#include "FindBar.h"
#include "ConversationSearch.h"
#include "MentionsCollector.h"
#include "RenderLimits.h"
#include "Tform_salon.h"
#include "Tform_smileys.h"
#include "tform_ascii.h"
#include "UiMessages.h"
#include "CheckForUpdate.h"
#include "MakerAddresses.h"
#include "SkinSelector.h"
#include "InputSpellCheck.h"
#include "KeychainVault.h"
#include "NotificationRouter.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QInputDialog>
#include <QScopedValueRollback>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QDesktopServices>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSplashScreen>
#include <QStatusBar>
#include <QScreen>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

// Fixed windows and their display items, in the order of the "Modules" menu.
struct DisplayItem {
    const char16_t *name;
    TChildKind kind;
};

// buildMenus reads this table by the same index as its own display array, so entry i here must
// describe item i there: both must keep the same order and length.
const DisplayItem kDisplayItems[] = {
    {u"SM_A_Debug", TChildKind::Debug},          {u"SM_A_Salons", TChildKind::RoomList},
    {u"SM_A_Connectes", TChildKind::UserSearch}, {u"SM_A_Infos", TChildKind::Infos},
    {u"SM_A_Amis", TChildKind::Friends},         {u"SM_A_Salon", TChildKind::Room},
};

} // namespace

Tform_main::Tform_main(const Options &options, QWidget *parent)
    : QMainWindow(parent)
    , m_folder(options.dataFolder.endsWith(u'/') ? options.dataFolder : options.dataFolder + u'/')
    , m_connectAlias(options.connectAlias)
    , m_configStore(m_folder)
    , m_sounds(m_folder)
    , m_cipher(PasswordCipher::keyFromSettings(m_folder))
    , m_stats(m_folder)
    , m_quickNotes(m_folder)
{
    setObjectName(u"form_main"_s);
    setWindowTitle(u"Orbelia - Brumeval"_s);
    setWindowIcon(TabIcons::applicationIcon());
    QFont f(u"Tahoma"_s);
    f.setPointSize(8);
    setFont(f);

    // Quitting goes through this stored callable, which quitNow calls; by default it ends the
    // event loop with exit code 0.
    m_quit = [] { QCoreApplication::exit(0); };

    // A refused write of any data file is reported with the file's name.
    QPointer<Tform_main> self(this);
    // The handler is installed globally. The QPointer gives a null parent once the window is gone,
    // and the destructor removes the handler.
    IniFile::setErrorHandler([self](const QString &fileName, const QString &message) {
        UiMessages::error(self, u"Impossible d'enregistrer le fichier %1.\n%2"_s.arg(fileName, message));
    });

    // The session first: its handlers of the session component's signals run before the window's.
    m_session = new ChatSession(m_folder, *this, this);
    // The chat component and the dispatcher come from the session and are only cached here; the
    // destructor nulls both after deleting the session.
    m_caramail = m_session->Caramail();
    m_dispatcher = &m_session->dispatcher();
    connect(m_caramail, &TCaramail::OnConnect, this, &Tform_main::CaramailConnect);
    connect(m_caramail, &TCaramail::Connected, this, &Tform_main::CaramailConnected);
    connect(m_caramail, &TCaramail::Disconnected, this, &Tform_main::CaramailDisconnected);
    connect(m_caramail, &TCaramail::OnDebug, this, &Tform_main::CaramailDebug);
    connect(m_caramail, &TCaramail::OnError, this, &Tform_main::CaramailError);
    // The web pages of the account: the chat login hands its cookies over; the browser windows share
    // the cookie store of one profile; the unread-mail check writes to the protection lists window.
    m_web = new WebAccountServices(&m_configStore.config(), m_caramail, this);
    connect(m_caramail, &TCaramail::SessionCookies, m_web, &WebAccountServices::SetChatLoginCookies);
    connect(m_caramail, &TCaramail::JSessionIDChanged, m_web, &WebAccountServices::SetJSessionID);
    // The watcher gets a callable rather than a window, so each check asks the window manager for
    // the protection lists window as it is at that moment.
    m_mailWatcher = new UnreadMailWatcher(&m_configStore.config(), m_caramail, [this] { return protectionLists(); },
                                          this);
    m_soundPlayer = new QtSoundPlayer(this);
    // Occupe1Click asks for the busy reason through this callable. A cancelled dialog and an empty
    // answer both give an empty reason.
    m_askBusyReason = [this] {
        return QInputDialog::getText(this, u"Spécifier la raison"_s, u"Raison (laisser vide si aucune)"_s);
    };
    // Each change of the connection notice updates the red status panel and the connection-lost
    // state of every child window (showConnectionState).
    connect(m_session->connectionNotice(), &ConnectionNotice::changed, this, &Tform_main::showConnectionState);

    // The tab strip above the multi-document area, and the child windows.
    auto *central = new QWidget(this);
    // The manager is reparented to the main window, and the destructor also deletes it explicitly,
    // before the session.
    m_windows = new WindowManager(central, this);
    m_windows->setParent(this);
    m_tab = m_windows->tabStrip();
    m_mdi = m_windows->area();
    m_panelTab = m_windows->panel();
    setCentralWidget(central);
    // The manager asks through this callable whether a login is running, instead of holding the
    // session itself.
    m_windows->setLoginInProgress([this] { return m_session->LoginInProgress(); });
    // A window being closed is first offered to the web page windows; only a window they do not
    // close is released through the manager. The lambda uses m_pages, which is created just below,
    // so the closer can only be used once the constructor has passed that line.
    m_windows->setWindowCloser([this](QWidget *window) {
        if (!m_pages->closePageWindow(window))
            m_windows->ReleaseWindow(window);
    });
    // Page windows read the current pseudo through a callable, so a change of account is picked up
    // without rebuilding them.
    m_pages = std::make_unique<WebPageWindows>(*m_windows, m_web, [this] { return m_caramail->Identity().Pseudo(); });
    // When a session window appears or goes, its display item in the Modules menu is enabled or
    // disabled.
    connect(m_windows, &WindowManager::sessionWindowChanged, this, &Tform_main::setDisplayItem);
    connect(m_windows, &WindowManager::multilinesAllowed, this,
            [this](bool allowed) { m_menu.multilines->setEnabled(allowed); });

    // The menus must exist before startUp. startUp loads skins into the SkinSelector that
    // buildMenus creates, and later steps enable or disable actions by name through m_actions.
    buildMenus();
    buildStatusBar();
    buildTray();
    startUp(options);
    // After the dispatcher's connection to the session: the router reads lines already handled.
    m_notifications = std::make_unique<NotificationRouter>(*this, m_session->protection(), m_caramail,
                                                           *m_dispatcher, m_mailWatcher);
    // Created after startUp, so Config() already holds the loaded configuration.
    m_spellCheck = new InputSpellCheck(m_folder, Config(), *m_windows, *m_caramail, this);
    // A conversation the user goes to (its tab, or the window back in front) takes its notification down.
    const auto shown = [this] { m_notifications->conversationShown(currentConversation()); };
    connect(m_mdi, &QMdiArea::subWindowActivated, m_notifications.get(), shown);
    connect(qApp, &QGuiApplication::focusWindowChanged, m_notifications.get(), shown);

    // The application-wide filter shows eventFilter key events for every widget; the filter itself
    // keeps only those inside this window.
    qApp->installEventFilter(this);
}

Tform_main::~Tform_main()
{
    // Removed first, so no key event reaches the window while it is being taken apart, and the ini
    // error handler no longer refers to it.
    qApp->removeEventFilter(this);
    IniFile::setErrorHandler({});
    // Cutting the strip and the area off from this window and from the manager keeps tab-change
    // and activation handlers from running while the child windows are deleted below.
    m_tab->disconnect(this);
    m_mdi->disconnect(this);
    m_tab->disconnect(m_windows);
    m_mdi->disconnect(m_windows);
    // The chat component's signals stop reaching the window before the session is deleted.
    m_caramail->disconnect(this);
    // The router listens to the area and the focus too, and asks about tabs that are going now.
    m_notifications.reset();
    // The child windows go first, while the menus their departure updates still exist.
    delete takeCentralWidget();
    // Then the window lists and the session, which the windows were still allowed to call.
    delete m_windows;
    m_windows = nullptr;
    delete m_session;
    // Both pointers came from the session and would dangle after its deletion.
    m_caramail = nullptr;
    m_dispatcher = nullptr;
}

void Tform_main::startUp(const Options &options)
{
    // StartupSequence works on the data folder given here; the numbered steps below run in this
    // fixed order.
    const StartupSequence startup(m_folder);
    // 1. The data folder and today's statistics.
    DataFolder::setPath(m_folder);
    m_stats.LoadTodayStats();
    // 2-3. Working lists and default room (QRandomGenerator::global() seeds itself).
    m_dispatcher->setDefaultRoom(u"france"_s);
    // 4. Caption with the version.
    m_version = QCoreApplication::applicationVersion();
    // When the application has no version set, the fixed fallback is used, so the caption and the
    // update check always have a version string.
    if (m_version.isEmpty())
        m_version = u"1.4.2"_s;
    setWindowTitle(u"Orbelia "_s + m_version + u" - Brumeval"_s);
    // 5. A waiting scripts archive is unpacked into the data folder and deleted.
    startup.extractScriptsArchive();
    // 6. Sound list (the program's own sounds are installed on first run) and general sounds.
    startup.installDefaultSounds();
    // Read after installDefaultSounds, so the list already contains the sounds installed on first
    // run.
    m_soundList = startup.soundList();
    m_sounds.load();
    // 7-8. Folders and empty list files.
    startup.createFolders();
    startup.createListFiles();
    // The conversation history: the logs there are indexed in the background, the progress in the
    // status bar.
    {
        // The search window reaches the main window only through these callables. Adding a window
        // puts it in a new tab with the Infos icon and selects that tab; selecting a window looks
        // up its tab.
        ConversationSearch::Host host;
        host.addWindow = [this](QWidget *window) { selectTab(AddWindowTab(window, TabRules::IconInfos)); };
        host.selectWindow = [this](QWidget *window) { selectTab(m_tab->indexOfWidget(window)); };
        // Tells the search window whether the logged line was found and shown in an open private
        // window (ShowLineInPrivate).
        host.showInPrivate = [this](const QString &alias, const QString &line) {
            return ShowLineInPrivate(alias, line);
        };
        // The bar is attached before start, so indexing progress shows from the first step.
        m_search = std::make_unique<ConversationSearch>(m_folder, &m_configStore.config(), std::move(host));
        auto *progress = new QProgressBar(statusBar());
        progress->setObjectName(u"progress_index"_s);
        progress->setFixedWidth(180);
        statusBar()->addPermanentWidget(progress);
        m_search->setProgressBar(progress);
        m_search->start();
        // The mentions collector gets the same add and select behaviour, plus a way to jump to a
        // room message by its identifier.
        MentionsCollector::Host mentionsHost;
        mentionsHost.addWindow = [this](QWidget *window) {
            selectTab(AddWindowTab(window, TabRules::IconInfos));
        };
        mentionsHost.selectWindow = [this](QWidget *window) { selectTab(m_tab->indexOfWidget(window)); };
        mentionsHost.openRoomAt = [this](const QString &room, qint64 id) { OpenRoomAt(room, id); };
        m_mentions = std::make_unique<MentionsCollector>(m_folder, std::move(mentionsHost));
    }
    // 9-11. Skins.
    m_skins->load();
    // 12. Splash.
    QSplashScreen *splash = nullptr;
    // processEvents lets the splash paint before the slower steps below hold up the event loop.
    if (options.showSplash) {
        splash = new QSplashScreen(Tform_apropos::splashPicture(m_version));
        splash->show();
        QCoreApplication::processEvents();
    }
    // 13. The smiley picker, hidden until a smiley button shows it.
    m_smileys = new Tform_smileys(this);
    m_smileys->setInsertTarget([this](const QString &text) { return InsertIntoInput(text); });
    // 14. Macros, presence mode and configuration.
    m_session->macros().LoadMacros();
    // The configuration is loaded after the macros. The steps after this one read it: the update
    // check takes Config().Hosts, and placeWindow reads the config file.
    m_configStore.LoadConfig();
    // 15. Splash closed, strip sized.
    if (splash) {
        splash->close();
        // The splash was created without a parent, so it is deleted here by hand.
        delete splash;
    }
    ResizeTabStrip();
    // 16. The update check (the connection start waits for its end).
    StartUpdateCheck();
    // 16. Maximised (the normal size is what a window manager restores to).
    placeWindow(options.maximise);
}

QAction *Tform_main::addItem(QMenu *menu, const QString &name, const QString &caption,
                             const QKeySequence &shortcut)
{
    auto *action = menu->addAction(caption);
    action->setObjectName(name);
    // An empty sequence leaves the action without a shortcut.
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    // Every item is registered by object name, so MenuState's name lists and setDisplayItem can
    // reach it later.
    m_actions.insert(name, action);
    return action;
}

void Tform_main::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(u"MainMenu1"_s);

    QMenu *modules = bar->addMenu(u"&Modules"_s);
    modules->setObjectName(u"Modules1"_s);
    // One action serves for both connect and disconnect. SM_ConnexionClick decides by its caption,
    // which CaramailConnected, CaramailDisconnected, CaramailError and the dialog's caption reset
    // switch.
    m_menu.connection = addItem(modules, u"SM_Connexion"_s, u"&Connexion"_s, QKeySequence(u"Ctrl+K"_s));
    connect(m_menu.connection, &QAction::triggered, this, &Tform_main::SM_ConnexionClick);
    const std::pair<const char16_t *, const char16_t *> display[] = {
        {u"SM_A_Debug", u"Afficher le &debug"},
        {u"SM_A_Salons", u"Afficher la &liste des salons"},
        {u"SM_A_Connectes", u"Afficher la liste des co&nnectés"},
        {u"SM_A_Infos", u"Afficher les &infos"},
        {u"SM_A_Amis", u"Afficher les &ami(e)s"},
        {u"SM_A_Salon", u"Afficher le &salon courant"},
    };
    // Parallel to display. An empty string leaves that item without a shortcut; here that is the
    // friends item.
    const QString keys[] = {u"Ctrl+D"_s, u"Ctrl+L"_s, u"Ctrl+N"_s, u"Ctrl+I"_s, QString(), u"Ctrl+S"_s};
    for (size_t i = 0; i < std::size(display); ++i) {
        const QString name = QString::fromUtf16(display[i].first);
        QString caption = QString::fromUtf16(display[i].second);
        // The friends item shows Ctrl+I too, but the key belongs to the protection lists item.
        if (name == u"SM_A_Amis"_s)
            caption += u"\tCtrl+I"_s;
        QAction *item =
            addItem(modules, name, caption, keys[i].isEmpty() ? QKeySequence() : QKeySequence(keys[i]));
        // kDisplayItems is read by the same index i, so it must list the kinds in the order of
        // display.
        const TChildKind kind = kDisplayItems[i].kind;
        // kind is captured by value, so each item focuses its own fixed window.
        connect(item, &QAction::triggered, this, [this, kind] { focusFixed(kind); });
    }
    addItem(modules, u"SM_A_Prives"_s, u"Afficher la liste des &privés"_s, QKeySequence(u"Ctrl+P"_s));
    modules->addSeparator();
    connect(addItem(modules, u"SM_A_Quitter"_s, u"&Quitter Orbelia"_s), &QAction::triggered, this,
            &Tform_main::SM_A_QuitterClick);

    QMenu *outils = bar->addMenu(u"&Outils"_s);
    outils->setObjectName(u"Outils1"_s);
    connect(addItem(outils, u"Rechercherdanslesconversations1"_s, u"&Rechercher dans les conversations"_s,
                    QKeySequence(u"Ctrl+Shift+F"_s)),
            &QAction::triggered, this, &Tform_main::Rechercherdanslesconversations1Click);
    connect(addItem(outils, u"Mentions1"_s, u"M&entions"_s, QKeySequence(u"Ctrl+Shift+M"_s)),
            &QAction::triggered, this, &Tform_main::Mentions1Click);
    connect(addItem(outils, u"Configuration1"_s, u"&Configuration ..."_s), &QAction::triggered, this,
            &Tform_main::Configuration1Click);
    connect(addItem(outils, u"lchargerlesskins1"_s, u"&Télécharger les skins"_s), &QAction::triggered, this,
            &Tform_main::DownloadSkins);
    connect(addItem(outils, u"Accedezvotreboitemail1"_s, u"&Accedez à votre boite mail"_s), &QAction::triggered,
            this, [this] {
                // Tab 1, the News window, and its mailbox button.
                if (auto *news = qobject_cast<Tform_browser *>(m_windows->SessionWindow(TChildKind::News))) {
                    focusFixed(TChildKind::News);
                    news->FlatButton1->click();
                }
            });
    connect(addItem(outils, u"Effacerlescookies1"_s, u"&Effacer les cookies"_s), &QAction::triggered, this,
            &Tform_main::ClearWebCookies);
    m_menu.multilines = addItem(outils, u"AfficherMultilines1"_s, u"Afficher &Multilines"_s);
    connect(m_menu.multilines, &QAction::triggered, this, &Tform_main::AfficherMultilines1Click);
    connect(addItem(outils, u"AfficherStats1"_s, u"Afficher &Stats"_s), &QAction::triggered, this,
            &Tform_main::AfficherStats1Click);

    QMenu *prives = bar->addMenu(u"&Privés"_s);
    prives->setObjectName(u"Privs1"_s);
    // Exclusive group: checking one presence mode unchecks the others.
    auto *presence = new QActionGroup(this);
    presence->setExclusive(true);
    const std::tuple<const char16_t *, const char16_t *, const char16_t *> modes[] = {
        {u"FonctionnementNormal1", u"Fonctionnement &Normal", u"Ctrl+F"},
        {u"Pasdenouveaupriv1", u"Pas de nouveau &privé", u"Ctrl+T"},
        {u"Occupe1", u"&Occupé(e) ...", u"Ctrl+O"},
        {u"Repondeur1", u"&Répondeur", u"Ctrl+R"},
    };
    for (size_t i = 0; i < std::size(modes); ++i) {
        const auto &[name, caption, key] = modes[i];
        QAction *item = addItem(prives, QString::fromUtf16(name), QString::fromUtf16(caption),
                                QKeySequence(QString::fromUtf16(key)));
        item->setCheckable(true);
        item->setActionGroup(presence);
        // The order of modes fixes which handler each index is connected to below.
        m_menu.presence[i] = item;
    }
    // Normal mode starts checked until the presence state reports otherwise.
    m_menu.presence[0]->setChecked(true);
    QMenu *filtre = prives->addMenu(u"Filtrer les privés"_s);
    filtre->setObjectName(u"Filtrerlesprivs1"_s);
    m_menu.noMen = addItem(filtre, u"PasdePVdeshommes1"_s, u"Pas de PV des Hommes"_s);
    m_menu.noWomen = addItem(filtre, u"PasdePVdesfemmes1"_s, u"Pas de PV des Femmes"_s);
    m_menu.noUnknown = addItem(filtre, u"PasdePVdesinconnus1"_s, u"Pas de PV des Inconnus"_s);
    // The three filters are independent check marks outside the exclusive group.
    for (QAction *item : {m_menu.noMen, m_menu.noWomen, m_menu.noUnknown})
        item->setCheckable(true);
    // The user's choices go to the presence state; the check marks follow the state (showPresence),
    // so a mode the program enters by itself never runs a handler of the menu.
    connect(m_menu.presence[0], &QAction::triggered, this, &Tform_main::FonctionnementNormal1Click);
    connect(m_menu.presence[1], &QAction::triggered, this, &Tform_main::Pasdenouveaupriv1Click);
    connect(m_menu.presence[2], &QAction::triggered, this, &Tform_main::Occupe1Click);
    connect(m_menu.presence[3], &QAction::triggered, this, &Tform_main::Repondeur1Click);
    connect(m_menu.noMen, &QAction::triggered, this, &Tform_main::PasdePVdeshommes1Click);
    connect(m_menu.noWomen, &QAction::triggered, this, &Tform_main::PasdePVdesfemmes1Click);
    connect(m_menu.noUnknown, &QAction::triggered, this, &Tform_main::PasdePVdesinconnus1Click);
    connect(addItem(prives, u"Configurationdurpondeur1"_s, u"&Configuration du répondeur ..."_s),
            &QAction::triggered, this, &Tform_main::Configurationdurpondeur1Click);
    // Every change of mode or filters, whether from the user or from the program, redraws the
    // check marks.
    connect(&m_dispatcher->presence(), &PresenceModes::changed, this, &Tform_main::showPresence);

    QMenu *fenetres = bar->addMenu(u"Fenêtres"_s);
    fenetres->setObjectName(u"Fenetres1"_s);
    connect(addItem(fenetres, u"Cascade1"_s, u"&Cascade"_s), &QAction::triggered, this,
            &Tform_main::Cascade1Click);
    connect(addItem(fenetres, u"Mosaquehorizontale1"_s, u"&Mosaïque"_s), &QAction::triggered, this,
            &Tform_main::Mosaquehorizontale1Click);
    connect(addItem(fenetres, u"ouspleincran1"_s, u"Tout &plein écran"_s), &QAction::triggered, this,
            &Tform_main::ouspleincran1Click);
    connect(addItem(fenetres, u"Toutrduire1"_s, u"Tout &réduire"_s), &QAction::triggered, this,
            &Tform_main::Toutrduire1Click);
    connect(addItem(fenetres, u"outRstaurer1"_s, u"Tout Rest&aurer"_s), &QAction::triggered, this,
            &Tform_main::outRstaurer1Click);
    fenetres->addSeparator();
    connect(addItem(fenetres, u"Systray1"_s, u"&Systray"_s, QKeySequence(u"Ctrl+Z"_s)), &QAction::triggered,
            this, &Tform_main::Systray1Click);
    connect(addItem(fenetres, u"FermertouslesPV1"_s, u"&Fermer tous les PV"_s), &QAction::triggered, this,
            &Tform_main::FermertouslesPV1Click);

    QMenu *skins = bar->addMenu(u"Skins"_s);
    skins->setObjectName(u"Skins1"_s);
    // Skin errors are written to the debug console as errors.
    m_skins = new SkinSelector(skins, m_folder, this,
                               [this](const QString &text) { CaramailDebug(text, QelDError); });

    QMenu *scripts = bar->addMenu(u"Scripts"_s);
    scripts->setObjectName(u"Scripts1"_s);
    // Stored so that CaramailDisconnected can disable it.
    m_menu.scriptDesigner = addItem(scripts, u"Concepteurdescripts1"_s, u"&Concepteur de scripts"_s);

    QMenu *aide = bar->addMenu(u"Aide"_s);
    aide->setObjectName(u"Aide1"_s);
    connect(addItem(aide, u"APropos1"_s, u"&A Propos ..."_s), &QAction::triggered, this,
            &Tform_main::APropos1Click);

    // Items named by MenuState start disabled; a name with no action in m_actions is skipped.
    for (const QString &name : MenuState::disabledAtStart()) {
        if (QAction *item = m_actions.value(name))
            item->setEnabled(false);
    }
}

void Tform_main::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(u"StatusBar"_s);
    // Seven panels, addressed by position through setStatusPanel. Index 6, the room panel, has
    // width 0.
    const std::pair<const char16_t *, int> panels[] = {
        {u"Alias : ", 150}, {u"Age :", 55},   {u"Sexe : ", 50}, {u"Ville :", 110},
        {u"Status :", 150}, {u"Cache :", 60}, {u"Salon :", 0},
    };
    for (const auto &[text, width] : panels) {
        auto *label = new QLabel(QString::fromUtf16(text), bar);
        // The panels show the alias, the city and the room as typed or sent: plain text.
        label->setTextFormat(Qt::PlainText);
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        // A zero width means no fixed width and a stretch factor of 1, so the room panel takes the
        // rest of the bar.
        if (width > 0)
            label->setFixedWidth(width);
        bar->addWidget(label, width > 0 ? 0 : 1);
        // m_panels keeps the order of the table, which setStatusPanel's indexes rely on.
        m_panels.append(label);
    }
}

void Tform_main::buildTray()
{
    m_tray = new QSystemTrayIcon(this);
    m_tray->setObjectName(u"bsTrayIcon1"_s);
    // value(0) gives a null icon instead of failing when there are no frames.
    m_tray->setIcon(TabIcons::trayFrames().value(0));
    m_tray->setToolTip(u"Orbelia"_s);
    // Any activation reason, a click or a double-click, restores the window.
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason) { RestoreFromTray(); });
    m_trayTimer = new QTimer(this);
    // While the timer runs, the next frame is shown every 200 ms; AttentionSignal starts the timer
    // and RestoreFromTray stops it.
    m_trayTimer->setInterval(200);
    connect(m_trayTimer, &QTimer::timeout, this, [this] {
        const QList<QIcon> frames = TabIcons::trayFrames();
        // The frame index wraps over the frame count; e.g. with 4 frames and starting from 0, it
        // shows 1, 2, 3, 0, 1 …
        m_trayFrame = (m_trayFrame + 1) % static_cast<int>(frames.size());
        m_tray->setIcon(frames.value(m_trayFrame));
    });
}

// --- Child windows -------------------------------------------------------------------------------

int Tform_main::AddWindowTab(QWidget *window, int icon)
{
    return m_windows->AddWindowTab(window, icon);
}

void Tform_main::ReleaseWindow(QWidget *window)
{
    m_windows->ReleaseWindow(window);
}

void Tform_main::SetSessionWindow(TChildKind kind, QWidget *window, int icon)
{
    m_windows->SetSessionWindow(kind, window, icon);
}

QWidget *Tform_main::SessionWindow(TChildKind kind) const
{
    return m_windows->SessionWindow(kind);
}

int Tform_main::AddPrivateWindow(QWidget *window)
{
    return m_windows->AddPrivateWindow(window);
}

int Tform_main::AddBrowserWindow(QWidget *window, int icon)
{
    return m_windows->AddBrowserWindow(window, icon);
}

void Tform_main::setDisplayItem(TChildKind kind, bool enabled)
{
    // MenuState maps the kind to a Modules item name; a kind with no action in m_actions is
    // ignored.
    const QString name = MenuState::displayItemFor(kind);
    if (QAction *item = m_actions.value(name))
        item->setEnabled(enabled);
}

void Tform_main::OpenDebugConsole()
{
    // Only one console exists at a time; calling again while it is open does nothing.
    if (m_debug)
        return;
    m_debug = new Tform_debug;
    connect(m_debug, &Tform_debug::SendLineRequested, this, &Tform_main::SendLine);
    // Its chat input is enabled only when the chat component is in the chat state and connected.
    m_debug->setChatEnabled(m_caramail->State() == QelSChat && m_caramail->IsConnected());
    AddWindowTab(m_debug, TabRules::IconDebug);
    // The sub-window exists only once AddWindowTab has placed the console in the area.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(m_debug->parentWidget())) {
        // Its Close entry is greyed: the console stays for the whole session.
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint);
        if (QMenu *menu = sub->systemMenu()) {
            for (QAction *a : menu->actions()) {
                // An entry is matched by its shortcut or by a caption containing "Close", so it is
                // found whichever the menu provides.
                if (a->shortcut() == QKeySequence::Close ||
                    a->text().contains(u"Close"_s, Qt::CaseInsensitive))
                    a->setEnabled(false);
            }
        }
        sub->resize(600, 360);
        sub->show();
    }
    setDisplayItem(TChildKind::Debug, true);
    // When the console is deleted, its Modules item is disabled again.
    connect(m_debug, &QObject::destroyed, this, [this] { setDisplayItem(TChildKind::Debug, false); });
}

void Tform_main::OpenConnexDialog()
{
    // Only one dialog at a time; the connect item also stays disabled while it exists.
    if (m_connex)
        return;
    m_connex = new Tform_connex(m_folder, m_cipher, m_caramail, &m_configStore.config());
    m_connex->setWebServices(m_web);
    // The vault is created the first time a dialog needs it and is kept for later dialogs.
    if (!m_vault)
        m_vault = std::make_unique<KeychainVault>();
    m_connex->setPasswordVault(m_vault.get());
    connect(m_connex, &Tform_connex::PreferencesRequested, this, &Tform_main::OpenPreferences);
    connect(m_connex, &Tform_connex::ConnectStarting, this, [this] {
        // A new login: the web credentials and pages of the previous account go.
        m_web->ForgetCredentials();
        CloseBrowserWindows();
        selectTab(0);
    });
    connect(m_connex, &Tform_connex::MailboxRequested, this, [this] {
        CloseBrowserWindows();
        OpenMailbox();
    });
    connect(m_connex, &Tform_connex::ConnexionCaptionReset, this,
            [this] { m_menu.connection->setText(u"&Connexion"_s); });
    connect(m_connex, &Tform_connex::ReleaseRequested, this, [this] {
        // The dialog is released when the user connects: the default room and the information message must be settled.
        WaitForUpdateCheck();
        // m_connex is cleared before the release, so anything that runs during the release, and
        // any later OpenConnexDialog, finds no dialog.
        Tform_connex *dialog = m_connex;
        m_connex = nullptr;
        ReleaseWindow(dialog);
    });
    // While the dialog exists the connect item is disabled.
    m_menu.connection->setEnabled(false);
    // The connect item is enabled again however the dialog goes, whether released or closed.
    connect(m_connex, &QObject::destroyed, this,
            [this] { m_menu.connection->setEnabled(true); });
    AddWindowTab(m_connex, TabRules::IconConnex);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(m_connex->parentWidget())) {
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                            Qt::WindowSystemMenuHint);
        // The size is at least 540 by 380, larger if the size hint asks for more, and fixed so the
        // user cannot resize it.
        sub->setFixedSize(sub->sizeHint().expandedTo(QSize(540, 380)));
        // Centred on the main window's client area.
        const QRect area = m_mdi->viewport()->rect();
        // Clamped at 0, so a dialog larger than the area sits at the top-left corner instead of
        // off screen; e.g. an area 1000 wide and a dialog 540 wide give x = 230.
        sub->move(std::max(0, (area.width() - sub->width()) / 2),
                  std::max(0, (area.height() - sub->height()) / 2));
        sub->show();
    }
}

bool Tform_main::ConnectWithIdentity(const QString &alias)
{
    OpenConnexDialog();
    // OpenConnexDialog does nothing if a dialog is already open, so that dialog is used. A missing
    // dialog or an unknown alias is written to the console and refused.
    if (!m_connex || !m_connex->selectIdentity(alias)) {
        CaramailDebug(u"Identité inconnue : %1 (aucune section de ce nom dans ID.qel)"_s.arg(alias),
                      QelDError);
        return false;
    }
    // Then the same two buttons the user would press, in order: use the identity, then connect.
    m_connex->btn_useidClick();
    m_connex->btn_connexClick();
    return true;
}

void Tform_main::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // FormShow runs on the first show only; later shows, such as coming back from the tray, skip
    // it.
    if (!m_firstShowDone) {
        m_firstShowDone = true;
        FormShow();
    }
}

void Tform_main::FormShow()
{
    // If the window is shown while already connected, neither the console nor the dialog opens.
    if (m_caramail->IsConnected())
        return;
    OpenDebugConsole();
    OpenConnexDialog();
    if (!m_connectAlias.isEmpty()) {
        const QString alias = m_connectAlias;
        // The alias is cleared, so only one automatic connection takes place.
        m_connectAlias.clear();
        // Once the window has settled, as if the user had pressed the connect button.
        QTimer::singleShot(0, this, [this, alias] { ConnectWithIdentity(alias); });
    }
}

void Tform_main::focusFixed(TChildKind kind)
{
    // The debug console is not one of the manager's session windows, so it is looked up through
    // m_debug. A kind with no window does nothing.
    QWidget *window = kind == TChildKind::Debug ? m_debug.data() : m_windows->SessionWindow(kind);
    if (window)
        selectTab(m_tab->indexOfWidget(window));
}

void Tform_main::selectTab(int index)
{
    m_windows->selectTab(index);
}

void Tform_main::arrangeWindows(const std::function<void(QMdiSubWindow *)> &arrange)
{
    m_windows->arrangeWindows(arrange);
}

void Tform_main::maximiseChildren()
{
    m_windows->maximiseChildren();
}

// --- Tab strip -----------------------------------------------------------------------------------

void Tform_main::ResizeTabStrip()
{
    m_windows->ResizeTabStrip();
}

void Tform_main::MDITabChange(int index)
{
    m_windows->MDITabChange(index);
}

void Tform_main::MDITabMouseUp(Qt::MouseButton button, int index)
{
    m_windows->MDITabMouseUp(button, index);
}

void Tform_main::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    ResizeTabStrip();
}

// --- Keys ----------------------------------------------------------------------------------------

bool Tform_main::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+F in a room or private window opens its find bar: there it wins over the menu's
    // "Fonctionnement Normal", which keeps the key everywhere else.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this && key->matches(QKeySequence::Find)) {
            const int index = m_tab->currentIndex();
            ConversationPane *pane = paneOfTab(index);
            QWidget *window = m_tab->window(index);
            // The key counts only when the focus is inside the current tab's window and that tab
            // has a conversation pane, i.e. a room or private window.
            if (pane && (widget == window || window->isAncestorOf(widget))) {
                // Accepting ShortcutOverride makes Qt deliver the key as a key press instead of
                // firing the menu shortcut. The find bar opens only on the key press, so it opens
                // once.
                event->accept();
                if (event->type() == QEvent::KeyPress)
                    pane->findBar()->open();
                return true;
            }
        }
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // Keys for other top-level windows, such as dialogs or the smiley picker, are left to them.
    if (!widget || widget->window() != this)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const int index = m_tab->currentIndex();
    QWidget *window = m_tab->window(index);
    // ShortcutRouter decides from the key, the modifiers, the tab index and the window's kind;
    // this filter only carries out the decision.
    const ShortcutRouter::Decision d =
        ShortcutRouter::route(key->key(), key->modifiers(), index, WindowManager::kindOf(window));
    switch (d.action) {
    case ShortcutRouter::Action::None:
        return false;
    case ShortcutRouter::Action::Quit:
        SM_A_QuitterClick();
        return true;
    case ShortcutRouter::Action::Phrase:
        // A phrase key appends the configured text F[phraseIndex] to the current window's input.
        // Without a child window the key is still consumed.
        if (auto *child = dynamic_cast<IChildWindow *>(window))
            child->appendToInput(Config().F[static_cast<size_t>(d.phraseIndex)]);
        return true;
    case ShortcutRouter::Action::Swallow:
        return true;
    }
    return false;
}

// --- Menu commands -------------------------------------------------------------------------------

void Tform_main::SM_ConnexionClick()
{
    // Any forced room is dropped, whether the click connects or disconnects.
    m_dispatcher->forceRoom({});
    QAction *item = m_menu.connection;
    // Any caption other than "&Connexion" means connected. The click then disconnects, closes the
    // session windows and reopens the console they closed.
    if (item->text() != u"&Connexion"_s) {
        m_session->disconnectByUser();
        CloseSessionWindows();
        OpenDebugConsole();
        return;
    }
    OpenConnexDialog();
}

void Tform_main::SM_A_QuitterClick()
{
    // Unlike closing by the frame, the menu leaves the session before closing the windows and
    // quitting.
    m_session->leave();
    CloseSessionWindows();
    quitNow();
}

void Tform_main::placeWindow(bool maximise)
{
    // Falls back to the primary screen and then to an empty rectangle before asking
    // WindowPlacement for the starting geometry.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const std::optional<WindowPlacement::Saved> saved = WindowPlacement::load(m_configStore.fileName());
    setGeometry(WindowPlacement::initialGeometry(available, saved));
    if (maximise || (saved && saved->maximised))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void Tform_main::saveWindowPlacement()
{
    // While the window is maximised or minimised, its normal geometry is saved, so the next start
    // gets a usable size along with the maximised flag.
    const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    if (!WindowPlacement::save(m_configStore.fileName(), {normal, isMaximized()}))
        CaramailDebug(u"Impossible d'enregistrer la place de la fenêtre dans %1"_s.arg(m_configStore.fileName()),
                      QelDWarning);
}

void Tform_main::quitNow()
{
    // The placement is saved before the quit callable runs, on both the menu and the frame-close
    // paths.
    saveWindowPlacement();
    if (m_quit)
        m_quit();
}

void Tform_main::CloseSessionWindows()
{
    // The unread-mail check stops first, so it no longer writes into windows that are about to go.
    m_mailWatcher->Stop();
    if (m_debug) {
        // m_debug is cleared before the release, so a later OpenDebugConsole makes a new console.
        Tform_debug *debug = m_debug;
        m_debug = nullptr;
        ReleaseWindow(debug);
    }
    m_windows->releaseSessionWindows();
}

void Tform_main::Skins1Click(int index)
{
    m_skins->choose(index);
}

void Tform_main::DownloadSkins()
{
    // The archive address comes from the maker addresses loaded for the configured hosts.
    m_skins->download(MakerAddresses::load(m_folder, Config().Hosts).skinsArchive);
}

void Tform_main::StartUpdateCheck()
{
    // Only one check is made; a second call while the object exists is ignored.
    if (m_updateCheck)
        return;
    m_updateCheck = new CheckForUpdate(this);
    m_updateCheck->setObjectName(u"ThreadUpdate"_s);
    const MakerAddresses addresses = MakerAddresses::load(m_folder, Config().Hosts);
    m_updateCheck->setAddresses(addresses.updateAddresses);
    m_updateCheck->setCounterAddress(addresses.downloadCounter);
    m_updateCheck->setCurrentVersion(m_version);
    // Seeded with the dispatcher's current default room and information message. The check hands
    // them back, possibly changed, when it finishes.
    m_updateCheck->startFrom(m_dispatcher->defaultRoom(), m_dispatcher->infoMessage());
    connect(m_updateCheck, &CheckForUpdate::OnDebug, this,
            [this](const QString &text) { CaramailDebug(text, QelDError); });
    connect(m_updateCheck, &CheckForUpdate::finished, this, &Tform_main::UpdateCheckFinished);
    m_updateCheck->start();
}

void Tform_main::WaitForUpdateCheck()
{
    // Blocks the caller until the check ends, or for at most its deadline plus one second; a
    // finished check causes no wait.
    if (m_updateCheck && m_updateCheck->isRunning())
        m_updateCheck->waitForFinished(CheckForUpdate::DefaultDeadlineMs + 1000);
}

void Tform_main::UpdateCheckFinished()
{
    // The room and the message are taken whatever the check found, before any update offer is
    // considered.
    m_dispatcher->setDefaultRoom(m_updateCheck->defaultRoom());
    m_dispatcher->setInfoMessage(m_updateCheck->infoMessage());
    if (!m_updateCheck->updateAvailable())
        return;
    // Offered once the connection start (which may be waiting for the check) has gone on. The program
    // is updated by the system's package manager: the page is shown, nothing is downloaded or run.
    QTimer::singleShot(0, this, [this] {
        const UpdateInfo::Offer offer = m_updateCheck->offer();
        const QString text = u"Une nouvelle version d'Orbelia est disponible : %1 (vous utilisez la version %2)."_s
                                 .arg(offer.version, m_version);
        // Without a download link, the new version is only reported.
        if (offer.link.isEmpty()) {
            UiMessages::information(this, text);
            return;
        }
        if (UiMessages::question(this, text + u"\nVoulez-vous ouvrir la page de téléchargement ?"_s)) {
            QDesktopServices::openUrl(QUrl(offer.link));
            // Reported as done only when the user agreed and the page was opened.
            m_updateCheck->auAutoUpgrader1FileDone(offer.fileName);
        }
    });
}

void Tform_main::Cascade1Click()
{
    // ProgramChange suspends the manager's tab-change handling while the area rearranges its
    // windows.
    const WindowManager::ProgramChange guard(*m_windows);
    m_mdi->cascadeSubWindows();
}

void Tform_main::Mosaquehorizontale1Click()
{
    const WindowManager::ProgramChange guard(*m_windows);
    m_mdi->tileSubWindows();
}

void Tform_main::ouspleincran1Click()
{
    maximiseChildren();
}

void Tform_main::Toutrduire1Click()
{
    // Out of the maximised mode first: the area would maximise again each window it activates
    // while the others are minimised.
    arrangeWindows([](QMdiSubWindow *sub) {
        if (sub->isMaximized())
            sub->showNormal();
    });
    arrangeWindows([](QMdiSubWindow *sub) {
        if (!sub->isMinimized())
            sub->showMinimized();
    });
}

void Tform_main::outRstaurer1Click()
{
    arrangeWindows([](QMdiSubWindow *sub) {
        // Minimised and maximised windows both return to their normal size.
        if (sub->isMinimized() || sub->isMaximized())
            sub->showNormal();
    });
}

void Tform_main::Systray1Click()
{
    // Remembered so that RestoreFromTray brings the window back maximised or normal, as it was.
    m_wasMaximised = isMaximized();
    // Without a notification area a hidden window could not be brought back: it is minimised.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        showMinimized();
        return;
    }
    m_tray->show();
    hide();
}

void Tform_main::RestoreFromTray()
{
    // The animation stops and the resting frame comes back before the icon is hidden, so the next
    // trip to the tray starts from frame 0.
    m_trayTimer->stop();
    m_trayFrame = 0;
    m_tray->setIcon(TabIcons::trayFrames().value(0));
    m_tray->hide();
    if (m_wasMaximised)
        showMaximized();
    else
        showNormal();
    raise();
    activateWindow();
}

void Tform_main::AttentionSignal()
{
    // While hidden to the tray, the tray icon animates; otherwise the platform's own attention
    // request is used.
    if (isHidden() && m_tray->isVisible()) {
        if (!m_trayTimer->isActive())
            m_trayTimer->start();
    } else {
        QApplication::alert(this);
    }
}

void Tform_main::FermertouslesPV1Click()
{
    m_windows->closePrivateWindows();
}

void Tform_main::APropos1Click()
{
    Tform_apropos about(m_version, this);
    about.exec();
}

void Tform_main::closeEvent(QCloseEvent *event)
{
    // Closing by the frame ends the program at once, without disconnecting.
    event->accept();
    quitNow();
}

// --- Session -------------------------------------------------------------------------------------

void Tform_main::SendLine(const QString &text)
{
    m_dispatcher->SendLine(text);
}

int Tform_main::JoinRoom(const QString &room, const QString &kind)
{
    return m_dispatcher->JoinRoom(room, kind);
}

int Tform_main::PrivateWindowNumber(const QString &ident, const QString &alias)
{
    return m_dispatcher->FindPrivateWindow(ident, alias);
}

void Tform_main::RequestPrivateWith(const QString &ident, const QString &pseudo)
{
    m_dispatcher->RequestPrivateWith(ident, pseudo);
}

void Tform_main::OpenSessionWindows()
{
    // 1. No tab change handling and no drawing while the windows come.
    std::optional<WindowManager::ProgramChange> quiet(std::in_place, *m_windows);
    setUpdatesEnabled(false);
    // 2. The fixed windows, once per session (a reconnection finds them in place).
    if (!m_windows->SessionWindow(TChildKind::News)) {
        // Tabs 1 to 5, in this order.
        SetSessionWindow(TChildKind::News, m_pages->newBrowserWindow(true), TabRules::IconNews);
        SetSessionWindow(TChildKind::RoomList, new Tform_salons(this, &m_quickNotes), TabRules::IconRoomList);
        SetSessionWindow(TChildKind::UserSearch,
                         new Tform_connectes(this, m_session, this, &m_session->protection(), &m_quickNotes),
                         TabRules::IconUserSearch);
        SetSessionWindow(TChildKind::Infos, new Tform_infos(this, &m_session->protection(), &m_quickNotes),
                         TabRules::IconInfos);
        SetSessionWindow(TChildKind::Friends, new Tform_amis(this, m_session, this, &m_session->protection()),
                         TabRules::IconFriends);
        // The news window cannot be closed from its frame.
        if (QMdiSubWindow *news = qobject_cast<QMdiSubWindow *>(m_windows->SessionWindow(TChildKind::News)->parentWidget()))
            news->setWindowFlags(news->windowFlags() & ~Qt::WindowCloseButtonHint);
        auto *room = new Tform_salon(this, m_session, this, &m_session->protection());
        // Room lines are highlighted when the mentions matcher finds a word in them; nothing is
        // highlighted while no collector exists.
        room->setHighlight([this](const QString &text) { return m_mentions && m_mentions->matcher().matches(text); });
        SetSessionWindow(TChildKind::Room, room, TabRules::IconRoom);
    }
    // 3. Drawing and tab changes back.
    setUpdatesEnabled(true);
    quiet.reset();
    // 4. Each window loads what it keeps.
    if (IRoomList *list = roomList())
        list->LoadFavourites();
    if (IUserSearch *search = userSearch())
        search->RestoreCriteria();
    if (IProtectionLists *protection = protectionLists())
        protection->LoadLists();
    if (IFriends *f = friends())
        f->LoadNotifyList();
    // 5. The maker's news page; the unread-mail check starts with the session.
    if (auto *news = qobject_cast<Tform_browser *>(m_windows->SessionWindow(TChildKind::News)))
        news->Navigate(m_web->NewsUrl());
    m_mailWatcher->Start();
    // After a connection or a reconnection, the room window ends up selected.
    if (QWidget *room = m_windows->SessionWindow(TChildKind::Room))
        focusFixed(WindowManager::kindOf(room));
}

// --- Windows as the dispatcher sees them ----------------------------------------------------------

IRoomWindow *Tform_main::roomWindow()
{
    return m_windows->roomWindow();
}

IRoomList *Tform_main::roomList()
{
    return m_windows->roomList();
}

IUserSearch *Tform_main::userSearch()
{
    return m_windows->userSearch();
}

IFriends *Tform_main::friends()
{
    return m_windows->friends();
}

IProtectionLists *Tform_main::protectionLists()
{
    return m_windows->protectionLists();
}

int Tform_main::privateWindowCount() const
{
    return m_windows->privateWindowCount();
}

IPrivateWindow *Tform_main::privateWindow(int index)
{
    return m_windows->privateWindow(index);
}

void Tform_main::setRoomTabCaption(const QString &caption)
{
    QWidget *room = m_windows->SessionWindow(TChildKind::Room);
    if (!room)
        return;
    const int index = m_tab->indexOfWidget(room);
    // The caption is set only when the room has a tab; the strip is redrawn either way.
    if (index >= 0)
        m_tab->setTabCaption(index, caption);
    m_tab->update();
}

void Tform_main::showRoomWindow()
{
    // Shown means in front: its tab is selected (a minimised window comes back).
    if (QWidget *room = m_windows->SessionWindow(TChildKind::Room)) {
        if (QWidget *sub = room->parentWidget())
            sub->show();
        room->show();
        focusFixed(TChildKind::Room);
    }
}

void Tform_main::ScreenPrivate(const QString &ident, const QString &alias, bool userOpened, const QString &text,
                               bool echo, const QString &ville, const QString &sexe, const QString &age)
{
    // A conversation that already has its window (the same person with a new identifier) shows
    // the line there.
    const int existing = m_dispatcher->FindPrivateWindow(ident, alias);
    // With an existing window and some text, the line goes to that window. With an existing window
    // and no text, the condition below stops, so no second window is opened.
    if (existing >= 0 && !text.isEmpty()) {
        if (IPrivateWindow *window = privateWindow(existing))
            window->ShowPrivateLine(text, echo);
        return;
    }
    // The echo of a line the user wrote is a conversation the user opened: no filter answers it.
    if (existing >= 0 || !m_session->screening().Screen(ident, alias, userOpened || echo, text, sexe, m_dispatcher->presence().filters()))
        return;
    // An empty text is a conversation the user opened.
    const bool byUser = userOpened || text.isEmpty();
    // Counted as sent when the user opened the conversation, as received otherwise.
    CountStatistic(byUser ? u"NbrPvEnvoye"_s : u"NbrPvRecu"_s);
    const TPrivatePeer peer = TPrivatePeer::make(ident, alias, age, sexe, ville, privateWindowCount());
    auto *window = new Tform_prive(this, m_session, this, &m_session->protection(), peer, byUser);
    // When logging is on, the session-start line is written before any message; a failed write
    // only reaches the debug console.
    if (Config().EnregistreLog) {
        PrivateConversation &c = window->conversation();
        if (!PrivateConversation::AppendLogLine(c.logPath(), c.sessionStartedLine()))
            DebugText(u"Impossible d'écrire le journal "_s + c.logPath());
    }
    // Only a conversation the user opened takes the focus from the current tab: another one comes
    // in behind, and the window of the selected tab stays the active one.
    const int current = m_tab->currentIndex();
    {
        // Tab changes are not handled while the window is added, so the addition does not count as
        // the user choosing it.
        const WindowManager::ProgramChange quiet(*m_windows);
        AddPrivateWindow(window);
        if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
            // The conversation closes through its own buttons ("Terminer", the cross, "Ignorer ...").
            sub->setWindowFlags(sub->windowFlags() & ~Qt::WindowCloseButtonHint);
            // Activated by the user (the program's own selections set what activation means).
            connect(sub, &QMdiSubWindow::windowStateChanged, window,
                    [this, window](Qt::WindowStates before, Qt::WindowStates now) {
                        // FormActivate runs only for an activation that the manager's own
                        // selection did not cause and that goes from inactive to active.
                        if (!m_windows->isSelecting() && (now & Qt::WindowActive) && !(before & Qt::WindowActive))
                            window->FormActivate();
                    });
            sub->show();
        }
        if (!byUser) {
            // Reactivates the window of the tab that was selected before, which adding the new
            // window may have pushed back.
            if (QMdiSubWindow *selected = m_tab->subWindow(current))
                m_mdi->setActiveSubWindow(selected);
        }
    }
    // With no selected tab (current < 0), even an incoming conversation is selected.
    if (byUser || current < 0)
        selectTab(m_tab->indexOfWidget(window));
    else
        window->conversationLeft(); // it came in behind: what it shows is not seen yet
    // The line is shown after the selection is settled, so an incoming window has already been
    // marked unseen by conversationLeft.
    if (!text.isEmpty())
        window->ShowPrivateLine(text, echo);
    m_tab->update();
}

void Tform_main::setStatusPanel(int index, const QString &text)
{
    // An out-of-range index gives null from value() and is ignored.
    if (QLabel *panel = m_panels.value(index))
        panel->setText(text);
}

void Tform_main::IdentityShown(const QString &alias)
{
    m_tray->setToolTip(alias);
    for (const QString &name : MenuState::sessionItems())
        m_actions.value(name)->setEnabled(true);
}

void Tform_main::showPresence()
{
    const PresenceModes &presence = m_dispatcher->presence();
    // setChecked does not emit triggered, so none of the menu's click handlers runs. The exclusive
    // group unchecks the other modes.
    m_menu.presenceItem(presence.mode())->setChecked(true);
    m_menu.noMen->setChecked(presence.filters().men);
    m_menu.noWomen->setChecked(presence.filters().women);
    m_menu.noUnknown->setChecked(presence.filters().unknown);
}

void Tform_main::FonctionnementNormal1Click()
{
    m_dispatcher->presence().enter(PresenceModes::Mode::Normal);
}

void Tform_main::Pasdenouveaupriv1Click()
{
    // The identifiers of the private windows already open are handed to the presence state along
    // with the new mode.
    QStringList idents;
    for (int i = 0; i < privateWindowCount(); ++i) {
        if (IPrivateWindow *window = privateWindow(i))
            idents.append(window->ident());
    }
    m_dispatcher->presence().enter(PresenceModes::Mode::NoNewPrivates, PresenceModes::Origin::User, {}, idents);
}

void Tform_main::Occupe1Click()
{
    PresenceModes &presence = m_dispatcher->presence();
    // Busy already: the reason is not asked again.
    if (presence.isBusy())
        return;
    // Without a prompt callable the reason is empty.
    const QString reason = m_askBusyReason ? m_askBusyReason() : QString();
    presence.enter(PresenceModes::Mode::Busy, PresenceModes::Origin::User, reason);
}

void Tform_main::Repondeur1Click()
{
    m_dispatcher->presence().enter(PresenceModes::Mode::AnsweringMachine);
}

void Tform_main::Configurationdurpondeur1Click()
{
    OpenPreferences(4);
}

void Tform_main::PasdePVdeshommes1Click()
{
    m_dispatcher->presence().toggleMen();
}

void Tform_main::PasdePVdesfemmes1Click()
{
    m_dispatcher->presence().toggleWomen();
}

void Tform_main::PasdePVdesinconnus1Click()
{
    m_dispatcher->presence().toggleUnknown();
}

void Tform_main::showConnectionState(bool restoring)
{
    // The panel is made on first use, as a permanent status-bar widget in bold dark red.
    if (!m_connectionPanel) {
        m_connectionPanel = new QLabel(statusBar());
        m_connectionPanel->setObjectName(u"ConnectionPanel"_s);
        m_connectionPanel->setStyleSheet(u"QLabel { color: #b00000; font-weight: bold; }"_s);
        statusBar()->addPermanentWidget(m_connectionPanel);
    }
    m_connectionPanel->setText(m_session->connectionNotice()->text());
    // Visible only while the connection is being restored.
    m_connectionPanel->setVisible(restoring);
    // The room panel (index 6) says offline while restoring; this method does not reset it when
    // restoring ends.
    if (restoring)
        setStatusPanel(6, u"Salon : hors ligne"_s);
    // Every MDI child that is a child window gets the same state and notice text.
    for (QMdiSubWindow *sub : m_mdi->subWindowList()) {
        if (auto *child = dynamic_cast<IChildWindow *>(sub->widget()))
            child->setConnectionLost(restoring, m_session->connectionNotice()->text());
    }
}

void Tform_main::ShowAccessRefused()
{
    // Told once the handler of the line is over: the box's own event loop must not run inside it.
    QTimer::singleShot(0, this,
                       [this] { UiMessages::error(this, u"L'administrateur Caramail vous a refusé l'accès!"_s); });
}

void Tform_main::PlayGeneralSound(const QString &key)
{
    // Only these two keys play a sound; any other key is ignored.
    if (key == u"Deconnexion"_s)
        PlaySoundFile(m_sounds.Deconnexion());
    else if (key == u"Notify"_s)
        PlaySoundFile(m_sounds.Notify());
}

QString Tform_main::currentTime() const
{
    return QTime::currentTime().toString(u"hh:mm:ss"_s);
}

// --- The room window's host ---------------------------------------------------------------------

QString Tform_main::ownAlias() const
{
    return m_caramail->Identity().Alias();
}

QString Tform_main::ownIdent() const
{
    return m_caramail->Identity().ChatID();
}

bool Tform_main::IsIgnored(const QString &alias) const
{
    return m_session->protection().IsIgnored(alias);
}

bool Tform_main::IsBanned(const QString &alias) const
{
    return m_session->protection().IsBanned(alias);
}

void Tform_main::Ignore(const QString &alias)
{
    m_session->protection().Ignore(alias);
}

void Tform_main::Unignore(const QString &alias)
{
    m_session->protection().Unignore(alias);
}

void Tform_main::ToggleIgnore(const QString &alias)
{
    m_session->protection().ToggleIgnore(alias);
}

void Tform_main::ToggleBan(const QString &alias)
{
    m_session->protection().ToggleBan(alias);
}

void Tform_main::AddBan(const QString &alias)
{
    m_session->protection().AddBan(alias);
}

void Tform_main::AddToNotify(const QString &alias)
{
    m_session->protection().AddToNotify(alias);
}

QStringList Tform_main::IgnoreList() const
{
    return m_session->protection().IgnoreList();
}

Tform_prive *Tform_main::LastActivePrivate() const
{
    return qobject_cast<Tform_prive *>(m_windows->lastActivePrivate());
}

QString Tform_main::ExpandMacro(const QString &name) const
{
    return m_session->macros().ExpandMacro(name);
}

QString Tform_main::ownSexCode() const
{
    switch (m_caramail->Identity().Sexe()) {
    case 0:
        return u"1"_s;
    case 1:
        return u"0"_s;
    default:
        return u"-1"_s;
    }
}

QString Tform_main::ownAge() const
{
    return m_caramail->Identity().Age();
}

QString Tform_main::ownCity() const
{
    return m_caramail->Identity().Ville();
}

int Tform_main::presenceMode() const
{
    return int(m_dispatcher->presence().mode());
}

bool Tform_main::IsFriend(const QString &alias) const
{
    // friends() is not const, hence the cast. Without a friends window, nobody counts as a friend.
    IFriends *f = const_cast<Tform_main *>(this)->friends();
    return f && f->IsFriend(alias);
}

void Tform_main::PrivateWindowActivated(QWidget *window)
{
    m_windows->privateWindowActivated(window);
}

void Tform_main::ClosePrivateWindow(QWidget *window)
{
    m_windows->ClosePrivateWindow(window);
}

void Tform_main::DebugText(const QString &text)
{
    CaramailDebug(text, QelDWarning);
}

void Tform_main::PrivateLineLogged(const QString &alias, const QString &logPath)
{
    if (m_search)
        m_search->privateLineLogged(alias, logPath);
}

void Tform_main::RoomMessageShown(const QString &room, const QString &alias, const QString &text,
                                  qint64 messageId)
{
    if (m_search)
        m_search->roomMessageShown(room, alias, text);
    // The collector gets the text without its first four characters, the style digits that plain()
    // in the private placeholder also drops, passed through RenderLimits::shownText.
    if (m_mentions)
        m_mentions->roomMessageShown(room, alias, RenderLimits::shownText(QStringView(text).mid(4)),
                                     messageId, ownAlias());
}

ConversationPane *Tform_main::paneOfTab(int index) const
{
    QWidget *window = m_tab->window(index);
    // Only room and private windows have a conversation pane; every other tab gives null.
    if (auto *room = qobject_cast<Tform_salon *>(window))
        return room->conversationPane();
    if (auto *pv = qobject_cast<Tform_prive *>(window))
        return pv->conversationPane();
    return nullptr;
}

void Tform_main::Mentions1Click()
{
    if (m_mentions) {
        m_mentions->reloadWords();
        m_mentions->openWindow();
    }
}

void Tform_main::OpenRoomAt(const QString &room, qint64 messageId)
{
    auto *window = qobject_cast<Tform_salon *>(m_windows->SessionWindow(TChildKind::Room));
    if (!window)
        return;
    selectTab(m_tab->indexOfWidget(window));
    // The line is shown while the room is the one the window holds (entering another empties it).
    if (window->roomName() == room)
        window->rich_salon->showMessage(messageId);
}

void Tform_main::Rechercherdanslesconversations1Click()
{
    if (m_search)
        m_search->openSearchWindow();
}

bool Tform_main::ShowLineInPrivate(const QString &alias, const QString &line)
{
    Tform_prive *window = nullptr;
    // The loop keeps going to the end, so the last private window whose alias matches, ignoring
    // case, is the one used.
    for (const QPointer<QWidget> &slot : m_windows->privateWindows()) {
        auto *candidate = qobject_cast<Tform_prive *>(slot.data());
        if (candidate && candidate->alias().compare(alias, Qt::CaseInsensitive) == 0)
            window = candidate;
    }
    if (!window)
        return false;
    // A logged line reads "[HH:MM:SS] nick> text"; the window shows it with or without its time.
    QString body = line;
    // E.g. "[12:30:05] nick> hi" becomes "nick> hi". A line that starts with a bracket but has no
    // "] " after it is searched for as it stands.
    if (body.startsWith(u'[')) {
        const qsizetype close = body.indexOf(u"] "_s);
        if (close > 0)
            body = body.mid(close + 2);
    }
    ConversationModel *model = window->rich_prive->model();
    // Searches the messages loaded so far for the body.
    std::optional<qint64> found = ConversationFinder::findLastMessage(*model, body);
    // Older lines of the log come back a page at a time until the line is found or the log ends.
    for (int pages = 0; !found && model->hasOlder() && pages < 50; ++pages) {
        model->loadOlder(PrivateConversation::LogLinesAtOpening);
        found = ConversationFinder::findLastMessage(*model, body);
    }
    if (!found)
        return false;
    selectTab(m_tab->indexOfWidget(window));
    const TChatMessage message = model->message(*found);
    const qsizetype at = message.plainText().indexOf(body);
    // The match's character offsets are turned into positions in the message. to is one past the
    // last character, so the highlight length is to − from; e.g. a 5-character body at offset 10
    // spans positionOf(10) to positionOf(14) + 1.
    const int from = ConversationFinder::positionOf(message, at);
    const int to = ConversationFinder::positionOf(message, at + body.size() - 1) + 1;
    window->rich_prive->showMessage(*found, from, to - from);
    return true;
}

bool Tform_main::FindPrivateWindow(const QString &ident, const QString &pseudo)
{
    const int number = m_dispatcher->FindPrivateWindow(ident, pseudo);
    // value() gives a null pointer for a negative or too large number, so an unknown conversation
    // returns false.
    QWidget *window = m_windows->privateWindows().value(number).data();
    if (!window)
        return false;
    selectTab(m_tab->indexOfWidget(window));
    return true;
}

void Tform_main::OpenPrivateByMe(const QString &ident, const QString &pseudo, const QString &ville,
                                 const QString &sexe, const QString &age)
{
    // Empty text with userOpened set: ScreenPrivate opens the window selected and shows no line.
    ScreenPrivate(ident, pseudo, true, QString(), false, ville, sexe, age);
}

void Tform_main::JoinRoomAndShow(const QString &room)
{
    JoinRoom(room, u"0"_s);
    showRoomWindow();
}

// --- The friends window's host -------------------------------------------------------------------

bool Tform_main::isSessionTabSelected(TChildKind kind) const
{
    QWidget *window = m_windows->SessionWindow(kind);
    return window && m_tab->currentIndex() == m_tab->indexOfWidget(window);
}

bool Tform_main::isChatConnected() const
{
    return m_caramail->State() == QelSChat;
}

bool Tform_main::isSearchPending() const
{
    const auto *search = qobject_cast<const Tform_connectes *>(m_windows->SessionWindow(TChildKind::UserSearch));
    // False when there is no user search window.
    return search && search->searchPending();
}

bool Tform_main::isUserSearchTabSelected() const
{
    return isSessionTabSelected(TChildKind::UserSearch);
}

bool Tform_main::isFriendsTabSelected() const
{
    return isSessionTabSelected(TChildKind::Friends);
}

void Tform_main::markFriendsTab()
{
    if (auto *child = dynamic_cast<IChildWindow *>(m_windows->SessionWindow(TChildKind::Friends))) {
        // Marks activity on the friends tab and redraws the strip so the mark shows.
        child->setActivityFlag(true);
        repaintTabs();
    }
}

void Tform_main::LogLine(const QString &text, int style, bool attention)
{
    // Lines go to the protection lists window; without that window they are dropped.
    if (IProtectionLists *log = protectionLists())
        log->LogLine(text, style, attention);
}

void Tform_main::PartnerLeft(const QString &ident, const QString &pseudo)
{
    // Nothing is shown unless a private window is found for the person.
    if (IPrivateWindow *window = privateWindow(m_dispatcher->FindPrivateWindow(ident, pseudo)))
        window->ShowFriendGoneNotice();
}

// --- The user search window's host ---------------------------------------------------------------

void Tform_main::EditQuickNote(const QString &alias)
{
    QuickNoteDialog::EditQuickNote(this, m_quickNotes, alias);
}

void Tform_main::DeleteQuickNote(const QString &alias)
{
    if (!m_quickNotes.DeleteQuickNote(alias))
        UiMessages::error(this, m_quickNotes.lastError());
}

bool Tform_main::notifyPollPreparing() const
{
    const auto *friends = qobject_cast<const Tform_amis *>(m_windows->SessionWindow(TChildKind::Friends));
    return friends && friends->notifyPollState() == 1;
}

// --- The protection lists window's host ----------------------------------------------------------

void Tform_main::PlayNotifySound()
{
    PlayGeneralSound(u"Notify"_s);
}

bool Tform_main::isInfosTabSelected() const
{
    return isSessionTabSelected(TChildKind::Infos);
}

TRenderOptions Tform_main::renderOptions() const
{
    return TRenderOptions::fromConfig(Config());
}

// --- The room list window's host -----------------------------------------------------------------

void Tform_main::WriteLn(const QString &line)
{
    m_caramail->WriteLn(line);
}

QString Tform_main::forcedRoom() const
{
    return m_dispatcher->forcedRoom();
}

void Tform_main::setForcedRoom(const QString &room)
{
    m_dispatcher->forceRoom(room);
}

QString Tform_main::defaultRoom() const
{
    return m_dispatcher->defaultRoom();
}

// --- The notification router's host --------------------------------------------------------------

bool Tform_main::mainWindowActive() const
{
    return isActiveWindow();
}

QString Tform_main::currentConversation() const
{
    // The selected tab is where the user is only while the window is in front: someone who went to
    // another program reads neither the room nor a private conversation, and a mention or a line
    // there is news.
    if (!mainWindowActive())
        return {};
    return selectedConversation();
}

QString Tform_main::selectedConversation() const
{
    QWidget *window = m_tab->window(m_tab->currentIndex());
    const auto *child = dynamic_cast<const IChildWindow *>(window);
    if (!child)
        return {};
    // Only a private tab (keyed by its alias) or the room tab (keyed by the room name) counts as a
    // conversation; every other tab gives an empty key.
    switch (child->childKind()) {
    case TChildKind::Private:
        if (const auto *conversation = dynamic_cast<const IPrivateWindow *>(window))
            return NotificationPolicy::privateKey(conversation->alias());
        return {};
    case TChildKind::Room:
        return NotificationPolicy::roomKey(roomName());
    default:
        return {};
    }
}

TNotifySwitches Tform_main::switches() const
{
    return TNotifySwitches::fromConfig(Config());
}

QWidget *Tform_main::privateWindowWith(const QString &alias) const
{
    for (int i = 0; i < m_windows->privateWindowCount(); ++i) {
        IPrivateWindow *window = m_windows->privateWindow(i);
        // Unlike ShowLineInPrivate, the alias must match exactly, case included, and the first
        // match wins.
        if (window && window->alias() == alias)
            return dynamic_cast<QWidget *>(window);
    }
    return nullptr;
}

bool Tform_main::hasPrivateWindow(const QString &alias) const
{
    return privateWindowWith(alias) != nullptr;
}

QString Tform_main::roomName() const
{
    IRoomWindow *room = m_windows->roomWindow();
    return room ? room->roomName() : QString();
}

QWidget *Tform_main::windowOf(const QString &conversation) const
{
    // Each prefix is obtained by building a key with an empty name; the rest of a private key
    // after its prefix is taken as the alias.
    const auto after = [&conversation](const QString &prefix) { return conversation.mid(prefix.size()); };
    const QString privatePrefix = NotificationPolicy::privateKey({});
    // The private prefix is tested before the room and friend prefixes.
    if (conversation.startsWith(privatePrefix))
        return privateWindowWith(after(privatePrefix));
    if (conversation.startsWith(NotificationPolicy::roomKey({})))
        return m_windows->SessionWindow(TChildKind::Room);
    if (conversation.startsWith(NotificationPolicy::friendKey({})))
        return m_windows->SessionWindow(TChildKind::Friends);
    // The unread-mail check writes its line in the protection lists window.
    if (conversation == NotificationPolicy::mailKey())
        return m_windows->SessionWindow(TChildKind::Infos);
    return nullptr;
}

void Tform_main::bringForward(const QString &conversation)
{
    // The main window first (back from the notification area, or from the task bar), then the tab:
    // the tab's selection gives the conversation's window the focus.
    if (isHidden() && m_tray && m_tray->isVisible()) {
        RestoreFromTray();
    } else {
        // Only the minimised flag is removed, so a window that was maximised comes back maximised.
        if (isMinimized())
            setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        show();
        raise();
        activateWindow();
    }
    m_windows->selectWindow(windowOf(conversation));
}

void Tform_main::CloseBrowserWindows()
{
    m_pages->closeAll();
}

void Tform_main::OpenMailbox()
{
    m_pages->OpenMailbox();
}

void Tform_main::OpenBuddyPage(const QString &pseudo)
{
    m_pages->OpenBuddyPage(pseudo);
}

void Tform_main::OpenMailCompose(const QString &pseudo)
{
    m_pages->OpenMailCompose(pseudo);
}

void Tform_main::OpenProfilePage(const QString &pseudo)
{
    m_pages->OpenProfilePage(pseudo);
}

void Tform_main::ClearWebCookies()
{
    m_web->ClearWebCookies();
}

void Tform_main::PlaySoundFile(const QString &fileName)
{
    // Only a file directly in the sounds folder plays (a name from a settings file cannot reach
    // elsewhere); a missing file plays nothing.
    if (!m_soundPlayer || fileName.isEmpty() || fileName.contains(u'/') || fileName.contains(u'\\'))
        return;
    const QString path = m_sounds.soundPath(fileName);
    if (!path.isEmpty())
        m_soundPlayer->play(path);
}

void Tform_main::ReturnFromAutoBusy()
{
    m_dispatcher->ReturnFromAutoBusy();
}

bool Tform_main::isRoomTabSelected() const
{
    QWidget *room = m_windows->SessionWindow(TChildKind::Room);
    return room && m_tab->currentIndex() == m_tab->indexOfWidget(room);
}

bool Tform_main::isApplicationActive() const
{
    return QApplication::applicationState() == Qt::ApplicationActive;
}

void Tform_main::repaintTabs()
{
    m_tab->update();
}

void Tform_main::AddFavouriteRoom(const QString &room)
{
    if (auto *list = qobject_cast<Tform_salons *>(m_windows->SessionWindow(TChildKind::RoomList)))
        list->AddFavourite(room);
}

void Tform_main::CaramailConnect()
{
    if (m_debug)
        m_debug->setChatEnabled(false);
}

void Tform_main::CaramailConnected()
{
    m_menu.connection->setText(u"Dé&connexion"_s);
    // The Privés menu is found by its object name, Privs1, set in buildMenus, and is enabled on
    // every connection.
    menuBar()->findChild<QMenu *>(u"Privs1"_s)->setEnabled(true);
    // With the console open in the chat state, the console's input and the session items are
    // enabled. Otherwise, in the chat state, the friends window shows the identity's status
    // instead.
    if (m_debug && m_caramail->State() == QelSChat) {
        m_debug->setChatEnabled(true);
        for (const QString &name : MenuState::sessionItems())
            m_actions.value(name)->setEnabled(true);
    } else if (IFriends *f = friends(); f && m_caramail->State() == QelSChat) {
        f->ShowStatus(m_caramail->Identity().Status());
    }
}

void Tform_main::CaramailDisconnected()
{
    // The friends poll stops before the menus change.
    if (IFriends *f = friends())
        f->StopPollTimer();
    m_menu.connection->setText(u"&Connexion"_s);
    menuBar()->findChild<QMenu *>(u"Privs1"_s)->setEnabled(false);
    // The session items and the script designer are disabled only when the console is open.
    if (m_debug) {
        m_debug->setChatEnabled(false);
        for (const QString &name : MenuState::sessionItems())
            m_actions.value(name)->setEnabled(false);
        m_menu.scriptDesigner->setEnabled(false);
    }
}

void Tform_main::CaramailDebug(const QString &text, TQelDebug kind)
{
    // Messages are dropped while no console is open.
    if (m_debug)
        m_debug->AddLine(text, static_cast<int>(kind));
}

void Tform_main::CaramailError(TQelError erreur, TQelState state)
{
    Q_UNUSED(state);
    // The connect item goes back to its connect caption, so the next click opens the dialog
    // instead of disconnecting.
    m_menu.connection->setText(u"&Connexion"_s);
    CaramailDebug(TCaramail::ErrorText(erreur), QelDError);
}

// --- Smiley picker and text-file sender ------------------------------------------------------------

bool Tform_main::InsertIntoInput(const QString &text)
{
    // The room's input wins while the room tab is selected. Otherwise the last active private
    // window takes the text. False tells the caller that no input took it.
    if (isRoomTabSelected()) {
        if (auto *room = dynamic_cast<IChildWindow *>(m_windows->SessionWindow(TChildKind::Room))) {
            room->appendToInput(text);
            return true;
        }
    }
    if (Tform_prive *window = LastActivePrivate()) {
        window->appendToInput(text);
        return true;
    }
    return false;
}

void Tform_main::ShowSmileyPicker()
{
    m_smileys->show();
    m_smileys->raise();
    m_smileys->activateWindow();
}

void Tform_main::AfficherMultilines1Click()
{
    // Built once. The target is read anew from the manager's current send target at each call, so
    // it follows the selected window.
    if (!m_ascii) {
        tform_ascii::Host host;
        host.currentTarget = [this] {
            return TextFileSender::Target{m_windows->currentSend().Name, m_windows->currentSend().Type, m_windows->currentSend().ID};
        };
        host.sendLine = [this](const QString &line) { SendLine(line); };
        // Reports whether the chat component is in the chat state.
        host.chatUp = [this] { return m_caramail->State() == QelSChat; };
        m_ascii = new tform_ascii(std::move(host), this);
    }
    m_ascii->show();
    m_ascii->raise();
    m_ascii->activateWindow();
}

// --- Statistics and preferences -------------------------------------------------------------------

TForm_Stats *Tform_main::StatsWindow() const
{
    return m_statsWindow;
}

Tform_config *Tform_main::ConfigDialog() const
{
    return m_configDialog;
}

void Tform_main::CountStatistic(const QString &name)
{
    m_stats.Count(name);
}

void Tform_main::CountRoomLine(int words)
{
    m_stats.CountRoomLine(words);
}

void Tform_main::CountPrivateLine(int words)
{
    m_stats.CountPrivateLine(words);
}

void Tform_main::AfficherStats1Click()
{
    // Created on first use with the main window as parent, then reused.
    if (!m_statsWindow)
        m_statsWindow = new TForm_Stats(m_folder, this);
    m_statsWindow->show();
    m_statsWindow->raise();
    m_statsWindow->activateWindow();
}

void Tform_main::Configuration1Click()
{
    OpenPreferences(0);
}

void Tform_main::OpenPreferences(int page)
{
    // One dialog at a time: asking again while it is open only shows the page asked for.
    if (m_configDialog) {
        m_configDialog->ShowPage(page);
        return;
    }
    Tform_config::Context context;
    context.store = &m_configStore;
    context.sounds = &m_sounds;
    context.macros = &m_session->macros();
    context.soundList = m_soundList;
    context.colourOf = [](const QString &name) { return ColorFromName(name); };
    context.playSound = [this](const QString &fileName) { PlaySoundFile(fileName); };
    // A QPointer, so a dialog deleted while exec runs leaves a null pointer and not a dangling
    // one; deleting null does nothing.
    QPointer<Tform_config> dialog = new Tform_config(context, this);
    m_configDialog = dialog;
    // Each save makes the spell check re-read its settings.
    connect(dialog, &Tform_config::saved, m_spellCheck, &InputSpellCheck::followConfig);
    // Highlight words saved there count from the next room line; the open conversations hold the
    // number of messages saved there at once.
    connect(dialog, &Tform_config::saved, this, [this] {
        if (m_mentions)
            m_mentions->reloadWords();
        // Every tab with a conversation pane takes the new MaxLignesVue at once.
        for (int i = 0; i < m_tab->count(); ++i) {
            if (ConversationPane *pane = paneOfTab(i))
                pane->setMessagesShown(Config().MaxLignesVue);
        }
    });
    dialog->adjustSize();
    // Centred over the main window's frame.
    dialog->move(frameGeometry().center() - dialog->rect().center());
    dialog->ShowPage(page);
    // exec is modal: the function returns only when the dialog closes, and the dialog is deleted
    // right after.
    dialog->exec();
    delete dialog.data();
}
