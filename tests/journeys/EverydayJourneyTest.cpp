// Everyday use on the program as its users start it: the offline state while the chat connection is
// restored, the web tabs, the window arrangement, small and dense screens, the French of the
// interface and the dark skin. Each journey drives the real main window (the start-up of main())
// against the real orbelia-server and checks what the user sees.

#include "ChatCommands.h"
#include "ChatPeer.h"
#include "ChatStyleTable.h"
#include "ConnectionNotice.h"
#include "ConversationView.h"
#include "JourneyFixture.h"
#include "LocalServer.h"
#include "OfflineInput.h"
#include "ProgramUnderTest.h"
#include "ReadableColours.h"
#include "TCaramail.h"
#include "TMDITab.h"
#include "TestSupport.h"
#include "Tform_amis.h"
#include "Tform_browser.h"
#include "Tform_connectes.h"
#include "Tform_debug.h"
#include "Tform_main.h"
#include "Tform_prive.h"
#include "Tform_salon.h"
#include "WidgetLookup.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPointer>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {


const QByteArray kEverydayAccounts = "[demo]\npassword=demo\nage=30\nsex=M\ncity=Paris\nbuddies=alice\n"
                             "[alice]\npassword=alice\nage=25\nsex=F\ncity=Lyon\nbuddies=demo\n";

// Where the screenshots of the note go (none when the folder does not exist).
void snapshot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("ORBELIA_SNAPSHOTS");
    if (folder.isEmpty())
        return;
    window->grab().save(folder + u'/' + name + u".png"_s);
}

class Everyday : public JourneyFixture
{
protected:
    Everyday()
        : JourneyFixture(kEverydayAccounts, {u"--bots"_s, u"3"_s, u"--bot-tick"_s, u"400"_s})
    {
    }
};

QLabel *bannerOf(QWidget *window)
{
    return window->findChild<QLabel *>(u"offline_banner"_s);
}

// The server goes away: the status bar and the room and private windows say in French that the
// connection is lost and being restored; a line typed then stays, greyed, in the input, and goes
// out once the room is joined again. The debug console speaks French about the refused connection.
TEST_F(Everyday, OfflineStateKeepsTheTypedLineAndSendsItAfterTheReconnection)
{
    ChatPeer &alice = peer(u"alice"_s);
    alice.send(ChatCommands::privateMessage(demoIdent(), u"0100"_s, u"Coucou"_s));
    QTRY_VERIFY_WITH_TIMEOUT(program().privateWith(u"alice"_s) != nullptr, kWait);
    Tform_prive *window = program().privateWith(u"alice"_s);
    Tform_salon *room = program().room();
    const int joins = countInLog(u"join \\d+ \\(demo\\) -> France"_s);

    program().watchdog().setStage(u"server down"_s);
    m_server.kill();
    auto *panel = main().statusBar()->findChild<QLabel *>(u"ConnectionPanel"_s);
    QTRY_VERIFY_WITH_TIMEOUT(
        (panel = main().statusBar()->findChild<QLabel *>(u"ConnectionPanel"_s)) && panel->isVisible(), kWait);
    EXPECT_EQ(panel->text(), ConnectionNotice::lostText());
    EXPECT_TRUE(panel->text().contains(u"Connexion perdue"_s));
    for (QWidget *w : {static_cast<QWidget *>(room), static_cast<QWidget *>(window)}) {
        ASSERT_NE(bannerOf(w), nullptr);
        EXPECT_TRUE(bannerOf(w)->isVisibleTo(w));
        EXPECT_TRUE(bannerOf(w)->text().contains(u"reconnexion en cours"_s));
    }

    // A line typed while offline stays in the input, greyed and waiting.
    program().typeLine(room, u"Ligne tapée pendant la coupure"_s);
    auto *input = room->findChild<QLineEdit *>(u"text_envoi"_s);
    EXPECT_EQ(input->text(), u"Ligne tapée pendant la coupure"_s) << "nothing typed disappears";
    EXPECT_TRUE(input->property("pending").toBool());
    EXPECT_NE(input->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_TRUE(bannerOf(room)->text().contains(u"en attente"_s));
    snapshot(&main(), u"offline-pending-line"_s);

    // The refused reconnections are told in French in the debug console.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            Tform_debug *debug = main().DebugWindow();
            for (int i = 0; debug && i < debug->lineCount(); ++i) {
                if (debug->lineText(i).contains(u"Connexion refusée"_s))
                    return true;
            }
            return false;
        }(),
        60000);
    Tform_debug *debug = main().DebugWindow();
    for (int i = 0; i < debug->lineCount(); ++i)
        EXPECT_FALSE(debug->lineText(i).contains(u"Connection refused"_s))
            << debug->lineText(i).toStdString();

    program().watchdog().setStage(u"server back"_s);
    QString error;
    ASSERT_TRUE(m_server.start(&error, serverOptions())) << error.toStdString();
    QTRY_VERIFY_WITH_TIMEOUT(countInLog(u"join \\d+ \\(demo\\) -> France"_s) > joins, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(ProgramUnderTest::viewText(room).contains(u"Ligne tapée pendant la coupure"_s),
                             kWait);
    EXPECT_TRUE(input->text().isEmpty());
    EXPECT_FALSE(input->property("pending").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isVisible(), kWait);
    EXPECT_FALSE(bannerOf(room)->isVisibleTo(room));
    // Alice did not come back with the service: her window says so, until she is there again.
    QTRY_VERIFY_WITH_TIMEOUT(bannerOf(window)->text().startsWith(u"alice n'est plus connecté(e)"_s), kWait);
    EXPECT_TRUE(bannerOf(window)->isVisibleTo(window));
    peer(u"alice"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!bannerOf(window)->isVisibleTo(window), kWait);
}

