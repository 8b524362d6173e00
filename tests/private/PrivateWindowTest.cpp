/*
 * Drives the private conversation window Tform_prive against a FakePrivateHost, passed for all
 * five host arguments, which records what the window sends, closes, plays and calls. Each test
 * builds fresh windows for the same correspondent, identifier 4711 and nickname Julie, inside a
 * temporary data folder. Anything the window saves per correspondent, such as the sound and style
 * choices, therefore carries from one window to the next within a test. User messages and opened
 * links are captured in lists, so they never reach the screen or the system. A parameterised suite
 * checks the bottom row's layout across panel widths.
 */
#include "FakePrivateHost.h"

#include <ChatRenderState.h>
#include <ConversationModel.h>
#include <ConversationPrinter.h>
#include <ConversationView.h>
#include <DataFolder.h>
#include <Tform_prive.h>
#include <UiMessages.h>

#include <TestSupport.h>
#include <WidgetLookup.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

class PrivateWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The render state is shared by every window, so it is reset here to keep one test's state
        // out of the next.
        ChatRenderState::shared().reset();
        // The host's folder ends in a slash, while DataFolder takes the bare path; both point at
        // the same temporary directory, so logs and saved choices stay inside it.
        host.folder = m_dir.path() + u'/';
        DataFolder::setPath(m_dir.path());
        // The window's sound list comes from here; Boink.wav comes first, and it is the sound a
        // fresh correspondent gets in the sound test.
        host.soundFiles = {u"Boink.wav"_s, u"Ding.wav"_s};
        // Each user message is recorded by its text only, so tests can count refusals and read the
        // last error shown.
        UiMessages::setHandler([this](UiMessages::Kind, const QString &, const QString &text) {
            messages << text;
            return true;
        });
    }
    // The handler captures this fixture, so it is cleared before the fixture is destroyed.
    void TearDown() override { UiMessages::setHandler({}); }

    // Each call builds a new window for the same peer; userOpened tells whether the user started
    // the conversation, and an incoming one plays the arrival sound.
    std::unique_ptr<Tform_prive> open(bool userOpened = true)
    {
        auto w = std::make_unique<Tform_prive>(
            &host, &host, &host, &host, &host, TPrivatePeer::make(u"4711"_s, u"Julie"_s, u"25"_s, u"0"_s, u"Nice"_s),
            userOpened);
        // Links are recorded instead of opened, so link tests see exactly which addresses passed
        // the window's rule.
        w->setUrlOpener([this](const QUrl &url) { opened << url.toString(); });
        return w;
    }

    // A window's controls, by their names.
    static ChatInputLine *input(const std::unique_ptr<Tform_prive> &w)
    {
        return testui::child<ChatInputLine>(w.get(), "text_envoi");
    }
    // Finds a child by object name; the type defaults to QPushButton, and tool buttons, combo
    // boxes and the view pass their own type.
    template <class T = QPushButton> static T *control(const std::unique_ptr<Tform_prive> &w, const char *name)
    {
        return testui::child<T>(w.get(), name);
    }

    QTemporaryDir m_dir;
    FakePrivateHost host;
    QStringList messages;
    QStringList opened;
};

} // namespace

TEST_F(PrivateWindow, ClosingInTheNoNewPrivateModeEndsTheConversationButIgnoringDoesNot)
{
    // With host.mode at 1, closing sends one line carrying the identifier 4711 and counts one
    // close.
    host.mode = 1;
    // skipSound is static, shared by all conversations, so it is set false before each window to
    // see which action raises it.
    PrivateConversation::setSkipSound(false);
    auto w = open();
    control(w, "BoutonTerminer")->click();
    EXPECT_EQ(host.sent, QStringList{u"19\t1\t4711"_s});
    EXPECT_EQ(host.closes, 1);
    EXPECT_TRUE(PrivateConversation::skipSound());
    // A second close of the same window does nothing more.
    w->btn_closeClick();
    EXPECT_EQ(host.closes, 1);

    PrivateConversation::setSkipSound(false);
    host.sent.clear();
    // A second window for the same correspondent: ignoring closes it through the host's
    // ToggleIgnore, sends no line and leaves skipSound false.
    auto other = open();
    control(other, "btn_ignorer")->click();
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_EQ(host.calls, QStringList{u"ToggleIgnore(Julie)"_s});
    EXPECT_EQ(host.closes, 2);
    EXPECT_FALSE(PrivateConversation::skipSound());
}

