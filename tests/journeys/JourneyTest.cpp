// Everyday journeys on the program as its users start it: the main window built by the start-up code
// of main() (maximised, the demo's identity, the automatic connection) against the real
// orbelia-server, driven by clicks and keys, with other users on real chat connections. Each journey
// checks what the user sees and that the interface kept redrawing.

#include "ChatCommands.h"
#include "ChatPeer.h"
#include "CommandDispatcher.h"
#include "ConversationModel.h"
#include "JourneyFixture.h"
#include "LocalServer.h"
#include "ProgramUnderTest.h"
#include "TCaramail.h"
#include "TForm_Stats.h"
#include "TMDITab.h"
#include "TOrbeRichView.h"
#include "TestPaths.h"
#include "TestSupport.h"
#include "Tform_amis.h"
#include "Tform_browser.h"
#include "Tform_config.h"
#include "Tform_connectes.h"
#include "Tform_connex.h"
#include "Tform_debug.h"
#include "Tform_infos.h"
#include "Tform_main.h"
#include "Tform_prive.h"
#include "Tform_salon.h"
#include "Tform_salons.h"
#include "WidgetLookup.h"
#include "tform_ascii.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QSpinBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QTextImageFormat>
#include <QToolButton>

#include <memory>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {


// Four accounts, all buddies of one another.
const QByteArray kJourneyAccounts = "[demo]\npassword=demo\nage=30\nsex=M\ncity=Paris\nbuddies=alice,bob,carol\n"
                             "[alice]\npassword=alice\nage=25\nsex=F\ncity=Lyon\nbuddies=demo\n"
                             "[bob]\npassword=bob\nage=35\nsex=M\ncity=Nantes\nbuddies=demo\n"
                             "[carol]\npassword=carol\nage=28\nsex=F\ncity=Lille\nbuddies=demo\n";

class Journey : public JourneyFixture
{
protected:
    Journey()
        : JourneyFixture(kJourneyAccounts,
                         {u"--bots"_s, u"4"_s, u"--bot-tick"_s, u"400"_s, u"--log-level"_s, u"info"_s})
    {
    }

    void programStarted() override
    {
        ASSERT_TRUE(m_program->main().isMaximized()) << "the program starts maximised";
    }

    template <typename Window> Window *sessionWindow(TChildKind kind)
    {
        return qobject_cast<Window *>(main().SessionWindow(kind));
    }

    QWidget *windowOfTab(int index) { return tabStrip()->window(index); }
};

// Logging in fills the room; a line typed in the room comes back in its view and reaches the others.
TEST_F(Journey, LoginFillsTheRoomAndALineIsEchoed)
{
    Tform_salon *room = program().room();
    EXPECT_TRUE(program().inFront(room));
    EXPECT_GT(program().memberList()->model()->rowCount(), 0);
    ChatPeer &alice = peer(u"alice"_s);
    QTRY_VERIFY_WITH_TIMEOUT(program().memberRow(u"alice"_s).isValid(), kWait);

    program().typeLine(room, u"Bonjour tout le monde"_s);
    QTRY_VERIFY_WITH_TIMEOUT(ProgramUnderTest::viewText(room).contains(u"Bonjour tout le monde"_s), kWait);
    EXPECT_TRUE(alice.waitFor(u"70"_s, u"Bonjour tout le monde"_s));
    EXPECT_TRUE(room->findChild<QLineEdit *>(u"text_envoi"_s)->text().isEmpty());
}