// A line changed by the user while it waits is no longer sent by itself: it stays in the input.
TEST_F(Everyday, AWaitingLineTheUserEditsStaysInTheInput)
{
    Tform_salon *room = program().room();
    const int joins = countInLog(u"join \\d+ \\(demo\\) -> France"_s);
    m_server.kill();
    QTRY_VERIFY_WITH_TIMEOUT(main().Session().connectionNotice()->isRestoring(), kWait);
    program().typeLine(room, u"Premier jet"_s);
    auto *input = room->findChild<QLineEdit *>(u"text_envoi"_s);
    ASSERT_TRUE(input->property("pending").toBool());
    QTest::keyClick(input, Qt::Key_Backspace);
    EXPECT_FALSE(input->property("pending").toBool());
    QString error;
    ASSERT_TRUE(m_server.start(&error, serverOptions())) << error.toStdString();
    QTRY_VERIFY_WITH_TIMEOUT(countInLog(u"join \\d+ \\(demo\\) -> France"_s) > joins, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!main().Session().connectionNotice()->isRestoring(), kWait);
    EXPECT_EQ(input->text(), u"Premier je"_s);
    EXPECT_FALSE(ProgramUnderTest::viewText(room).contains(u"Premier je"_s));
}

// Closing a maximised web tab by its close button brings back the tab the user came from, still
// maximised; the debug console stays behind.
TEST_F(Everyday, ClosingAMaximisedWebTabReturnsToTheTabTheUserCameFrom)
{
    ChatPeer &alice = peer(u"alice"_s);
    Q_UNUSED(alice);
    Tform_salon *room = program().room();
    QTRY_VERIFY_WITH_TIMEOUT(program().inFront(room), kWait);
    QListView *members = program().memberList();
    QTRY_VERIFY_WITH_TIMEOUT(program().memberRow(u"alice"_s).isValid(), kWait);
    QTest::mouseClick(members->viewport(), Qt::LeftButton, {},
                      members->visualRect(program().memberRow(u"alice"_s)).center());
    // "Fenêtres > Tous plein écran": the windows are maximised.
    ASSERT_TRUE(program().chooseMenuItem(main().action(u"ouspleincran1"_s)));
    QTRY_VERIFY_WITH_TIMEOUT(program().subWindowOf(room)->isMaximized(), kWait);
    const int tabs = tabStrip()->count();
    // The profile is the first web page shown: the web engine starts, as in the tab journey.
    const QString engineStarts = u"the web engine starts"_s;
    program().watchdog().allowSlowStage(engineStarts, 3000);
    program().watchdog().setStage(engineStarts);
    program().click(testui::child<QPushButton>(room, "btn_profil"));
    QTRY_COMPARE_WITH_TIMEOUT(tabStrip()->count(), tabs + 1, kWait);
    QWidget *page = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((page = tabStrip()->window(tabStrip()->currentIndex())) &&
                                 qobject_cast<Tform_browser *>(page) && program().inFront(page),
                             kWait);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<Tform_browser *>(page)->HasWebView(), kWait);
    EXPECT_EQ(program().watchdog().slowStageExcess(), 0);
    program().watchdog().setStage(u"closing the web tab"_s);
    EXPECT_TRUE(page->windowTitle().startsWith(u"Profil"_s));
    EXPECT_TRUE(program().subWindowOf(page)->isMaximized());

    QPointer<QWidget> guard(page);
    program().click(testui::child<QToolButton>(qobject_cast<Tform_browser *>(page), "btn_close"));
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(tabStrip()->count(), tabs, kWait);
    EXPECT_TRUE(program().inFront(room)) << "back to the room";
    EXPECT_EQ(tabStrip()->currentIndex(), tabStrip()->indexOfWidget(room));
    EXPECT_TRUE(program().subWindowOf(room)->isMaximized()) << "nothing un-maximised";
    EXPECT_FALSE(program().inFront(main().DebugWindow()));
    EXPECT_TRUE(main().isMaximized());
}