TEST_F(PrivateWindow, ClosingInTheNormalModeSendsNothing)
{
    auto w = open();
    // btn_close in the host's default mode counts a close but sends nothing.
    control<QToolButton>(w, "btn_close")->click();
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_EQ(host.closes, 1);
}

TEST_F(PrivateWindow, IgnoreOfSomeoneIgnoredAlreadyDoesNotAuthorise)
{
    // Julie is already ignored, so the ignore button makes no host call and never toggles her
    // ignore off.
    host.ignored = {u"Julie"_s};
    auto w = open();
    w->btn_ignorerClick();
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_EQ(host.ignored, QStringList{u"Julie"_s});
}

TEST_F(PrivateWindow, SendingBlanksDoesNothingAndLinesGoToTheHistory)
{
    auto w = open();
    // Whitespace-only input counts as empty: nothing is sent or counted, and the history stays
    // empty.
    input(w)->setText(u"   "_s);
    w->btn_envoyerClick();
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_TRUE(host.counted.isEmpty());
    EXPECT_TRUE(w->history().entries().isEmpty());
    input(w)->setText(u"salut toi"_s);
    w->btn_envoyerClick();
    // The real line goes out with the identifier 4711 and 0100 before the text; the history keeps
    // the text alone, and the input is emptied.
    EXPECT_EQ(host.sent, QStringList{u"72\t4711\t0100salut toi"_s});
    EXPECT_EQ(w->history().entries(), QStringList{u"salut toi"_s});
    EXPECT_TRUE(input(w)->text().isEmpty());
}

// After a reconnection the correspondent is looked for: a line typed meanwhile waits in the input,
// greyed, under a banner that says so; once she is found, it goes to her new identifier, once.
TEST_F(PrivateWindow, ALineWaitsForTheCorrespondentAndGoesToHerNewIdentifier)
{
    auto w = open();
    auto *banner = w->findChild<QLabel *>(u"offline_banner"_s);
    ASSERT_NE(banner, nullptr);
    // With no known identifiers the correspondent cannot be found, so the line typed next must
    // wait.
    host.idents.clear();
    w->setCorrespondentState(CorrespondentState::Searching);
    EXPECT_TRUE(banner->isVisibleTo(w.get()));
    EXPECT_EQ(banner->text(), u"Recherche de Julie sur le chat…"_s);
    input(w)->setText(u"Oui, un café !"_s);
    // While she is searched for, sending keeps the text in the input with the pending property
    // set, and the banner adds that it will leave once she is back.
    w->btn_envoyerClick();
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_TRUE(host.counted.isEmpty());
    EXPECT_EQ(input(w)->text(), u"Oui, un café !"_s);
    EXPECT_TRUE(input(w)->property("pending").toBool());
    EXPECT_TRUE(banner->text().contains(u"elle partira dès que Julie sera de retour"_s));

    // Absent only changes the banner; the waiting line is still not sent.
    w->setCorrespondentState(CorrespondentState::Absent);
    EXPECT_TRUE(banner->text().startsWith(u"Julie n'est plus connecté(e)."_s));
    EXPECT_TRUE(host.sent.isEmpty());

    // Julie now has identifier 4720, so Present sends the waiting line there instead of 4711,
    // empties the input and hides the banner.
    host.idents.insert(u"Julie"_s, u"4720"_s);
    w->setCorrespondentState(CorrespondentState::Present);
    EXPECT_EQ(host.sent, QStringList{u"72\t4720\t0100Oui, un café !"_s});
    EXPECT_TRUE(input(w)->text().isEmpty());
    EXPECT_FALSE(banner->isVisibleTo(w.get()));
    // A repeated Present finds nothing waiting, so the count stays at one.
    w->setCorrespondentState(CorrespondentState::Present);
    EXPECT_EQ(host.sent.size(), 1) << "sent once";
}

