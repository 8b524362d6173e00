#include "Tform_main.h"

#include "ConnectionNotice.h"
#include "ConversationHost.h"
#include "ConversationSearch.h"
#include "DataFolder.h"
#include "DirectoryWindows.h"
#include "IFriends.h"
#include "IniFile.h"
#include "InputSpellCheck.h"
#include "KeychainVault.h"
#include "MainWindowKeys.h"
#include "MakerAddresses.h"
#include "MentionsCollector.h"
#include "MenuState.h"
#include "NotificationRouter.h"
#include "PresenceMenu.h"
#include "QtSoundPlayer.h"
#include "SessionWindows.h"
#include "StartupSequence.h"
#include "TCaramail.h"
#include "TMDITab.h"
#include "TabIcons.h"
#include "TMacros.h"
#include "TabRules.h"
#include "ToolWindows.h"
#include "Tform_apropos.h"
#include "Tform_browser.h"
#include "Tform_salon.h"
#include "UiMessages.h"
#include "UnreadMailWatcher.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QInputDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QSplashScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

using namespace Qt::StringLiterals;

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

    m_quit = [] { QCoreApplication::exit(0); };

    // A refused write of any data file is reported with the file's name.
    QPointer<Tform_main> self(this);
    IniFile::setErrorHandler([self](const QString &fileName, const QString &message) {
        UiMessages::error(self, u"Impossible d'enregistrer le fichier %1.\n%2"_s.arg(fileName, message));
    });

    // The session first: its handlers of the session component's signals run before the window's.
    m_session = new ChatSession(m_folder, m_configStore.config(), this);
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
    m_mailWatcher = new UnreadMailWatcher(
        &m_configStore.config(), m_caramail, [this] { return m_windows ? m_windows->protectionLists() : nullptr; },
        this);
    connect(m_session->connectionNotice(), &ConnectionNotice::changed, this, &Tform_main::showConnectionState);

    // The tab strip above the multi-document area, and the child windows.
    auto *central = new QWidget(this);
    m_windows = new WindowManager(central, this);
    m_windows->setParent(this);
    m_tab = m_windows->tabStrip();
    m_mdi = m_windows->area();
    setCentralWidget(central);
    m_windows->setLoginInProgress([this] { return m_session->LoginInProgress(); });
    m_windows->setWindowCloser([this](QWidget *window) {
        if (!m_pages->closePageWindow(window))
            m_windows->ReleaseWindow(window);
    });
    m_pages = std::make_unique<WebPageWindows>(*m_windows, m_web, [this] { return m_caramail->Identity().Pseudo(); });
    connect(m_windows, &WindowManager::sessionWindowChanged, this, &Tform_main::setDisplayItem);
    connect(m_windows, &WindowManager::multilinesAllowed, this,
            [this](bool allowed) { m_multilinesItem->setEnabled(allowed); });

    ConversationHost::Hooks hooks;
    hooks.openPreferences = [this](int page) { OpenPreferences(page); };
    hooks.showSmileyPicker = [this] { ShowSmileyPicker(); };
    hooks.attention = [this] { m_tray->attention(); };
    hooks.debug = [this](const QString &text) { CaramailDebug(text, QelDWarning); };
    m_conversations = std::make_unique<ConversationHost>(*m_windows, *m_session, m_configStore.config(), m_folder,
                                                         m_sounds, m_stats, std::move(hooks));
    m_conversations->setSoundPlayer(new QtSoundPlayer(this));
    m_tools = new ToolWindows(this, *m_windows, *m_session, m_configStore, m_sounds, *m_conversations, m_folder);
    m_privates = std::make_unique<PrivateWindows>(*m_windows, *m_session, *m_pages, *m_conversations, m_stats);
    m_directories = std::make_unique<DirectoryWindows>(*m_windows, *m_session, *m_privates, m_quickNotes,
                                                       m_configStore.config(), m_folder, this);
    m_directories->setDebug([this](const QString &text, TQelDebug kind) { CaramailDebug(text, kind); });
    m_directories->setNotifySound([this] { PlayGeneralSound(u"Notify"_s); });
    m_tray = new NotificationAreaIcon(this);
    followSession();
    buildMenus();
    buildStatusBar();
    startUp(options);
    // The desktop notifications follow what the session publishes.
    m_notifications = std::make_unique<NotificationRouter>(*this, m_session->protection(), m_dispatcher,
                                                           m_mailWatcher);
    m_spellCheck = new InputSpellCheck(m_folder, Config(), *m_windows, *m_session, this);
    m_tools->setSpellCheck(m_spellCheck);
    // A conversation the user goes to (its tab, or the window back in front) takes its notification down.
    const auto shown = [this] { m_notifications->conversationShown(currentConversation()); };
    connect(m_mdi, &QMdiArea::subWindowActivated, m_notifications.get(), shown);
    connect(qApp, &QGuiApplication::focusWindowChanged, m_notifications.get(), shown);

    m_keys = new MainWindowKeys(this, *m_windows, m_configStore.config(), [this] { SM_A_QuitterClick(); });
}