// "Fenêtres > Mosaïque" and "Cascade" arrange the windows inside the main window, which keeps its
// size and stays on the screen.
TEST_F(Everyday, ArrangingWindowsNeverResizesTheMainWindow)
{
    main().showNormal();
    QTRY_VERIFY_WITH_TIMEOUT(!main().isMaximized(), kWait);
    const QRect available = main().screen()->availableGeometry();
    main().resize(QSize(900, 600).boundedTo(available.size()));
    QTRY_VERIFY_WITH_TIMEOUT(main().width() <= 900, kWait);
    const QSize before = main().size();
    for (const char16_t *name : {u"Mosaquehorizontale1", u"Cascade1", u"Mosaquehorizontale1"}) {
        program().watchdog().setStage(QString::fromUtf16(name));
        ASSERT_TRUE(program().chooseMenuItem(main().action(QString::fromUtf16(name))));
        // What the arrangement posted (moves, resizes, layouts) is handled before the sizes are read.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(main().size(), before) << QString::fromUtf16(name).toStdString();
        EXPECT_LE(main().width(), available.width());
        EXPECT_LE(main().height(), available.height());
    }
}

// "Exporter" through the real file dialog: each chosen format gives its format, whatever the
// extension typed; the text is UTF-8 with the system's line ends.
TEST_F(Everyday, ExportWritesTheChosenFormatAndTextInUtf8)
{
    Tform_salon *room = program().room();
    program().typeLine(room, u"Une tête bien faite"_s);
    QTRY_VERIFY_WITH_TIMEOUT(ProgramUnderTest::viewText(room).contains(u"Une tête bien faite"_s), kWait);
    const struct {
        int filter;
        const char16_t *name;
        QByteArray starts;
    } cases[] = {{0, u"page.html", "<"}, {1, u"document.txt", "{\\rtf"}, {2, u"texte.html", ""}};
    for (const auto &c : cases) {
        const QString path = m_dir.path() + u'/' + QString::fromUtf16(c.name);
        QStringList buttons;
        program().setModalInspector([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            if (!dialog)
                return;
            for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
                buttons << b->text();
            // The dialog refuses a name while it still reads its folder: the user types it again
            // until it is taken.
            const QPointer<QFileDialog> open(dialog);
            for (int attempt = 0; attempt < 50 && open && open->isVisible(); ++attempt) {
                open->selectNameFilter(open->nameFilters().value(c.filter));
                // As a person does: the name typed into the name field, then the save button.
                auto *name = open->findChild<QLineEdit *>(u"fileNameEdit"_s);
                auto *buttons = open->findChild<QDialogButtonBox *>(u"buttonBox"_s);
                QPushButton *save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
                if (name && save) {
                    name->setText(path);
                    if (save->isEnabled())
                        save->click();
                } else {
                    open->selectFile(path);
                    static_cast<QDialog *>(open.data())->accept();
                }
                // Taken: the dialog closes; refused: another try once it had a moment.
                (void)QTest::qWaitFor([&] { return !open || !open->isVisible(); }, 100);
            }
        });
        // The dialog may not take a name before its folder is read: the user tries again.
        for (int attempt = 0; attempt < 3 && !QFileInfo::exists(path); ++attempt) {
            program().click(testui::child<QPushButton>(room, "FlatButton3"));
            (void)QTest::qWaitFor([&] { return QFileInfo::exists(path); }, 5000);
        }
        ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        program().setModalInspector({});
        EXPECT_TRUE(buttons.contains(u"Annuler"_s)) << buttons.join(u", "_s).toStdString();
        const QByteArray bytes = testsupport::readFile(path);
        EXPECT_TRUE(bytes.trimmed().startsWith(c.starts)) << bytes.left(60).toStdString();
        if (c.filter == 2) {
            EXPECT_TRUE(bytes.contains(u"Une tête bien faite"_s.toUtf8())) << "UTF-8";
            EXPECT_FALSE(bytes.contains("\r\n"));
            EXPECT_FALSE(bytes.trimmed().startsWith("<"));
        }
    }
}