// Someone writes privately: a window opens behind the room with the line and a sound, the user
// answers in it; then two more people write at once.
TEST_F(Journey, PrivateLinesFromOthersOpenWindowsAndTheAnswersArrive)
{
    ChatPeer &alice = peer(u"alice"_s);
    const int tabsBefore = tabStrip()->count();
    const int soundsBefore = int(program().sounds().size());
    writeTo(alice, demoIdent(), u"Coucou demo, tu es là ?"_s);
    QTRY_VERIFY_WITH_TIMEOUT(program().privateWith(u"alice"_s) != nullptr, kWait);
    Tform_prive *window = program().privateWith(u"alice"_s);
    QTRY_VERIFY_WITH_TIMEOUT(ProgramUnderTest::viewText(window).contains(u"Coucou demo, tu es là ?"_s),
                             kWait);
    EXPECT_EQ(tabStrip()->count(), tabsBefore + 1);
    EXPECT_GT(program().sounds().size(), soundsBefore) << "a sound is asked for";
    // It came in behind: the room stays in front.
    EXPECT_TRUE(program().inFront(program().room()));

    program().clickTab(tabStrip()->indexOfWidget(window));
    QTRY_VERIFY_WITH_TIMEOUT(program().inFront(window), kWait);
    EXPECT_TRUE(main().isMaximized());
    program().typeLine(window, u"Oui, bonjour Alice"_s);
    EXPECT_TRUE(alice.waitFor(u"72"_s, u"Oui, bonjour Alice"_s));
    QTRY_VERIFY_WITH_TIMEOUT(ProgramUnderTest::viewText(window).contains(u"Oui, bonjour Alice"_s), kWait);

    // Two more at once.
    ChatPeer &bob = peer(u"bob"_s);
    ChatPeer &carol = peer(u"carol"_s);
    writeTo(bob, demoIdent(), u"Salut, c'est Bob"_s);
    writeTo(carol, demoIdent(), u"Et moi Carol"_s);
    QTRY_VERIFY_WITH_TIMEOUT(program().privateWith(u"bob"_s) && program().privateWith(u"carol"_s), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(
        ProgramUnderTest::viewText(program().privateWith(u"bob"_s)).contains(u"Salut, c'est Bob"_s), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(
        ProgramUnderTest::viewText(program().privateWith(u"carol"_s)).contains(u"Et moi Carol"_s), kWait);
    EXPECT_TRUE(program().inFront(window)) << "the conversation the user is in stays in front";
    for (const char16_t *who : {u"bob", u"carol"}) {
        Tform_prive *w = program().privateWith(QString::fromUtf16(who));
        program().clickTab(tabStrip()->indexOfWidget(w));
        QTRY_VERIFY_WITH_TIMEOUT(program().inFront(w), kWait);
    }
    program().typeLine(program().privateWith(u"carol"_s), u"Bonjour Carol"_s);
    EXPECT_TRUE(carol.waitFor(u"72"_s, u"Bonjour Carol"_s));
}

// A conversation opened from the member list: in front, a line sent, closed with "Terminer".
TEST_F(Journey, PrivateFromTheMemberListClosedWithTerminer)
{
    ChatPeer &alice = peer(u"alice"_s);
    QTRY_VERIFY_WITH_TIMEOUT(program().memberRow(u"alice"_s).isValid(), kWait);
    program().doubleClick(program().memberList(), program().memberRow(u"alice"_s));
    QTRY_VERIFY_WITH_TIMEOUT(program().privateWith(u"alice"_s) != nullptr, kWait);
    Tform_prive *window = program().privateWith(u"alice"_s);
    QTRY_VERIFY_WITH_TIMEOUT(program().inFront(window), kWait);

    program().typeLine(window, u"On parle en privé ?"_s);
    EXPECT_TRUE(alice.waitFor(u"72"_s, u"On parle en privé ?"_s));

    const int tabs = tabStrip()->count();
    QPointer<Tform_prive> guard(window);
    program().click(testui::child<QPushButton>(window, "BoutonTerminer"));
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), kWait);
    EXPECT_EQ(tabStrip()->count(), tabs - 1);
    EXPECT_EQ(program().privateWith(u"alice"_s), nullptr);
}

// Every tab by a click and by its shortcut, the main window maximised or not, with a private
// conversation among them; then the window commands, which arrange without moving the selection.
class TabJourney : public Journey, public ::testing::WithParamInterface<bool>
{
};