// A line the service could not deliver (its answer: the correspondent left) comes back into the
// input, waiting, and the session is asked to look for her; found again, it goes to her.
TEST_F(PrivateWindow, ALineThatDidNotArriveWaitsAgainForTheCorrespondent)
{
    auto w = open();
    input(w)->setText(u"tu es là ?"_s);
    w->btn_envoyerClick();
    input(w)->setText(u"allô ?"_s);
    w->btn_envoyerClick();
    // Here the first line comes back with true, while allô ? does not, so only the second line is
    // left unconfirmed.
    w->ShowPrivateLine(u"0100tu es là ?"_s, true); // the first one arrived
    ASSERT_EQ(host.sent.size(), 2);
    host.idents.clear();
    w->setCorrespondentState(CorrespondentState::Absent);
    // Once the correspondent is gone, the unconfirmed line returns to the input as pending, the
    // host is asked to look for Julie, and the view ends with the gone notice.
    w->ShowCorrespondentGone();
    EXPECT_EQ(input(w)->text(), u"allô ?"_s);
    EXPECT_TRUE(input(w)->property("pending").toBool());
    EXPECT_EQ(host.lookedFor, QStringList{u"Julie"_s});
    EXPECT_TRUE(w->conversationModel()->last().plainText().endsWith(u"Julie n'est plus connecté(e)"_s));

    host.idents.insert(u"Julie"_s, u"4720"_s);
    w->setCorrespondentState(CorrespondentState::Present);
    // On her return the line goes to 4720; three in all counts the two first sends and this
    // resend.
    EXPECT_EQ(host.sent.last(), u"72\t4720\t0100allô ?"_s);
    EXPECT_EQ(host.sent.size(), 3);
}

TEST_F(PrivateWindow, InputIsLimitedTo187Characters)
{
    auto w = open();
    // 200 characters are cut to the limit of 187.
    input(w)->setText(QString(200, u'y'));
    EXPECT_EQ(input(w)->text().size(), 187);
}

TEST_F(PrivateWindow, InsertTextGoesToTheCaret)
{
    auto w = open();
    input(w)->setText(u"ab"_s);
    // With the caret after a, the smiley lands between a and b rather than at the end.
    input(w)->setCursorPosition(1);
    w->InsertText(u":-)"_s);
    EXPECT_EQ(input(w)->text(), u"a:-)b"_s);
}

TEST_F(PrivateWindow, OnlyAllowedLinksAreOpened)
{
    auto w = open();
    // Only the http address opens; the file and telnet ones are refused, each with one user
    // message, hence two messages.
    w->rich_priveJump(u"http://www.exemple.fr"_s);
    w->rich_priveJump(u"file:///etc/passwd"_s);
    w->rich_priveJump(u"telnet://exemple.fr"_s);
    EXPECT_EQ(opened, QStringList{u"http://www.exemple.fr"_s});
    EXPECT_EQ(messages.size(), 2);
}

TEST_F(PrivateWindow, ArrivalPlaysThePersonalSoundOnlyForAnIncomingConversation)
{
    // A conversation the user opened plays nothing; one opened by the other side plays Julie's
    // sound, Boink.wav, the first in the list.
    auto mine = open(true);
    EXPECT_TRUE(host.sounds.isEmpty());
    auto theirs = open(false);
    EXPECT_EQ(host.sounds, QStringList{u"Boink.wav"_s});
    EXPECT_EQ(control<QComboBox>(mine, "BoxSon")->currentText(), u"Boink.wav"_s);
    // The choice is kept for this correspondent.
    control<QComboBox>(theirs, "BoxSon")->setCurrentIndex(1);
    auto again = open(true);
    EXPECT_EQ(control<QComboBox>(again, "BoxSon")->currentText(), u"Ding.wav"_s);
    control<QToolButton>(again, "BoutonSon")->click();
    EXPECT_EQ(host.sounds.last(), u"Ding.wav"_s);
}