// Qt's own dialogs the program opens speak French: the busy reason's input box.
TEST_F(Everyday, QtStandardDialogsAreInFrench)
{
    QStringList buttons;
    program().setModalInspector([&](QWidget *modal) {
        if (qobject_cast<QInputDialog *>(modal)) {
            for (QAbstractButton *b : modal->findChildren<QAbstractButton *>())
                buttons << b->text().remove(u'&');
        }
    });
    ASSERT_TRUE(program().chooseMenuItem(main().action(u"Occupe1"_s)));
    QTRY_VERIFY_WITH_TIMEOUT(!buttons.isEmpty(), kWait);
    EXPECT_TRUE(buttons.contains(u"Annuler"_s)) << buttons.join(u", "_s).toStdString();
    EXPECT_FALSE(buttons.contains(u"Cancel"_s));
    // Dates the program writes take the French month names.
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 13), u"d MMM yyyy"_s), u"13 déc. 2026"_s);
}

// After the window is resized (tiled, cascaded, maximised) the view still follows the newest line.
TEST_F(Everyday, TheViewFollowsTheNewestLineAfterAResize)
{
    ChatPeer &alice = peer(u"alice"_s);
    Tform_salon *room = program().room();
    auto *view = room->findChild<ConversationView *>(u"rich_salon"_s);
    ASSERT_NE(view, nullptr);
    int n = 0;
    for (const char16_t *name : {u"Mosaquehorizontale1", u"Cascade1", u"ouspleincran1"}) {
        ASSERT_TRUE(program().chooseMenuItem(main().action(QString::fromUtf16(name))));
        for (int i = 0; i < 12; ++i)
            alice.send(ChatCommands::roomMessage(u"0100"_s, u"ligne %1"_s.arg(++n)));
        const QString last = u"ligne %1"_s.arg(n);
        QTRY_VERIFY_WITH_TIMEOUT(ProgramUnderTest::viewText(room).contains(last), kWait);
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->atEnd(); }, kWait))
            << QString::fromUtf16(name).toStdString();
    }
}