Tform_main::~Tform_main()
{
    delete m_keys;
    IniFile::setErrorHandler({});
    m_tab->disconnect(this);
    m_mdi->disconnect(this);
    m_tab->disconnect(m_windows);
    m_mdi->disconnect(m_windows);
    m_caramail->disconnect(this);
    // The router listens to the area and the focus too, and asks about tabs that are going now.
    m_notifications.reset();
    // The child windows go first, while the menus their departure updates still exist.
    delete takeCentralWidget();
    // Then the window lists and the session, which the windows were still allowed to call.
    delete m_windows;
    m_windows = nullptr;
    delete m_session;
    m_caramail = nullptr;
    m_dispatcher = nullptr;
}

void Tform_main::startUp(const Options &options)
{
    const StartupSequence startup(m_folder);
    // 1. The data folder and today's statistics.
    DataFolder::setPath(m_folder);
    m_stats.LoadTodayStats();
    // 2-3. Working lists and default room (QRandomGenerator::global() seeds itself).
    m_dispatcher->setDefaultRoom(u"france"_s);
    // 4. Caption with the version.
    m_version = QCoreApplication::applicationVersion();
    if (m_version.isEmpty())
        m_version = u"1.4.2"_s;
    setWindowTitle(u"Orbelia "_s + m_version + u" - Brumeval"_s);
    // 5. A waiting scripts archive is unpacked into the data folder and deleted.
    startup.extractScriptsArchive();
    // 6. Sound list (the program's own sounds are installed on first run) and general sounds.
    startup.installDefaultSounds();
    m_conversations->setSoundList(startup.soundList());
    m_sounds.load();
    // 7-8. Folders and empty list files.
    startup.createFolders();
    startup.createListFiles();
    // The conversation history: the logs there are indexed in the background, the progress in the
    // status bar.
    {
        // Both show their windows as tabs of their own.
        const auto addWindow = [this](QWidget *window) { selectTab(AddWindowTab(window, TabRules::IconInfos)); };
        const auto selectWindow = [this](QWidget *window) { m_windows->selectWindow(window); };
        ConversationSearch::Host host;
        host.addWindow = addWindow;
        host.selectWindow = selectWindow;
        host.showInPrivate = [this](const QString &alias, const QString &line) {
            return m_privates->ShowLineInPrivate(alias, line);
        };
        m_search = std::make_unique<ConversationSearch>(m_folder, &m_configStore.config(), std::move(host));
        auto *progress = new QProgressBar(statusBar());
        progress->setObjectName(u"progress_index"_s);
        progress->setFixedWidth(180);
        statusBar()->addPermanentWidget(progress);
        m_search->setProgressBar(progress);
        m_search->start();
        MentionsCollector::Host mentionsHost;
        mentionsHost.addWindow = addWindow;
        mentionsHost.selectWindow = selectWindow;
        mentionsHost.openRoomAt = [this](const QString &room, qint64 id) { m_windows->openRoomAt(room, id); };
        m_mentions = std::make_unique<MentionsCollector>(m_folder, std::move(mentionsHost));
        m_conversations->setHistory(m_search.get(), m_mentions.get());
        m_tools->setMentions(m_mentions.get());
    }
    // 9-11. Skins.
    m_skins->load();
    // 12. Splash.
    QSplashScreen *splash = nullptr;
    if (options.showSplash) {
        splash = new QSplashScreen(Tform_apropos::splashPicture(m_version));
        splash->show();
        QCoreApplication::processEvents();
    }
    // 13. The smiley picker, hidden until a smiley button shows it.
    m_tools->createSmileyPicker();
    // 14. Macros, presence mode and configuration.
    m_session->macros().LoadMacros();
    m_configStore.LoadConfig();
    // 15. Splash closed, strip sized.
    if (splash) {
        splash->close();
        delete splash;
    }
    ResizeTabStrip();
    // 16. The update check (the connection start waits for its end).
    m_update = new UpdateNotice(this, *m_dispatcher, m_version);
    connect(m_update, &UpdateNotice::debug, this, [this](const QString &text) { CaramailDebug(text, QelDError); });
    m_update->start(MakerAddresses::load(m_folder, Config().Hosts));
    // 16. Maximised (the normal size is what a window manager restores to).
    placeWindow(options.maximise);
}