TEST_F(PrivateWindow, StyleChoiceIsRememberedPerCorrespondent)
{
    {
        auto w = open();
        w->show();
        control<QComboBox>(w, "combo_color")->setCurrentIndex(5);
        control<QComboBox>(w, "combo_taille")->setCurrentIndex(2);
    }
    auto w = open();
    w->show();
    EXPECT_EQ(control<QComboBox>(w, "combo_color")->currentIndex(), 5);
    EXPECT_EQ(control<QComboBox>(w, "combo_taille")->currentIndex(), 2);
}

// One layout case: the bottom panel's width and the input width expected after layout; name
// becomes the test's suffix.
struct RowCase {
    const char *name;
    int panelWidth;
    int inputWidth;
};

class BottomRow : public PrivateWindow, public ::testing::WithParamInterface<RowCase>
{
};

TEST_P(BottomRow, Positions)
{
    auto w = open();
    const auto part = [&w](const char *name) { return control<QWidget>(w, name); };
    // Only the panel's width changes; layoutBottomRow then places the whole row from it.
    part("panel_bottom")->resize(GetParam().panelWidth, part("panel_bottom")->height());
    w->layoutBottomRow();
    // The expected widths fit panel width minus 400 with a floor of 50: 900 gives 500 and 450
    // gives 50, while 449 and 10 also give 50 rather than 49 or less.
    EXPECT_EQ(input(w)->width(), GetParam().inputWidth);
    // QRect::right() is the last pixel, so right() + 1 is the first free one; the gaps after each
    // control are 5, 10, 5, 5 and 15 pixels.
    EXPECT_EQ(part("btn_envoyer")->x(), input(w)->geometry().right() + 1 + 5);
    EXPECT_EQ(part("labelSon")->x(), part("btn_envoyer")->geometry().right() + 1 + 10);
    EXPECT_EQ(part("BoxSon")->x(), part("labelSon")->geometry().right() + 1 + 5);
    EXPECT_EQ(part("BoutonSon")->x(), part("BoxSon")->geometry().right() + 1 + 5);
    EXPECT_EQ(part("BoutonTerminer")->x(), part("BoutonSon")->geometry().right() + 1 + 15);
}