TEST_P(TabJourney, EveryTabByClickAndShortcutAndEveryWindowCommand)
{
    if (!GetParam()) {
        main().showNormal();
        QTRY_VERIFY_WITH_TIMEOUT(!main().isMaximized(), kWait);
    }
    ChatPeer &alice = peer(u"alice"_s);
    writeTo(alice, demoIdent(), u"Un privé parmi les onglets"_s);
    QTRY_VERIFY_WITH_TIMEOUT(program().privateWith(u"alice"_s) != nullptr, kWait);

    // The News page waits for its first look: the web engine has not started with the session.
    auto *news = sessionWindow<Tform_browser>(TChildKind::News);
    ASSERT_NE(news, nullptr);
    EXPECT_FALSE(news->HasWebView());
    EXPECT_TRUE(news->PendingAddress().isValid());

    TMDITab *strip = tabStrip();
    for (int i = 0; i < strip->count(); ++i) {
        const bool firstPage = windowOfTab(i) == news;
        const QString stage = firstPage ? u"the web engine starts"_s : u"click on tab "_s + QString::number(i);
        if (firstPage)
            program().watchdog().allowSlowStage(stage, 3000);
        program().watchdog().setStage(stage);
        program().clickTab(i);
        EXPECT_TRUE(QTest::qWaitFor([&] { return program().inFront(windowOfTab(i)); }, kWait)) << "tab " << i;
        EXPECT_EQ(strip->currentIndex(), i);
        if (firstPage) {
            // Its tab was selected: the engine starts and the page loads.
            QTRY_VERIFY_WITH_TIMEOUT(news->HasWebView(), kWait);
            auto *view = testui::child<QWebEngineView>(news, "WebBrowser");
            QTRY_VERIFY_WITH_TIMEOUT(view->url().isValid() && !view->page()->isLoading(), kWait);
        }
    }
    EXPECT_EQ(program().watchdog().slowStageExcess(), 0);
    EXPECT_FALSE(news->PendingAddress().isValid());
    const struct {
        Qt::Key key;
        TChildKind kind;
    } shortcuts[] = {{Qt::Key_D, TChildKind::Debug},
                     {Qt::Key_L, TChildKind::RoomList},
                     {Qt::Key_N, TChildKind::UserSearch},
                     {Qt::Key_I, TChildKind::Infos},
                     {Qt::Key_S, TChildKind::Room}};
    for (const auto &s : shortcuts) {
        program().watchdog().setStage(u"shortcut"_s);
        program().pressKeys(s.key, Qt::ControlModifier);
        QWidget *window = s.kind == TChildKind::Debug ? static_cast<QWidget *>(main().DebugWindow())
                                                      : main().SessionWindow(s.kind);
        EXPECT_TRUE(QTest::qWaitFor([&] { return program().inFront(window); }, kWait)) << int(s.kind);
    }

    // The window commands keep the selected tab in front.
    Tform_prive *window = program().privateWith(u"alice"_s);
    program().clickTab(strip->indexOfWidget(window));
    QTRY_VERIFY_WITH_TIMEOUT(program().inFront(window), kWait);
    for (const char16_t *name : {u"Cascade1", u"Mosaquehorizontale1", u"ouspleincran1", u"outRstaurer1"}) {
        program().watchdog().setStage(QString::fromUtf16(name));
        ASSERT_TRUE(program().chooseMenuItem(main().action(QString::fromUtf16(name))));
        EXPECT_TRUE(QTest::qWaitFor([&] { return program().inFront(window); }, kWait))
            << QString::fromUtf16(name).toStdString();
    }
    program().watchdog().setStage(u"maximise all"_s);
    // Maximised, the area shows one window at a time, the others come maximised when selected.
    ASSERT_TRUE(program().chooseMenuItem(main().action(u"ouspleincran1"_s)));
    QTRY_VERIFY_WITH_TIMEOUT(program().subWindowOf(window)->isMaximized(), kWait);
    EXPECT_TRUE(program().inFront(window));
    program().clickTab(0);
    QTRY_VERIFY_WITH_TIMEOUT(program().inFront(windowOfTab(0)), kWait);
    EXPECT_TRUE(program().subWindowOf(windowOfTab(0))->isMaximized());
    program().clickTab(strip->indexOfWidget(window));
    QTRY_VERIFY_WITH_TIMEOUT(program().inFront(window), kWait);
    program().watchdog().setStage(u"minimise all"_s);
    ASSERT_TRUE(program().chooseMenuItem(main().action(u"Toutrduire1"_s)));
    QTRY_VERIFY_WITH_TIMEOUT(program().subWindowOf(window)->isMinimized(), kWait);
    EXPECT_EQ(strip->currentIndex(), strip->indexOfWidget(window));
    ASSERT_TRUE(program().chooseMenuItem(main().action(u"outRstaurer1"_s)));
    QTRY_VERIFY_WITH_TIMEOUT(program().inFront(window), kWait);

    // The commands that open windows.
    program().watchdog().setStage(u"statistics"_s);
    ASSERT_TRUE(program().chooseMenuItem(main().action(u"AfficherStats1"_s)));
    QTRY_VERIFY_WITH_TIMEOUT(main().StatsWindow() && main().StatsWindow()->isVisible(), kWait);
    main().StatsWindow()->close();
    program().watchdog().setStage(u"multilines"_s);
    ASSERT_TRUE(program().chooseMenuItem(main().action(u"AfficherMultilines1"_s)));
    QTRY_VERIFY_WITH_TIMEOUT(main().AsciiWindow() && main().AsciiWindow()->isVisible(), kWait);
    main().AsciiWindow()->close();
    // The preferences and the about box are modal: each is seen, then closed by its default answer.
    const qsizetype modals = program().modalTexts().size();
    program().watchdog().setStage(u"preferences"_s);
    ASSERT_TRUE(program().chooseMenuItem(main().action(u"Configuration1"_s)));
    QTRY_COMPARE_WITH_TIMEOUT(program().modalTexts().size(), modals + 1, kWait);
    program().watchdog().setStage(u"about"_s);
    ASSERT_TRUE(program().chooseMenuItem(main().action(u"APropos1"_s)));
    QTRY_COMPARE_WITH_TIMEOUT(program().modalTexts().size(), modals + 2, kWait);
    EXPECT_TRUE(program().inFront(window));
}