// The built-in dark skin: the room and private conversations read on its background (every style at
// least 4.5:1), the lines that were there before included.
TEST_F(Everyday, TheDarkSkinKeepsTheConversationReadable)
{
    ChatPeer &alice = peer(u"alice"_s);
    alice.send(ChatCommands::roomMessage(u"0100"_s, u"Bonsoir tout le monde"_s));
    alice.send(ChatCommands::privateMessage(demoIdent(), u"0100"_s, u"Tu lis bien ce texte ?"_s));
    QTRY_VERIFY_WITH_TIMEOUT(program().privateWith(u"alice"_s) != nullptr, kWait);
    Tform_salon *room = program().room();
    QTRY_VERIFY_WITH_TIMEOUT(ProgramUnderTest::viewText(room).contains(u"Bonsoir"_s), kWait);
    const QList<QAction *> skins = testui::child<QMenu>(&main(), "Skins1")->actions();
    ASSERT_FALSE(skins.isEmpty());
    ASSERT_EQ(skins.last()->text(), u"Nuit"_s);
    ASSERT_TRUE(program().chooseMenuItem(skins.last()));
    QTRY_VERIFY_WITH_TIMEOUT(skins.last()->isChecked(), kWait);
    // Restyling the whole application (every widget polished again) is one long step by nature;
    // the interface must keep drawing after it.
    program().watchdog().restart();
    const QColor background = qApp->palette().color(QPalette::Base);
    EXPECT_TRUE(ReadableColours::isDark(background));
    const ChatStyleTable &table = style_chat();
    for (int i = 0; i < table.count(); ++i)
        EXPECT_GE(ReadableColours::contrast(table.format(i).foreground().color(), background), 4.5)
            << table.style(i).name.toStdString();
    program().clickTab(tabStrip()->indexOfWidget(room));
    QTRY_VERIFY_WITH_TIMEOUT(program().inFront(room), kWait);
    snapshot(&main(), u"dark-skin-room"_s);
    Tform_prive *window = program().privateWith(u"alice"_s);
    program().clickTab(tabStrip()->indexOfWidget(window));
    QTRY_VERIFY_WITH_TIMEOUT(program().inFront(window), kWait);
    snapshot(&main(), u"dark-skin-private"_s);
    // Back to the light built-in skin: the styles' own colours come back.
    main().Skins1Click(1);
    program().watchdog().restart();
    for (int i = 0; i < table.count(); ++i)
        EXPECT_EQ(table.format(i).foreground().color(), table.style(i).color);
}

// The main window opens inside the screen, and where the user left it: its size and place are kept
// in config.qel at quitting.
TEST_F(Everyday, TheMainWindowOpensWhereTheUserLeftIt)
{
    const QRect available = main().screen()->availableGeometry();
    EXPECT_LE(main().normalGeometry().width(), available.width());
    EXPECT_LE(main().normalGeometry().height(), available.height());
    main().showNormal();
    QTRY_VERIFY_WITH_TIMEOUT(!main().isMaximized(), kWait);
    const QRect wanted(available.topLeft() + QPoint(40, 30), QSize(700, 500).boundedTo(available.size()));
    main().setGeometry(wanted);
    QTRY_COMPARE_WITH_TIMEOUT(main().geometry().size(), wanted.size(), kWait);
    main().close();
    EXPECT_TRUE(testsupport::readFile(m_data + u"/config.qel"_s).contains("FenetrePrincipale="));

    m_program.reset();
    m_program = std::make_unique<ProgramUnderTest>(m_server, m_data);
    ASSERT_TRUE(m_program->start());
    // The demo opens maximised; the size it comes back to is the user's.
    EXPECT_EQ(main().normalGeometry().size(), wanted.size());
}