INSTANTIATE_TEST_SUITE_P(Widths, BottomRow,
                         ::testing::Values(RowCase{"Wide", 900, 500}, RowCase{"Exactly450", 450, 50},
                                           RowCase{"Narrow", 449, 50}, RowCase{"Tiny", 10, 50}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PrivateWindow, ButtonsCallTheHostWithTheNickname)
{
    auto w = open();
    control(w, "btn_profil")->click();
    control(w, "btn_mail")->click();
    control(w, "ButtonNotify")->click();
    control(w, "FlatButton7")->click();
    control<QToolButton>(w, "FlatButton4")->click();
    // Each button passes the nickname to the host, except FlatButton4, which calls Preferences
    // with 2.
    EXPECT_EQ(host.calls, (QStringList{u"Profile(Julie)"_s, u"Mail(Julie)"_s, u"AddToNotify(Julie)"_s,
                                       u"AddBan(Julie)"_s, u"Preferences(2)"_s}));
}

TEST_F(PrivateWindow, PrintHeaderNamesTheCorrespondent)
{
    const QDateTime when(QDate(2026, 12, 13), QTime(10, 0, 0));
    // The header joins the product name, the nickname in quotes, the time and the page out of the
    // total in one line; the document title names the printout alone.
    EXPECT_EQ(ConversationPrinter::privateHeaderText(u"Julie"_s, when, 1, 3),
              u"Orbelia - Privé avec \"Julie\" - 13/12/2026 10:00:00 - Page 1 sur 3"_s);
    EXPECT_EQ(ConversationPrinter::privateDocumentTitle(), u"Impression d'un privé - Orbelia"_s);
}

TEST_F(PrivateWindow, ExportUsesTheNicknameAsTitle)
{
    auto w = open();
    // One received line gives the export some content.
    w->ShowPrivateLine(u"0100bonjour"_s, false);
    const QString path = m_dir.path() + u"/export.html"_s;
    // The HTML export's title is the nickname.
    ASSERT_TRUE(w->exportTo(path, 1));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray html = file.readAll();
    EXPECT_TRUE(html.contains("<title>Julie</title>")) << html.left(400).constData();
    // A path into a folder that does not exist makes exportTo fail and show the export error to
    // the user.
    EXPECT_FALSE(w->exportTo(m_dir.path() + u"/missing/folder/x.txt"_s, 3));
    EXPECT_EQ(messages.last(), u"Erreur durant l'éxportation"_s);
}

// A click on an address in the view opens it (through the link rule), a click on the sender does
// nothing.
TEST_F(PrivateWindow, ClickingAnAddressInTheViewOpensIt)
{
    auto w = open();
    w->resize(700, 400);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->ShowPrivateLine(u"0100voir www.exemple.fr merci"_s, false);
    // endId is one past the last message, so endId() - 1 is the line just shown.
    const qint64 id = w->conversationModel()->endId() - 1;
    const QString text = w->conversationModel()->message(id).plainText();
    // Three characters past the start of www lands inside the address, clear of the sender's name.
    const int at = int(text.indexOf(u"www"_s)) + 3;
    ConversationView *view = control<ConversationView>(w, "rich_prive");
    const QRect rect = view->positionRect(id, at);
    ASSERT_FALSE(rect.isNull());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center() + QPoint(2, 0));
    EXPECT_EQ(opened, QStringList{u"http://www.exemple.fr"_s});
}

// The whole log is reachable: scrolling to the top brings its older lines back, in order.
TEST_F(PrivateWindow, ScrollingToTheTopReadsTheLogBackPageByPage)
{
    QByteArray log;
    // A 1000-line log gives more lines than the view loads at once, so older ones must come in by
    // scrolling.
    for (int i = 1; i <= 1000; ++i)
        log += "[10:00:00] Julie> ligne " + QByteArray::number(i) + "\r\n";
    ASSERT_TRUE(testsupport::writeFile(m_dir.path() + u"/logs/Julie.log"_s, log));
    auto w = open();
    w->resize(700, 400);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ConversationView *view = control<ConversationView>(w, "rich_prive");
    ConversationModel *model = w->conversationModel();
    EXPECT_TRUE(view->atEnd());
    int rounds = 0;
    // Loops while older lines remain unloaded or the view's window starts after the model's first
    // line; the 100-round cap ends the loop if scrolling stops bringing lines.
    while ((model->hasOlder() || view->windowFirst() > model->firstId()) && rounds++ < 100) {
        const qint64 first = view->windowFirst();
        view->verticalScrollBar()->setValue(0);
        // After each scroll to the top, the line that was first stays at the top, so loading older
        // lines keeps the reading position.
        EXPECT_EQ(view->messageTop(first), std::optional<int>(0));
    }
    view->verticalScrollBar()->setValue(0);
    const QList<qint64> shown = view->messagesOnScreen();
    ASSERT_FALSE(shown.isEmpty());
    // At the very top the log's first two lines appear, in order.
    EXPECT_EQ(model->message(shown.first()).plainText(), u"[10:00:00] Julie> ligne 1"_s);
    EXPECT_EQ(model->message(shown.first() + 1).plainText(), u"[10:00:00] Julie> ligne 2"_s);
}