INSTANTIATE_TEST_SUITE_P(MainWindow, TabJourney, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "Maximised" : "Normal"; });

// Joining a person's room from the room list, the user search and the notify list brings the room
// window forward.
class JoinJourney : public Journey
{
protected:
    void beforeProgramStarts() override
    {
        // alice is on demo's notify list.
        testsupport::writeFile(m_data + u"/NOTIFY.qel"_s, "alice\r\n");
    }

    void expectRoomInFront(const QString &roomName)
    {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return program().room()->roomName().contains(roomName, Qt::CaseInsensitive); }, kWait))
            << "in " << program().room()->roomName().toStdString() << ", not " << roomName.toStdString()
            << "; waiting to be sent: " << main().Dispatcher().Cache().lines().join(u" | "_s).toStdString()
            << "\n"
            << m_server.log().toStdString();
        QTRY_VERIFY_WITH_TIMEOUT(program().inFront(program().room()), kWait);
    }
};

TEST_F(JoinJourney, FromTheRoomListTheSearchAndTheNotifyList)
{
    // Room list: a double click on Lyon.
    program().pressKeys(Qt::Key_L, Qt::ControlModifier);
    auto *list = sessionWindow<Tform_salons>(TChildKind::RoomList);
    QTRY_VERIFY_WITH_TIMEOUT(program().inFront(list), kWait);
    auto *rooms = list->findChild<QListView *>(u"list_dessalons"_s);
    const auto findLyon = [rooms] {
        const QModelIndexList found = rooms->model()->match(rooms->model()->index(0, 0), Qt::DisplayRole,
                                                            u"Lyon"_s, 1, Qt::MatchStartsWith);
        return found.isEmpty() ? QModelIndex() : found.first();
    };
    QModelIndex lyon;
    QTRY_VERIFY_WITH_TIMEOUT((lyon = findLyon()).isValid(), kWait);
    rooms->scrollTo(lyon);
    program().doubleClick(rooms, lyon);
    expectRoomInFront(u"Lyon"_s);

    // User search: alice is in Paris; "Rejoindre dans le salon".
    ChatPeer &alice = peer(u"alice"_s, u"Paris"_s);
    Q_UNUSED(alice);
    program().pressKeys(Qt::Key_N, Qt::ControlModifier);
    auto *search = sessionWindow<Tform_connectes>(TChildKind::UserSearch);
    QTRY_VERIFY_WITH_TIMEOUT(program().inFront(search), kWait);
    auto *text = search->findChild<QLineEdit *>(u"text_rech"_s);
    QTest::mouseClick(text, Qt::LeftButton);
    text->selectAll();
    ProgramUnderTest::typeText(text, u"alice"_s);
    program().click(search->findChild<QPushButton *>(u"btn_rech"_s));
    QListWidget *results = search->findChild<QListWidget *>(u"list_rech"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!results->findItems(u"alice"_s, Qt::MatchStartsWith).isEmpty(), kWait);
    QListWidgetItem *found = results->findItems(u"alice"_s, Qt::MatchStartsWith).first();
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, results->visualItemRect(found).center());
    program().click(search->findChild<QPushButton *>(u"btn_salon"_s));
    expectRoomInFront(u"Paris"_s);

    // Notify list: back to France, then "Rejoindre Salon" on alice's entry.
    program().room()->findChild<QLineEdit *>(u"text_envoi"_s);
    main().JoinRoom(u"France"_s, u"0"_s);
    QTRY_VERIFY_WITH_TIMEOUT(program().room()->roomName().contains(u"France"_s), kWait);
    auto *friends = sessionWindow<Tform_amis>(TChildKind::Friends);
    program().clickTab(tabStrip()->indexOfWidget(friends));
    QTRY_VERIFY_WITH_TIMEOUT(program().inFront(friends), kWait);
    QListWidget *notify = testui::child<QListWidget>(friends, "ListNotify");
    // The notify poll finds alice connected, in her room.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<TNotifys> entries = friends->notifyList().entries();
            return !entries.isEmpty() && entries.first().connected() &&
                   entries.first().Salon.startsWith(u"Paris"_s);
        },
        30000));
    QListWidgetItem *entry = notify->item(0);
    const QPoint where = notify->visualItemRect(entry).center();
    QTest::mouseClick(notify->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseClick(notify->viewport(), Qt::RightButton, {}, where);
    QMenu *popupNotify = testui::child<QMenu>(friends, "PopupNotify");
    QTRY_VERIFY_WITH_TIMEOUT(popupNotify->isVisible(), kWait);
    QTest::mouseClick(popupNotify, Qt::LeftButton, {},
                      popupNotify->actionGeometry(testui::child<QAction>(friends, "RejoindreSalon1")).center());
    expectRoomInFront(u"Paris"_s);
}

