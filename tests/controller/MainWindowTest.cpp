/*
 * Widget tests of the main window without a server. A fixture builds the window over a fresh
 * temporary data folder, collects UI messages and counts quit requests, and can fill the tab strip
 * with stub session windows. After the first show the debug console is tab 0 and the connection
 * dialog tab 1. openSessionStubs then puts the room list, user search, infos, friends and room at
 * tabs 2 to 6, so private windows added later start at tab 7. Tests check menus, skins,
 * function-key phrases, closing and growth of tabs, and what closing the session and quitting
 * leave behind.
 */
#include "StubWindows.h"

#include "IniFile.h"
#include "TCaramail.h"
#include "TMDITab.h"
#include "TabRules.h"
#include "Tform_main.h"
#include "UiMessages.h"

#include "TestSupport.h"
#include "WidgetLookup.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Messages are stored rather than shown, so tests can read them and nothing waits for a
        // click.
        UiMessages::setHandler([this](UiMessages::Kind, const QString &, const QString &text) {
            m_messages.append(text);
            return true;
        });
    }
    void TearDown() override
    {
        // The window goes before the handler, so messages raised while it closes still land in
        // m_messages.
        m_window.reset();
        UiMessages::setHandler({});
    }

    Tform_main &open(bool show = true)
    {
        Tform_main::Options options;
        options.dataFolder = m_dir.path();
        options.showSplash = false;
        options.maximise = false;
        m_window = std::make_unique<Tform_main>(options);
        // Quit is only counted, and the test process keeps running.
        m_window->setQuitHandler([this] { ++m_quits; });
        // A fixed size keeps the tab layout, such as where the strip wraps, the same on every run.
        m_window->resize(900, 600);
        // Tests of the start state pass false and never show the window; such a window has the
        // debug item disabled, unlike a shown one.
        if (show) {
            m_window->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        }
        return *m_window;
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The main window's tab strip and the panels of its status bar, by their names.
    static TMDITab *tabs(const Tform_main &w) { return testui::child<TMDITab>(&w, "MDITab"); }
    static QLabel *statusPanel(const Tform_main &w, int index)
    {
        return testui::child<QLabel>(&w, u"StatusPanel"_s + QString::number(index));
    }

    // Fills tabs 2 to 6 with stub windows of the session; returns the room.
    StubWindow *openSessionStubs()
    {
        Tform_main &w = *m_window;
        // Kind and tab icon of each stub, in the tab order tests rely on: 2 room list, 3 user
        // search, 4 infos, 5 friends, 6 room.
        const std::pair<TChildKind, int> fixed[] = {
            {TChildKind::RoomList, TabRules::IconRoomList},
            {TChildKind::UserSearch, TabRules::IconUserSearch},
            {TChildKind::Infos, TabRules::IconInfos},
            {TChildKind::Friends, TabRules::IconFriends},
            {TChildKind::Room, TabRules::IconRoom},
        };
        StubWindow *last = nullptr;
        for (const auto &[kind, icon] : fixed) {
            last = new StubWindow(kind, u"Fenêtre %1"_s.arg(static_cast<int>(kind)));
            w.SetSessionWindow(kind, last, icon);
        }
        // The room comes last in the table, so it is the one returned.
        return last;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Tform_main> m_window;
    QStringList m_messages;
    int m_quits = 0;
};

TEST_F(MainWindowTest, FirstRunInAnEmptyFolder)
{
    Tform_main &w = open();
    // A first run creates the data folders and the list files, and puts Boink.wav in the sound
    // folder.
    for (const QString &folder : {u"logs"_s, u"Skins"_s, u"Downloads"_s, u"Scripts"_s})
        EXPECT_TRUE(QFileInfo(path(folder)).isDir()) << folder.toStdString();
    for (const QString &file : {u"BANS.QEL"_s, u"RECRAPIDE.QEL"_s, u"NOTIFY.QEL"_s, u"AntiSpam.QEL"_s})
        EXPECT_TRUE(QFileInfo(path(file)).isFile()) << file.toStdString();
    EXPECT_TRUE(QFileInfo(path(u"sons/Boink.wav"_s)).isFile());
    EXPECT_TRUE(w.SoundList().contains(u"Boink.wav"_s));

    const QList<QAction *> skins = testui::child<QMenu>(&w, "Skins1")->actions();
    // Three skins, with MacPC at index 1 checked by default.
    ASSERT_EQ(skins.size(), 3);
    EXPECT_EQ(skins[0]->text(), u"Sans"_s);
    EXPECT_EQ(skins[1]->text(), u"MacPC"_s);
    EXPECT_EQ(skins[2]->text(), u"Nuit"_s);
    EXPECT_FALSE(skins[0]->isChecked());
    EXPECT_TRUE(skins[1]->isChecked());
    EXPECT_EQ(w.CurrentSkin(), 1);

    EXPECT_EQ(w.windowTitle(), u"Orbelia "_s + w.VersionText() + u" - Brumeval"_s);
}

TEST_F(MainWindowTest, FirstShowOpensTheDebugConsoleAndTheConnectionDialog)
{
    Tform_main &w = open();
    ASSERT_EQ(tabs(w)->count(), 2);
    EXPECT_EQ(tabs(w)->window(0), w.DebugWindow());
    EXPECT_EQ(tabs(w)->window(1), w.ConnexWindow());
    EXPECT_EQ(tabs(w)->tabIcon(0), TabRules::IconDebug);
    EXPECT_EQ(tabs(w)->tabIcon(1), TabRules::IconConnex);
    EXPECT_EQ(tabs(w)->tabCaption(0), u"Debug"_s);
    EXPECT_EQ(tabs(w)->tabCaption(1), u"Connexion au chat"_s);
    // While the dialog exists the connect item is disabled; the console enables its item.
    EXPECT_FALSE(w.action(u"SM_Connexion"_s)->isEnabled());
    EXPECT_TRUE(w.action(u"SM_A_Debug"_s)->isEnabled());
    EXPECT_FALSE(w.action(u"SM_A_Salons"_s)->isEnabled());
    EXPECT_FALSE(testui::child<QPushButton>(w.DebugWindow(), "btn_envoyer")->isEnabled());
}

TEST_F(MainWindowTest, TheDebugConsoleCannotBeClosedByTheUser)
{
    Tform_main &w = open();
    auto *sub = qobject_cast<QMdiSubWindow *>(w.DebugWindow()->parentWidget());
    ASSERT_NE(sub, nullptr);
    // The close button is removed and the system menu's Close entry disabled; a direct close
    // request is refused, and after deferred deletes the console and both tabs remain.
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowCloseButtonHint);
    bool closeEntry = false;
    for (QAction *a : sub->systemMenu()->actions()) {
        if (a->shortcut() == QKeySequence::Close) {
            closeEntry = true;
            EXPECT_FALSE(a->isEnabled());
        }
    }
    EXPECT_TRUE(closeEntry);
    EXPECT_FALSE(sub->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(w.DebugWindow(), nullptr);
    EXPECT_EQ(tabs(w)->count(), 2);
}

TEST_F(MainWindowTest, MenusCaptionsShortcutsAndStartStates)
{
    Tform_main &w = open(false);
    struct Item {
        const char16_t *name;
        const char16_t *caption;
        const char16_t *shortcut;
        bool enabled;
    };
    // Name, caption, shortcut and enabled state of each action before any session; an empty
    // shortcut means none.
    const Item items[] = {
        {u"SM_Connexion", u"&Connexion", u"Ctrl+K", true},
        {u"SM_A_Debug", u"Afficher le &debug", u"Ctrl+D", false},
        {u"SM_A_Salons", u"Afficher la &liste des salons", u"Ctrl+L", false},
        {u"SM_A_Connectes", u"Afficher la liste des co&nnectés", u"Ctrl+N", false},
        {u"SM_A_Infos", u"Afficher les &infos", u"Ctrl+I", false},
        {u"SM_A_Amis", u"Afficher les &ami(e)s\tCtrl+I", u"", false},
        {u"SM_A_Salon", u"Afficher le &salon courant", u"Ctrl+S", false},
        {u"SM_A_Prives", u"Afficher la liste des &privés", u"Ctrl+P", false},
        {u"SM_A_Quitter", u"&Quitter Orbelia", u"", true},
        {u"Configuration1", u"&Configuration ...", u"", true},
        {u"Accedezvotreboitemail1", u"&Accedez à votre boite mail", u"", false},
        {u"AfficherMultilines1", u"Afficher &Multilines", u"", true},
        {u"FonctionnementNormal1", u"Fonctionnement &Normal", u"Ctrl+F", false},
        {u"Pasdenouveaupriv1", u"Pas de nouveau &privé", u"Ctrl+T", false},
        {u"Occupe1", u"&Occupé(e) ...", u"Ctrl+O", false},
        {u"Repondeur1", u"&Répondeur", u"Ctrl+R", false},
        {u"Cascade1", u"&Cascade", u"", true},
        {u"Mosaquehorizontale1", u"&Mosaïque", u"", true},
        {u"Systray1", u"&Systray", u"Ctrl+Z", false},
        {u"FermertouslesPV1", u"&Fermer tous les PV", u"", true},
        {u"Concepteurdescripts1", u"&Concepteur de scripts", u"", false},
        {u"APropos1", u"&A Propos ...", u"", true},
    };
    for (const Item &item : items) {
        const QString name = QString::fromUtf16(item.name);
        QAction *action = w.action(name);
        ASSERT_NE(action, nullptr) << name.toStdString();
        EXPECT_EQ(action->text(), QString::fromUtf16(item.caption)) << name.toStdString();
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromUtf16(item.shortcut))) << name.toStdString();
        EXPECT_EQ(action->isEnabled(), item.enabled) << name.toStdString();
    }
    EXPECT_TRUE(w.action(u"FonctionnementNormal1"_s)->isChecked());

    // Seven status panels, 0 to 6, with their bare captions; panel 0 is 150 pixels wide.
    const QStringList panels = {u"Alias : "_s, u"Age :"_s,   u"Sexe : "_s, u"Ville :"_s,
                                u"Status :"_s, u"Cache :"_s, u"Salon :"_s};
    for (int i = 0; i < panels.size(); ++i)
        EXPECT_EQ(statusPanel(w, i)->text(), panels[i]);
    EXPECT_EQ(statusPanel(w, 0)->width(), 150);
    EXPECT_FALSE(testui::child<QSystemTrayIcon>(&w, "bsTrayIcon1")->isVisible());
}