// Every control of a window lies inside it and is at least as large as its content needs (no cut
// off caption), for the room, private, search and friends windows on the screen the test runs on
// (1280x720, a scale of 2, the offscreen 800x600).
class ScreenJourney : public Everyday
{
protected:
    void expectEveryControlShown(QWidget *window, const char *what)
    {
        QTRY_VERIFY_WITH_TIMEOUT(program().inFront(window), kWait);
        QCoreApplication::processEvents();
        // The window itself fits the main window's area (no scrolling of the whole window).
        QMdiSubWindow *sub = program().subWindowOf(window);
        // The status bar's panels come and go (the index's progress, the connection's state): the
        // area and its maximised window settle after them.
        const auto fits = [&] {
            const QRect area = sub->mdiArea()->viewport()->rect();
            return sub->width() <= area.width() && sub->height() <= area.height();
        };
        (void)QTest::qWaitFor(fits, 2000);
        const QRect area = sub->mdiArea()->viewport()->rect();
        EXPECT_LE(sub->width(), area.width()) << what;
        EXPECT_LE(sub->height(), area.height()) << what;
        const QRect inside = window->rect();
        int checked = 0;
        for (QWidget *w : window->findChildren<QWidget *>()) {
            const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) ||
                                 qobject_cast<QComboBox *>(w) || qobject_cast<QListView *>(w);
            if (!control || !w->isVisibleTo(window) || qobject_cast<QLineEdit *>(w->parentWidget()) ||
                qobject_cast<QComboBox *>(w->parentWidget()))
                continue;
            ++checked;
            // Inside a scroll area, a control is reached by scrolling: it must lie inside the
            // area's contents, and the area inside the window.
            QWidget *frame = window;
            for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
                if (auto *area = qobject_cast<QScrollArea *>(p); area && area->widget()) {
                    frame = area->widget();
                    break;
                }
            }
            if (frame != window) {
                const QRect r(w->mapTo(frame, QPoint(0, 0)), w->size());
                EXPECT_TRUE(frame->rect().contains(r)) << what << ": " << w->objectName().toStdString();
                continue;
            }
            const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
            EXPECT_TRUE(inside.contains(r))
                << what << ": " << w->objectName().toStdString() << " at " << r.x() << "," << r.y() << " "
                << r.width() << "x" << r.height() << " outside " << inside.width() << "x" << inside.height();
            if (qobject_cast<QAbstractButton *>(w)) {
                EXPECT_GE(w->width(), w->minimumSizeHint().width())
                    << what << ": " << w->objectName().toStdString() << " is cut";
            }
        }
        EXPECT_GT(checked, 3) << what;
    }
};

TEST_F(ScreenJourney, EveryControlOfTheMainWindowsShows)
{
    const QRect available = main().screen()->availableGeometry();
    EXPECT_TRUE(available.contains(main().frameGeometry()) || main().isMaximized());
    EXPECT_LE(main().width(), available.width());
    EXPECT_LE(main().height(), available.height());
    ChatPeer &alice = peer(u"alice"_s);
    alice.send(ChatCommands::privateMessage(demoIdent(), u"0100"_s, u"Bonjour"_s));
    QTRY_VERIFY_WITH_TIMEOUT(program().privateWith(u"alice"_s) != nullptr, kWait);
    Tform_salon *room = program().room();
    program().clickTab(tabStrip()->indexOfWidget(room));
    expectEveryControlShown(room, "room");
    snapshot(&main(), u"room-"_s + QString::number(available.width()) + u"x"_s +
                          QString::number(available.height()) + u"-scale"_s +
                          QString::number(main().devicePixelRatio()));
    Tform_prive *window = program().privateWith(u"alice"_s);
    program().clickTab(tabStrip()->indexOfWidget(window));
    expectEveryControlShown(window, "private");
    QWidget *search = main().SessionWindow(TChildKind::UserSearch);
    program().clickTab(tabStrip()->indexOfWidget(search));
    expectEveryControlShown(search, "search");
    QWidget *friends = main().SessionWindow(TChildKind::Friends);
    program().clickTab(tabStrip()->indexOfWidget(friends));
    expectEveryControlShown(friends, "friends");
}

} // namespace