// The server goes away and comes back: the program logs in again by itself and rejoins its room.
// Then the server ends the session with 11, and later refuses it with 13: each time the next
// "Connexion" is a whole new login, and no second, automatic one follows.
class SessionJourney : public Journey
{
protected:
    // Connects again as the user does: Modules > Connexion, the saved identity, "Utiliser",
    // "Connexion".
    void connectAgain()
    {
        ASSERT_TRUE(program().chooseMenuItem(main().action(u"SM_Connexion"_s)));
        Tform_connex *dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = main().ConnexWindow()) != nullptr, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(program().inFront(dialog), kWait);
        auto *identities = testui::child<QListWidget>(dialog, "list_id_rapide");
        QTRY_VERIFY_WITH_TIMEOUT(identities->count() > 0, kWait);
        QTest::mouseClick(identities->viewport(), Qt::LeftButton, {},
                          identities->visualItemRect(identities->item(0)).center());
        program().click(testui::child<QPushButton>(dialog, "btn_useid"));
        program().click(testui::child<QPushButton>(dialog, "btn_connex"));
    }

    void expectEndedByTheServer()
    {
        QTRY_VERIFY_WITH_TIMEOUT(program().room() == nullptr, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(main().DebugWindow() && program().inFront(main().DebugWindow()), kWait);
        EXPECT_EQ(main().action(u"SM_Connexion"_s)->text(), u"&Connexion"_s);
        EXPECT_NE(main().Caramail()->State(), QelSChat);
    }

    // The next connect must be a whole login (its first page), followed by no reconnection.
    void expectOneWholeLogin()
    {
        const int webLogins = countInLog(u"login step 1 for demo"_s);
        const int chatLogins = countInLog(u"login \\d+ as demo "_s);
        const QString oldTempId = main().Caramail()->TempID();
        bool lostAtWelcome = false;
        const QMetaObject::Connection watch = QObject::connect(
            main().Caramail(), &TCaramail::OnChatCommande, [&](const QString &command, const QStringList &) {
                if (command == u"100"_s)
                    lostAtWelcome = main().Dispatcher().Cache().lostPending();
            });
        connectAgain();
        ASSERT_TRUE(program().waitForRoom()) << m_server.log().toStdString();
        QObject::disconnect(watch);
        EXPECT_EQ(countInLog(u"login step 1 for demo"_s), webLogins + 1)
            << "a whole login, from its first page";
        EXPECT_EQ(countInLog(u"login \\d+ as demo "_s), chatLogins + 1);
        EXPECT_NE(main().Caramail()->TempID(), oldTempId);
        EXPECT_FALSE(lostAtWelcome) << "a reconnection would follow the login";
        EXPECT_FALSE(main().Dispatcher().Cache().lostPending());
    }
};