TEST_F(MainWindowTest, SkinsFoldersAtAnyDepthAreListed)
{
    // Both Blue and its subfolder images become skins, listed between MacPC and Nuit, so skin=3
    // selects images.
    ASSERT_TRUE(QDir().mkpath(path(u"Skins/Blue/images"_s)));
    ASSERT_TRUE(testsupport::writeFile(path(u"config.qel"_s), "[General]\r\nskin=3\r\n"));
    Tform_main &w = open(false);
    EXPECT_EQ(w.SkinCaptions(), (QStringList{u"Sans"_s, u"MacPC"_s, u"Blue"_s, u"images"_s, u"Nuit"_s}));
    EXPECT_EQ(w.CurrentSkin(), 3);
    EXPECT_TRUE(testui::child<QMenu>(&w, "Skins1")->actions()[3]->isChecked());

    // Choosing another skin stores it; choosing the same one writes nothing.
    testui::child<QMenu>(&w, "Skins1")->actions()[0]->trigger();
    EXPECT_EQ(w.CurrentSkin(), 0);
    EXPECT_EQ(IniFile(path(u"config.qel"_s)).readInteger(u"General"_s, u"skin"_s, -1), 0);
    // With the file removed, choosing the current skin again must not recreate it, which shows
    // that nothing is written.
    ASSERT_TRUE(QFile::remove(path(u"config.qel"_s)));
    w.Skins1Click(0);
    EXPECT_FALSE(QFileInfo::exists(path(u"config.qel"_s)));
}