QAction *Tform_main::addItem(QMenu *menu, const QString &name, const QString &caption, const QString &key,
                             void (Tform_main::*command)())
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    if (!key.isEmpty())
        item->setShortcut(QKeySequence(key));
    if (command)
        connect(item, &QAction::triggered, this, command);
    return item;
}

void Tform_main::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(u"MainMenu1"_s);
    const auto addMenu = [bar](const QString &caption, const QString &name) {
        QMenu *menu = bar->addMenu(caption);
        menu->setObjectName(name);
        return menu;
    };

    QMenu *modules = addMenu(u"&Modules"_s, u"Modules1"_s);
    m_connectionItem = addItem(modules, u"SM_Connexion"_s, u"&Connexion"_s, u"Ctrl+K"_s, &Tform_main::SM_ConnexionClick);
    // The fixed windows' display items. The friends item shows Ctrl+I too, but the key belongs to the
    // protection lists item.
    const std::tuple<const char16_t *, const char16_t *, const char16_t *, TChildKind> display[] = {
        {u"SM_A_Debug", u"Afficher le &debug", u"Ctrl+D", TChildKind::Debug},
        {u"SM_A_Salons", u"Afficher la &liste des salons", u"Ctrl+L", TChildKind::RoomList},
        {u"SM_A_Connectes", u"Afficher la liste des co&nnectés", u"Ctrl+N", TChildKind::UserSearch},
        {u"SM_A_Infos", u"Afficher les &infos", u"Ctrl+I", TChildKind::Infos},
        {u"SM_A_Amis", u"Afficher les &ami(e)s\tCtrl+I", u"", TChildKind::Friends},
        {u"SM_A_Salon", u"Afficher le &salon courant", u"Ctrl+S", TChildKind::Room},
    };
    for (const auto &[name, caption, key, kind] : display) {
        QAction *item =
            addItem(modules, QString::fromUtf16(name), QString::fromUtf16(caption), QString::fromUtf16(key));
        connect(item, &QAction::triggered, this, [this, kind = kind] { focusFixed(kind); });
    }
    addItem(modules, u"SM_A_Prives"_s, u"Afficher la liste des &privés"_s, u"Ctrl+P"_s);
    modules->addSeparator();
    addItem(modules, u"SM_A_Quitter"_s, u"&Quitter Orbelia"_s, {}, &Tform_main::SM_A_QuitterClick);

    QMenu *outils = addMenu(u"&Outils"_s, u"Outils1"_s);
    addItem(outils, u"Rechercherdanslesconversations1"_s, u"&Rechercher dans les conversations"_s,
            u"Ctrl+Shift+F"_s, &Tform_main::Rechercherdanslesconversations1Click);
    addItem(outils, u"Mentions1"_s, u"M&entions"_s, u"Ctrl+Shift+M"_s, &Tform_main::Mentions1Click);
    addItem(outils, u"Configuration1"_s, u"&Configuration ..."_s, {}, &Tform_main::Configuration1Click);
    addItem(outils, u"lchargerlesskins1"_s, u"&Télécharger les skins"_s, {}, &Tform_main::DownloadSkins);
    connect(addItem(outils, u"Accedezvotreboitemail1"_s, u"&Accedez à votre boite mail"_s), &QAction::triggered,
            this, [this] {
                // Tab 1, the News window, and its mailbox button.
                if (auto *news = qobject_cast<Tform_browser *>(m_windows->SessionWindow(TChildKind::News))) {
                    focusFixed(TChildKind::News);
                    news->FlatButton1Click();
                }
            });
    addItem(outils, u"Effacerlescookies1"_s, u"&Effacer les cookies"_s, {}, &Tform_main::ClearWebCookies);
    m_multilinesItem = addItem(outils, u"AfficherMultilines1"_s, u"Afficher &Multilines"_s, {},
                               &Tform_main::AfficherMultilines1Click);
    addItem(outils, u"AfficherStats1"_s, u"Afficher &Stats"_s, {}, &Tform_main::AfficherStats1Click);

    m_privatesMenu = addMenu(u"&Privés"_s, u"Privs1"_s);
    m_presenceMenu = new PresenceMenu(m_privatesMenu, m_dispatcher->presence());
    m_presenceMenu->setOpenConversations([this] { return m_privates->idents(); });
    setBusyReasonAsker({});
    connect(m_presenceMenu, &PresenceMenu::answeringMachineSettingsRequested, this,
            &Tform_main::Configurationdurpondeur1Click);

    QMenu *fenetres = addMenu(u"Fenêtres"_s, u"Fenetres1"_s);
    addItem(fenetres, u"Cascade1"_s, u"&Cascade"_s, {}, &Tform_main::Cascade1Click);
    addItem(fenetres, u"Mosaquehorizontale1"_s, u"&Mosaïque"_s, {}, &Tform_main::Mosaquehorizontale1Click);
    addItem(fenetres, u"ouspleincran1"_s, u"Tout &plein écran"_s, {}, &Tform_main::ouspleincran1Click);
    addItem(fenetres, u"Toutrduire1"_s, u"Tout &réduire"_s, {}, &Tform_main::Toutrduire1Click);
    addItem(fenetres, u"outRstaurer1"_s, u"Tout Rest&aurer"_s, {}, &Tform_main::outRstaurer1Click);
    fenetres->addSeparator();
    addItem(fenetres, u"Systray1"_s, u"&Systray"_s, u"Ctrl+Z"_s, &Tform_main::Systray1Click);
    addItem(fenetres, u"FermertouslesPV1"_s, u"&Fermer tous les PV"_s, {}, &Tform_main::FermertouslesPV1Click);

    m_skins = new SkinSelector(addMenu(u"Skins"_s, u"Skins1"_s), m_folder, this,
                               [this](const QString &text) { CaramailDebug(text, QelDError); });
    m_scriptDesignerItem =
        addItem(addMenu(u"Scripts"_s, u"Scripts1"_s), u"Concepteurdescripts1"_s, u"&Concepteur de scripts"_s);
    addItem(addMenu(u"Aide"_s, u"Aide1"_s), u"APropos1"_s, u"&A Propos ..."_s, {}, &Tform_main::APropos1Click);

    for (const QString &name : MenuState::disabledAtStart()) {
        if (QAction *item = action(name))
            item->setEnabled(false);
    }
}