TEST_F(SessionJourney, TheServerComesBackThenEndsTheSessionWith11And13)
{
    Tform_salon *room = program().room();
    // The user is in another window (the friends') when the connection goes.
    auto *friends = sessionWindow<Tform_amis>(TChildKind::Friends);
    program().clickTab(tabStrip()->indexOfWidget(friends));
    QTRY_VERIFY_WITH_TIMEOUT(program().inFront(friends), kWait);
    const int joins = countInLog(u"join \\d+ \\(demo\\) -> France"_s);
    m_server.kill();
    QString error;
    ASSERT_TRUE(m_server.start(&error, {u"--accounts"_s, m_dir.path() + u"/accounts.ini"_s, u"--bots"_s,
                                        u"4"_s, u"--bot-tick"_s, u"400"_s}))
        << error.toStdString();
    QTRY_VERIFY_WITH_TIMEOUT(countInLog(u"join \\d+ \\(demo\\) -> France"_s) > joins, 60000);
    EXPECT_EQ(program().room(), room) << "the windows stay across a reconnection";
    ASSERT_TRUE(program().waitForRoom());
    QTRY_VERIFY_WITH_TIMEOUT(!main().Dispatcher().membersLoading(), kWait);
    EXPECT_TRUE(program().inFront(friends)) << "the reconnection leaves the user in the window they were in";

    // 11: the session ends; the next "Connexion" logs in anew.
    m_server.control(u"kick demo"_s);
    expectEndedByTheServer();
    expectOneWholeLogin();

    // 13: the same, with the refusal told in a box.
    m_server.control(u"refuse demo"_s);
    expectEndedByTheServer();
    QTRY_VERIFY_WITH_TIMEOUT(
        program().modalTexts().contains(u"L'administrateur Caramail vous a refusé l'accès!"_s), kWait);
    expectOneWholeLogin();
}