TEST_F(MainWindowTest, StoredSkinBeyondTheMenuFallsBackToTheBuiltInOne)
{
    // Index 7 lies beyond the three menu entries, so the default at index 1 is used.
    ASSERT_TRUE(testsupport::writeFile(path(u"config.qel"_s), "[General]\r\nskin=7\r\n"));
    Tform_main &w = open(false);
    EXPECT_EQ(w.CurrentSkin(), 1);
    EXPECT_TRUE(testui::child<QMenu>(&w, "Skins1")->actions()[1]->isChecked());
}

TEST_F(MainWindowTest, FunctionKeyPhraseGoesToTheRoomOnly)
{
    // config.qel is Windows-1252.
    ASSERT_TRUE(testsupport::writeFile(path(u"config.qel"_s), "[EasyPhrases]\r\nF3=Bonjour \xe0 tous\r\n"));
    Tform_main &w = open();
    // The room is at tab 6, after the console, the dialog and the four other stubs.
    StubWindow *room = openSessionStubs();
    ASSERT_EQ(tabs(w)->count(), 7);
    ASSERT_EQ(tabs(w)->window(6), room);

    tabs(w)->setCurrentIndex(6);
    room->input->setText(u"Salut "_s);
    QTest::keyClick(room->input, Qt::Key_F3);
    // The phrase is appended to the text already typed, with the file's byte read as à, and the
    // cursor moves to the end.
    EXPECT_EQ(room->input->text(), u"Salut Bonjour à tous"_s);
    EXPECT_EQ(room->input->cursorPosition(), room->input->text().size());
    EXPECT_EQ(room->input->functionKeys, 0); // swallowed

    // Tab 4 holds the infos stub; there F3 adds no phrase and reaches the input, which stays
    // empty.
    auto *infos = static_cast<StubWindow *>(tabs(w)->window(4));
    tabs(w)->setCurrentIndex(4);
    QTest::keyClick(infos->input, Qt::Key_F3);
    EXPECT_EQ(infos->input->functionKeys, 1); // goes on to the focused control
    EXPECT_TRUE(infos->input->text().isEmpty());
    EXPECT_EQ(room->input->text(), u"Salut Bonjour à tous"_s);
}