void Tform_main::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(u"StatusBar"_s);
    const std::pair<const char16_t *, int> panels[] = {
        {u"Alias : ", 150}, {u"Age :", 55},   {u"Sexe : ", 50}, {u"Ville :", 110},
        {u"Status :", 150}, {u"Cache :", 60}, {u"Salon :", 0},
    };
    for (const auto &[text, width] : panels) {
        auto *label = new QLabel(QString::fromUtf16(text), bar);
        // "StatusPanel0" (the alias) to "StatusPanel6" (the room).
        label->setObjectName(u"StatusPanel"_s + QString::number(m_panels.size()));
        // The panels show the alias, the city and the room as typed or sent: plain text.
        label->setTextFormat(Qt::PlainText);
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        if (width > 0)
            label->setFixedWidth(width);
        bar->addWidget(label, width > 0 ? 0 : 1);
        m_panels.append(label);
    }
}

// --- Child windows -------------------------------------------------------------------------------

QAction *Tform_main::action(const QString &name) const
{
    // Only named items: a menu's own action has no name.
    return name.isEmpty() ? nullptr : menuBar()->findChild<QAction *>(name);
}

void Tform_main::setSessionItems(bool enabled)
{
    for (const QString &name : MenuState::sessionItems())
        action(name)->setEnabled(enabled);
}