// The faults of a whole session, each on the real program.
class SessionFaults : public SessionJourney
{
protected:
    // The user types a new status in the friends window and sends it with Enter.
    void setStatus(const QString &status)
    {
        auto *friends = sessionWindow<Tform_amis>(TChildKind::Friends);
        program().clickTab(tabStrip()->indexOfWidget(friends));
        QTRY_VERIFY_WITH_TIMEOUT(program().inFront(friends), kWait);
        QLineEdit *text_etat = testui::child<QLineEdit>(friends, "text_etat");
        QTest::mouseClick(text_etat, Qt::LeftButton);
        text_etat->selectAll();
        ProgramUnderTest::typeText(text_etat, status);
        QTest::keyClick(text_etat, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(main().Caramail()->Identity().Status(), status, kWait);
    }

    void choosePresence(const char16_t *item)
    {
        ASSERT_TRUE(program().chooseMenuItem(main().action(QString::fromUtf16(item))));
        QTRY_VERIFY_WITH_TIMEOUT(main().action(QString::fromUtf16(item))->isChecked(), kWait);
    }
};

// Busy saves the status and Normal brings it back; a status saved in a session that ended does not
// come back in the next one.
TEST_F(SessionFaults, ANewSessionForgetsTheStatusSavedByTheLastOne)
{
    setStatus(u"première session"_s);
    choosePresence(u"Occupe1"); // the reason box is answered by its default button (no reason)
    QTRY_VERIFY_WITH_TIMEOUT(main().Caramail()->Identity().Status().startsWith(u"occupé"_s), kWait);

    ASSERT_TRUE(program().chooseMenuItem(main().action(u"SM_Connexion"_s))); // "Déconnexion"
    QTRY_VERIFY_WITH_TIMEOUT(program().room() == nullptr, kWait);
    expectOneWholeLogin();
    setStatus(u"seconde session"_s);
    choosePresence(u"Occupe1");
    QTRY_VERIFY_WITH_TIMEOUT(main().Caramail()->Identity().Status().startsWith(u"occupé"_s), kWait);
    choosePresence(u"FonctionnementNormal1");
    QTRY_COMPARE_WITH_TIMEOUT(main().Caramail()->Identity().Status(), u"seconde session"_s, kWait);
}

// The presence mode the user chose outlives a session the server ended (11): the next login applies
// it again.
TEST_F(SessionFaults, ThePresenceModeOutlivesASessionTheServerEnded)
{
    choosePresence(u"Occupe1");
    QTRY_VERIFY_WITH_TIMEOUT(main().Caramail()->Identity().Status().startsWith(u"occupé"_s), kWait);
    m_server.control(u"kick demo"_s);
    expectEndedByTheServer();
    EXPECT_TRUE(main().action(u"Occupe1"_s)->isChecked());
    expectOneWholeLogin();
    EXPECT_TRUE(main().action(u"Occupe1"_s)->isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(main().Caramail()->Identity().Status().startsWith(u"occupé"_s), kWait);
}

// The private window's preferences button opens the "EasyPhrases" page; "Effacer la conversation"
// keeps the pictures working for the lines that follow.
TEST_F(SessionFaults, PrivateWindowPreferencesPageAndClearedConversation)
{
    ChatPeer &alice = peer(u"alice"_s);
    writeTo(alice, demoIdent(), u"Un sourire :-)"_s);
    QTRY_VERIFY_WITH_TIMEOUT(program().privateWith(u"alice"_s) != nullptr, kWait);
    Tform_prive *window = program().privateWith(u"alice"_s);
    program().clickTab(tabStrip()->indexOfWidget(window));
    QTRY_VERIFY_WITH_TIMEOUT(program().inFront(window), kWait);

    // The dialog opens on its page; the messages a view holds, changed there, apply to this open
    // conversation as soon as OK is clicked.
    int page = -1;
    program().setModalInspector([&](QWidget *modal) {
        if (auto *dialog = qobject_cast<Tform_config *>(modal)) {
            page = dialog->currentPage();
            testui::child<QSpinBox>(dialog, "spin_lignes_vue")->setValue(300);
            QTest::mouseClick(testui::child<QPushButton>(dialog, "btn_ok"), Qt::LeftButton);
        }
    });
    ConversationView *view = testui::child<ConversationView>(window, "rich_prive");
    ASSERT_NE(view->maxMessages(), 300);
    program().click(testui::child<QToolButton>(window, "FlatButton4"));
    QTRY_COMPARE_WITH_TIMEOUT(page, 2, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(view->maxMessages(), 300, kWait);
    EXPECT_EQ(testui::child<ConversationView>(program().room(), "rich_salon")->maxMessages(), 300);
    program().setModalInspector({});

    // Clear, then a new smiley: every picture of the view has its resource.
    QMenu *menu = window->findChild<QMenu *>(u"bsSkinPopupMenu1"_s);
    ASSERT_NE(menu, nullptr);
    QAction *clear = nullptr;
    for (QAction *a : menu->actions()) {
        if (a->text() == u"Effacer la conversation"_s)
            clear = a;
    }
    ASSERT_NE(clear, nullptr);
    clear->trigger();
    EXPECT_FALSE(ProgramUnderTest::viewText(window).contains(u"Un sourire"_s));
    writeTo(alice, demoIdent(), u"Encore :-) et :-)"_s);
    QTRY_VERIFY_WITH_TIMEOUT(ProgramUnderTest::viewText(window).contains(u"Encore"_s), kWait);
    ConversationModel *model = ProgramUnderTest::conversationOf(window);
    ASSERT_NE(model, nullptr);
    int pictures = 0;
    for (qint64 id = model->firstId(); id < model->endId(); ++id) {
        for (const TChatRun &run : model->message(id).runs) {
            if (run.kind != TChatRun::Picture)
                continue;
            ++pictures;
            EXPECT_FALSE(model->pictures().image(int(run.index)).isNull())
                << model->pictures().key(int(run.index)).toStdString();
        }
    }
    EXPECT_GE(pictures, 2);
}

// Someone ignored from the room shows in "Ignorés" as soon as the protection lists' tab is selected.
TEST_F(SessionFaults, IgnoredListIsRefreshedWhenItsTabIsSelected)
{
    ChatPeer &alice = peer(u"alice"_s);
    Q_UNUSED(alice);
    auto *infos = sessionWindow<Tform_infos>(TChildKind::Infos);
    program().clickTab(tabStrip()->indexOfWidget(infos));
    QTRY_VERIFY_WITH_TIMEOUT(program().inFront(infos), kWait);
    program().pressKeys(Qt::Key_S, Qt::ControlModifier);
    Tform_salon *room = program().room();
    QTRY_VERIFY_WITH_TIMEOUT(program().inFront(room), kWait);
    QListView *members = program().memberList();
    QTRY_VERIFY_WITH_TIMEOUT(program().memberRow(u"alice"_s).isValid(), kWait);
    QTest::mouseClick(members->viewport(), Qt::LeftButton, {},
                      members->visualRect(program().memberRow(u"alice"_s)).center());
    program().click(testui::child<QPushButton>(room, "btn_ignorer"));
    QTRY_VERIFY_WITH_TIMEOUT(main().Protection().IsIgnored(u"alice"_s), kWait);

    program().clickTab(tabStrip()->indexOfWidget(infos));
    QTRY_VERIFY_WITH_TIMEOUT(program().inFront(infos), kWait);
    QListWidget *ignored = infos->findChild<QListWidget *>(u"list_ignores"_s);
    ASSERT_NE(ignored, nullptr);
    EXPECT_FALSE(ignored->findItems(u"alice"_s, Qt::MatchContains).isEmpty());
}

} // namespace

// The real executable, started as the demo starts it: it logs in, also as root (its web engine's
// sandbox is then turned off, which it says).
TEST(Executable, StartsAndLogsInAsTheDemoDoes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LocalServer server;
    QString error;
    ASSERT_TRUE(server.start(&error, {u"--bots"_s, u"2"_s})) << error.toStdString();
    ASSERT_TRUE(testsupport::writeFile(dir.path() + u"/config.qel"_s, server.clientConfig()));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"QTWEBENGINE_DISABLE_SANDBOX"_s);
    env.insert(u"ORBELIA_DEMO_PASSWORD"_s, u"demo"_s);
    program.setProcessEnvironment(env);
    program.start(testpaths::built(QStringLiteral("app/orbelia")),
                  {u"--data-dir"_s, dir.path(), u"--demo-identity"_s, u"demo"_s});
    ASSERT_TRUE(program.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(
        server.countMatches(u"join \\d+ \\(demo\\)"_s) > 0 || program.state() == QProcess::NotRunning, 60000);
    EXPECT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
    EXPECT_GT(server.countMatches(u"join \\d+ \\(demo\\)"_s), 0);
    if (::geteuid() == 0) {
        EXPECT_TRUE(program.readAllStandardError().contains("bac à sable")) << "root is told";
    }
    program.terminate();
    program.waitForFinished(10000);
}