TEST_F(MainWindowTest, PhraseInAPrivateWindowAndTargetOfTheSender)
{
    ASSERT_TRUE(testsupport::writeFile(path(u"config.qel"_s), "[EasyPhrases]\r\nF1=coucou\r\n"));
    Tform_main &w = open();
    openSessionStubs();
    // A private stub added after the seven tabs lands at index 7.
    auto *pv = new StubWindow(TChildKind::Private, u"Lili"_s);
    w.AddPrivateWindow(pv);
    const int index = tabs(w)->indexOfWidget(pv);
    ASSERT_EQ(index, 7);
    tabs(w)->setCurrentIndex(0);
    // The flag is set while another tab is current, and selecting the private tab clears it.
    pv->setActivityFlag(true);
    tabs(w)->setCurrentIndex(index);
    EXPECT_FALSE(pv->activityFlag());
    // A private tab becomes the send target with type Privé and the stub's ID; the room tab gives
    // type Salon with ID 0.
    EXPECT_EQ(w.CurrentSend().Name, u"Lili"_s);
    EXPECT_EQ(w.CurrentSend().Type, u"Privé"_s);
    EXPECT_EQ(w.CurrentSend().ID, u"4242"_s);
    EXPECT_TRUE(w.action(u"AfficherMultilines1"_s)->isEnabled());
    QTest::keyClick(pv->input, Qt::Key_F1);
    EXPECT_EQ(pv->input->text(), u"coucou"_s);

    tabs(w)->setCurrentIndex(6);
    EXPECT_EQ(w.CurrentSend().Type, u"Salon"_s);
    EXPECT_EQ(w.CurrentSend().ID, u"0"_s);
    tabs(w)->setCurrentIndex(0);
    // Selecting the debug console tab disables the multi-line item.
    EXPECT_FALSE(w.action(u"AfficherMultilines1"_s)->isEnabled());
}