void Tform_main::setBusyReasonAsker(std::function<QString()> ask)
{
    if (!ask) {
        ask = [this] {
            return QInputDialog::getText(this, u"Spécifier la raison"_s, u"Raison (laisser vide si aucune)"_s);
        };
    }
    m_presenceMenu->setBusyReasonAsker(std::move(ask));
}

void Tform_main::setDisplayItem(TChildKind kind, bool enabled)
{
    const QString name = MenuState::displayItemFor(kind);
    if (QAction *item = action(name))
        item->setEnabled(enabled);
}

void Tform_main::OpenDebugConsole()
{
    if (m_debug)
        return;
    m_debug = new Tform_debug;
    connect(m_debug, &Tform_debug::SendLineRequested, this, &Tform_main::SendLine);
    m_debug->setChatEnabled(m_caramail->State() == QelSChat && m_caramail->IsConnected());
    // The console stays for the whole session: its window cannot be closed.
    m_windows->addLastingWindow(m_debug, TabRules::IconDebug, QSize(600, 360));
    setDisplayItem(TChildKind::Debug, true);
    connect(m_debug, &QObject::destroyed, this, [this] { setDisplayItem(TChildKind::Debug, false); });
}

void Tform_main::OpenConnexDialog()
{
    if (m_connex)
        return;
    m_connex = new Tform_connex(m_folder, m_cipher, m_caramail, &m_configStore.config());
    m_connex->setWebServices(m_web);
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
    connect(m_connex, &Tform_connex::ReleaseRequested, this, [this] {
        // The dialog is released when the user connects: the default room and the information message must be settled.
        m_update->waitForEnd();
        Tform_connex *dialog = m_connex;
        m_connex = nullptr;
        ReleaseWindow(dialog);
    });
    // While the dialog exists the connect item is disabled.
    m_connectionItem->setEnabled(false);
    connect(m_connex, &QObject::destroyed, this,
            [this] { m_connectionItem->setEnabled(true); });
    m_windows->addDialogWindow(m_connex, TabRules::IconConnex, QSize(540, 380));
}

bool Tform_main::ConnectWithIdentity(const QString &alias)
{
    OpenConnexDialog();
    if (!m_connex || !m_connex->selectIdentity(alias)) {
        CaramailDebug(u"Identité inconnue : %1 (aucune section de ce nom dans ID.qel)"_s.arg(alias),
                      QelDError);
        return false;
    }
    m_connex->btn_useidClick();
    m_connex->btn_connexClick();
    return true;
}

void Tform_main::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_firstShowDone) {
        m_firstShowDone = true;
        FormShow();
    }
}

void Tform_main::FormShow()
{
    if (m_caramail->IsConnected())
        return;
    OpenDebugConsole();
    OpenConnexDialog();
    if (!m_connectAlias.isEmpty()) {
        const QString alias = m_connectAlias;
        m_connectAlias.clear();
        // Once the window has settled, as if the user had pressed the connect button.
        QTimer::singleShot(0, this, [this, alias] { ConnectWithIdentity(alias); });
    }
}

void Tform_main::focusFixed(TChildKind kind)
{
    m_windows->selectWindow(kind == TChildKind::Debug ? m_debug.data() : m_windows->SessionWindow(kind));
}

// --- Tab strip -----------------------------------------------------------------------------------

void Tform_main::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    ResizeTabStrip();
}

// --- Menu commands -------------------------------------------------------------------------------

void Tform_main::SM_ConnexionClick()
{
    m_dispatcher->forceRoom({});
    if (m_session->connectionState() != ChatSession::ConnectionState::Offline) {
        m_session->disconnectByUser();
        CloseSessionWindows();
        OpenDebugConsole();
        return;
    }
    OpenConnexDialog();
}

void Tform_main::SM_A_QuitterClick()
{
    m_session->leave();
    CloseSessionWindows();
    quitNow();
}

void Tform_main::placeWindow(bool maximise)
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const std::optional<WindowPlacement::Saved> saved = WindowPlacement::load(m_configStore.fileName());
    setGeometry(WindowPlacement::initialGeometry(available, saved));
    if (maximise || (saved && saved->maximised))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void Tform_main::saveWindowPlacement()
{
    const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    if (!WindowPlacement::save(m_configStore.fileName(), {normal, isMaximized()}))
        CaramailDebug(u"Impossible d'enregistrer la place de la fenêtre dans %1"_s.arg(m_configStore.fileName()),
                      QelDWarning);
}

void Tform_main::quitNow()
{
    saveWindowPlacement();
    if (m_quit)
        m_quit();
}

void Tform_main::CloseSessionWindows()
{
    m_mailWatcher->Stop();
    if (m_debug) {
        Tform_debug *debug = m_debug;
        m_debug = nullptr;
        ReleaseWindow(debug);
    }
    m_windows->releaseSessionWindows();
}

void Tform_main::DownloadSkins()
{
    m_skins->download(MakerAddresses::load(m_folder, Config().Hosts).skinsArchive);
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

void Tform_main::OpenSessionWindows()
{
    // 1. No tab change handling and no drawing while the windows come.
    std::optional<WindowManager::ProgramChange> quiet(std::in_place, *m_windows);
    setUpdatesEnabled(false);
    // 2. The fixed windows, once per session (a reconnection finds them in place).
    const bool firstOpening = !m_windows->SessionWindow(TChildKind::News);
    if (firstOpening) {
        // Tabs 1 to 5, in this order.
        SetSessionWindow(TChildKind::News, m_pages->newBrowserWindow(true), TabRules::IconNews);
        m_directories->open();
        if (QMdiSubWindow *news = qobject_cast<QMdiSubWindow *>(m_windows->SessionWindow(TChildKind::News)->parentWidget()))
            news->setWindowFlags(news->windowFlags() & ~Qt::WindowCloseButtonHint);
        auto *room = new Tform_salon(m_conversations.get(), m_session, m_privates.get(), &m_session->protection());
        room->setHighlight([this](const QString &text, const QString &sender) { return mentionsUser(text, sender); });
        room->followSession(*m_dispatcher);
        SetSessionWindow(TChildKind::Room, room, TabRules::IconRoom);
    }
    // 3. Drawing and tab changes back.
    setUpdatesEnabled(true);
    quiet.reset();
    // 4. Each window loads what it keeps.
    m_directories->load();
    // 5. The maker's news page; the unread-mail check starts with the session.
    if (auto *news = qobject_cast<Tform_browser *>(m_windows->SessionWindow(TChildKind::News)))
        news->Navigate(m_web->NewsUrl());
    m_mailWatcher->Start();
    // The room comes to the front when it opens; a reconnection leaves the user where they are (in
    // a private conversation, say).
    if (QWidget *room = firstOpening ? m_windows->SessionWindow(TChildKind::Room) : nullptr)
        focusFixed(WindowManager::kindOf(room));
}

// --- Windows as the dispatcher sees them ----------------------------------------------------------

void Tform_main::setStatusPanel(int index, const QString &text)
{
    if (QLabel *panel = m_panels.value(index))
        panel->setText(text);
}

bool Tform_main::mentionsUser(const QString &text, const QString &sender) const
{
    return m_mentions && m_mentions->matcher().mentions(text, sender);
}

void Tform_main::IdentityShown(const QString &alias)
{
    // The nickname the mentions are judged by is the identity's, known before any room line.
    if (m_mentions)
        m_mentions->matcher().setAlias(alias);
    m_tray->setHint(alias);
    setSessionItems(true);
}

void Tform_main::showConnectionState(bool restoring)
{
    if (!m_connectionPanel) {
        m_connectionPanel = new QLabel(statusBar());
        m_connectionPanel->setObjectName(u"ConnectionPanel"_s);
        m_connectionPanel->setStyleSheet(u"QLabel { color: #b00000; font-weight: bold; }"_s);
        statusBar()->addPermanentWidget(m_connectionPanel);
    }
    m_connectionPanel->setText(m_session->connectionNotice()->text());
    m_connectionPanel->setVisible(restoring);
    if (restoring)
        setStatusPanel(6, u"Salon : hors ligne"_s);
    m_windows->setConnectionLost(restoring, m_session->connectionNotice()->text());
}

void Tform_main::ShowAccessRefused()
{
    // Told once the handler of the line is over: the box's own event loop must not run inside it.
    QTimer::singleShot(0, this,
                       [this] { UiMessages::error(this, u"L'administrateur Caramail vous a refusé l'accès!"_s); });
}

void Tform_main::followSession()
{
    using S = CommandDispatcher;
    m_sessionWindows = new SessionWindows(*m_dispatcher, *m_windows, this);
    // "Connexion" or "Déconnexion", as the session stands.
    connect(m_session, &ChatSession::connectionStateChanged, this, [this](ChatSession::ConnectionState state) {
        if (m_connectionItem)
            m_connectionItem->setText(state == ChatSession::ConnectionState::Offline ? u"&Connexion"_s
                                                                                 : u"Dé&connexion"_s);
    });
    connect(m_dispatcher, &S::sessionOpened, this, &Tform_main::OpenSessionWindows);
    connect(m_dispatcher, &S::sessionClosed, this, [this] {
        CloseSessionWindows();
        OpenDebugConsole();
    });
    connect(m_dispatcher, &S::statusPanelChanged, this, &Tform_main::setStatusPanel);
    connect(m_dispatcher, &S::identityShown, this, &Tform_main::IdentityShown);
    connect(m_dispatcher, &S::accessRefused, this, &Tform_main::ShowAccessRefused);
    connect(m_dispatcher, &S::debugLine, this, &Tform_main::CaramailDebug);
    connect(m_dispatcher, &S::soundWanted, this, &Tform_main::PlayGeneralSound);
    connect(m_dispatcher, &S::statisticCounted, this, [this](const QString &name) { m_stats.Count(name); });
    connect(m_dispatcher, &S::roomCaptionChanged, m_windows, &WindowManager::setRoomTabCaption);
    connect(m_dispatcher, &S::forcedEntryReached, m_windows, &WindowManager::showRoomWindow);
    connect(m_dispatcher, &S::conversationOpened, this,
            [this](const QString &ident, const QString &alias, bool byUser, const QString &ville,
                   const QString &sexe, const QString &age) {
                m_privates->OpenConversation(ident, alias, byUser, ville, sexe, age);
            });
}

void Tform_main::Mentions1Click()
{
    if (m_mentions) {
        m_mentions->reloadWords();
        m_mentions->openWindow();
    }
}

void Tform_main::Rechercherdanslesconversations1Click()
{
    if (m_search)
        m_search->openSearchWindow();
}

// --- The notification router's host --------------------------------------------------------------

QString Tform_main::currentConversation() const
{
    // The selected tab is where the user is only while the window is in front: someone who went to
    // another program reads neither the room nor a private conversation, and a mention or a line
    // there is news.
    if (!mainWindowActive())
        return {};
    return m_windows->selectedConversation();
}

void Tform_main::bringForward(const QString &conversation)
{
    // The main window first (back from the notification area, or from the task bar), then the tab:
    // the tab's selection gives the conversation's window the focus.
    if (m_tray->holdsWindow()) {
        m_tray->restoreWindow();
    } else {
        if (isMinimized())
            setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        show();
        raise();
        activateWindow();
    }
    m_windows->selectWindow(m_windows->windowOf(conversation));
}

void Tform_main::CaramailConnect()
{
    if (m_debug)
        m_debug->setChatEnabled(false);
}

void Tform_main::CaramailConnected()
{
    m_privatesMenu->setEnabled(true);
    if (m_debug && m_caramail->State() == QelSChat) {
        m_debug->setChatEnabled(true);
        setSessionItems(true);
    } else if (IFriends *f = m_windows->friends(); f && m_caramail->State() == QelSChat) {
        f->ShowStatus(m_caramail->Identity().Status());
    }
}

void Tform_main::CaramailDisconnected()
{
    if (IFriends *f = m_windows->friends())
        f->StopPollTimer();
    m_privatesMenu->setEnabled(false);
    if (m_debug) {
        m_debug->setChatEnabled(false);
        setSessionItems(false);
        m_scriptDesignerItem->setEnabled(false);
    }
}

void Tform_main::CaramailDebug(const QString &text, TQelDebug kind)
{
    if (m_debug)
        m_debug->AddLine(text, static_cast<int>(kind));
}

void Tform_main::CaramailError(TQelError erreur, TQelState state)
{
    Q_UNUSED(state);
    CaramailDebug(TCaramail::ErrorText(erreur), QelDError);
}