TEST_F(MainWindowTest, AltF4Quits)
{
    Tform_main &w = open();
    // Alt+F4 sent to a child widget reaches the quit handler once.
    QTest::keyClick(testui::child<QListWidget>(w.DebugWindow(), "list_debug"), Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(m_quits, 1);
}

TEST_F(MainWindowTest, MiddleClickClosesPrivateWindowsOnly)
{
    Tform_main &w = open();
    openSessionStubs();
    auto *pv = new StubWindow(TChildKind::Private, u"Lili"_s);
    w.AddPrivateWindow(pv);
    ASSERT_EQ(tabs(w)->count(), 8);
    QPointer<QWidget> guard(pv);

    // Middle clicks on the console, dialog, room list and room tabs close nothing; events and
    // deferred deletes are flushed so that any late close would show in the count.
    for (int fixed : {0, 1, 2, 6}) {
        QTest::mouseClick(tabs(w), Qt::MiddleButton, {}, tabs(w)->tabRect(fixed).center());
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(tabs(w)->count(), 8) << fixed;
    }
    QTest::mouseClick(tabs(w), Qt::MiddleButton, {}, tabs(w)->tabRect(7).center());
    // The private tab gets exactly one close command and is deleted once deferred deletes run,
    // which nulls the QPointer.
    EXPECT_EQ(pv->closeCommands, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(tabs(w)->count(), 7);
}

TEST_F(MainWindowTest, CloseAllPrivateWindowsLeavesTheOthers)
{
    Tform_main &w = open();
    StubWindow *room = openSessionStubs();
    auto *a = new StubWindow(TChildKind::Private, u"A"_s);
    auto *b = new StubWindow(TChildKind::Private, u"B"_s);
    w.AddPrivateWindow(a);
    w.AddPrivateWindow(b);
    ASSERT_EQ(tabs(w)->count(), 9);
    // Each private window gets one close command; the seven other tabs stay, with the room still
    // at 6.
    w.action(u"FermertouslesPV1"_s)->trigger();
    EXPECT_EQ(a->closeCommands, 1);
    EXPECT_EQ(b->closeCommands, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tabs(w)->count(), 7);
    EXPECT_EQ(tabs(w)->window(6), room);
}

TEST_F(MainWindowTest, StripGrowsTo49PixelsOnTwoRows)
{
    Tform_main &w = open();
    EXPECT_EQ(w.TabRowCount(), 1);
    EXPECT_EQ(tabs(w)->height(), 25);
    int added = 0;
    // Browser stubs with long titles are added until the strip wraps; the cap of 50 ends the loop
    // even if it never wraps.
    while (tabs(w)->rowCount() < 2 && added < 50) {
        w.AddBrowserWindow(
            new StubWindow(TChildKind::WebPage, u"Une page web au titre assez long %1"_s.arg(added)));
        ++added;
    }
    ASSERT_EQ(tabs(w)->rowCount(), 2);
    EXPECT_EQ(w.TabRowCount(), 2);
    // Two rows give 49 pixels against 25 for one, and the panel holding the strip follows.
    EXPECT_EQ(tabs(w)->height(), 49);
    EXPECT_EQ(testui::child<QWidget>(&w, "Panel_Tab")->height(), 49);
}

TEST_F(MainWindowTest, CtrlIReachesTheProtectionListsItem)
{
    Tform_main &w = open();
    openSessionStubs();
    QAction *infos = w.action(u"SM_A_Infos"_s);
    QAction *amis = w.action(u"SM_A_Amis"_s);
    ASSERT_TRUE(infos->isEnabled());
    ASSERT_TRUE(amis->isEnabled());
    QSignalSpy infosSpy(infos, &QAction::triggered);
    QSignalSpy amisSpy(amis, &QAction::triggered);
    // Shortcuts fire only in the active window, hence the activation before the key.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(infosSpy.count(), 1);
    EXPECT_EQ(amisSpy.count(), 0);
    // It brings the protection lists window forward.
    EXPECT_EQ(tabs(w)->currentIndex(), 4);
}

TEST_F(MainWindowTest, ActivityFlagIsClearedWhenTheTabIsSelected)
{
    Tform_main &w = open();
    openSessionStubs();
    auto *friends = static_cast<StubWindow *>(tabs(w)->window(5));
    // The flag is set on the friends stub at tab 5 while another tab is current.
    friends->setActivityFlag(true);
    tabs(w)->setCurrentIndex(5);
    EXPECT_FALSE(friends->activityFlag());
}

TEST_F(MainWindowTest, ClosingTheSessionWindowsKeepsTheDialog)
{
    Tform_main &w = open();
    openSessionStubs();
    // Closing the session windows removes the stubs and the debug console and leaves the
    // connection dialog as the only tab.
    w.CloseSessionWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.DebugWindow(), nullptr);
    ASSERT_EQ(tabs(w)->count(), 1);
    EXPECT_EQ(tabs(w)->window(0), w.ConnexWindow());
    EXPECT_FALSE(w.action(u"SM_A_Debug"_s)->isEnabled());
    EXPECT_FALSE(w.action(u"SM_A_Salon"_s)->isEnabled());
}

// A window without a display item (the News page) coming and going leaves every menu as it was.
TEST_F(MainWindowTest, AWindowWithoutADisplayItemLeavesTheMenusAlone)
{
    Tform_main &w = open();
    QStringList enabledMenus;
    for (QAction *title : w.menuBar()->actions()) {
        if (title->isEnabled())
            enabledMenus.append(title->text());
    }
    // News has no display item; setting it and then closing the session windows must not change
    // which menu titles are enabled.
    w.SetSessionWindow(TChildKind::News, new StubWindow(TChildKind::News, u"Actualités"_s), TabRules::IconNews);
    w.CloseSessionWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList after;
    for (QAction *title : w.menuBar()->actions()) {
        if (title->isEnabled())
            after.append(title->text());
    }
    EXPECT_EQ(after, enabledMenus);
    EXPECT_TRUE(enabledMenus.contains(u"&Modules"_s));
    // An empty name finds no action.
    EXPECT_EQ(w.action(QString()), nullptr);
}

TEST_F(MainWindowTest, QuitClosesTheSessionWindows)
{
    Tform_main &w = open();
    // Quitting calls the quit handler once and also closes the debug console.
    w.action(u"SM_A_Quitter"_s)->trigger();
    EXPECT_EQ(m_quits, 1);
    EXPECT_EQ(w.DebugWindow(), nullptr);
}

TEST_F(MainWindowTest, SessionDebugLinesReachTheConsole)
{
    Tform_main &w = open();
    // A debug line and an error code each add one console line: the text, in French for the error,
    // then a newline and ok or error.
    w.CaramailDebug(u"Connexion effectuée"_s, QelDOK);
    w.CaramailError(QelEBadTextServeur, QelJsessionID);
    ASSERT_EQ(w.DebugWindow()->lineCount(), 2);
    EXPECT_EQ(w.DebugWindow()->lineText(0), u"Connexion effectuée\nok"_s);
    EXPECT_EQ(w.DebugWindow()->lineText(1), u"Adresse/Ports non entré ou érroné\nerror"_s);
}

TEST_F(MainWindowTest, RefusedWritesAreShownWithTheFileName)
{
    Tform_main &w = open();
    // A folder in the way of ID.qel: the write is refused.
    ASSERT_TRUE(QDir().mkpath(path(u"ID.qel"_s)));
    Tform_connex *dialog = w.ConnexWindow();
    testui::child<QLineEdit>(dialog, "text_pseudo")->setText(u"compte"_s);
    testui::child<QComboBox>(dialog, "text_alias")->setEditText(u"Lili"_s);
    // Saving the identity cannot write ID.qel, and the message shown names that file.
    dialog->btn_saveidClick();
    ASSERT_FALSE(m_messages.isEmpty());
    EXPECT_TRUE(m_messages.first().contains(u"ID.qel"_s)) << m_messages.first().toStdString();
}

TEST_F(MainWindowTest, ConnectOptionUsesTheSavedIdentity)
{
    // An identity Lili with an account and sex but no password.
    ASSERT_TRUE(testsupport::writeFile(path(u"ID.qel"_s), "[Lili]\r\npseudo=compte\r\nsexe=Femme\r\n"));
    Tform_main &w = open();
    // An unknown alias returns false, and the console's last line names it.
    EXPECT_FALSE(w.ConnectWithIdentity(u"Personne"_s));
    EXPECT_TRUE(w.DebugWindow()->lineText(w.DebugWindow()->lineCount() - 1).contains(u"Personne"_s));
    // No password is stored: the connect button says so and keeps the dialog.
    EXPECT_TRUE(w.ConnectWithIdentity(u"Lili"_s));
    ASSERT_FALSE(m_messages.isEmpty());
    EXPECT_TRUE(m_messages.last().contains(u"pas spécifié de pseudo ou de mot de passe"_s));
    // Femme gives the session identity sex 1, and the dialog stays open.
    EXPECT_EQ(w.Caramail()->Identity().Sexe(), 1);
    EXPECT_NE(w.ConnexWindow(), nullptr);
}

} // namespace
