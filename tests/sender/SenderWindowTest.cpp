/*
 * Drives the tform_ascii window through its named child widgets. Its host callbacks read the
 * fixture's target and chat state and record each line sent. A ManualPause is swapped into the
 * window's sender, so the test decides when each pause ends. Button clicks start, cancel or quit
 * the line-by-line sending, and the window title is checked as the progress caption. File loading
 * and saving go through an injected file chooser, and the message handler collects what would
 * otherwise be shown to the user.
 */
#include "TestSupport.h"
#include "WidgetLookup.h"
#include "tform_ascii.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The pause of the window's sender: run by hand.
class ManualPause : public TextFileSender::Pause
{
public:
    // Both references point into the fixture. pending and lastMs are declared before window, so
    // they outlive the pause that the window's sender owns.
    explicit ManualPause(std::function<void()> &pending, int &lastMs)
        : m_pending(pending)
        , m_lastMs(lastMs)
    {
    }
    void start(int ms, std::function<void()> elapsed) override
    {
        m_lastMs = ms;
        // Only one pause is pending at a time; a new start replaces the stored callback.
        m_pending = std::move(elapsed);
    }
    // Dropping the callback is how a stopped sender is seen: AnnulerStopsAtOnce checks that
    // pending is empty.
    void stop() override { m_pending = nullptr; }

private:
    std::function<void()> &m_pending;
    int &m_lastMs;
};

class SenderWindowTest : public ::testing::Test
{
protected:
    // The host lambdas read target and chatUp at call time, so a test can change them between
    // steps and the window sees the new values.
    SenderWindowTest()
        : window(tform_ascii::Host{[this] { return target; }, [this](const QString &line) { sent << line; },
                                   [this] { return chatUp; }, {}})
    {
        // Replaces the real timer, so no test waits on the event loop.
        window.sender().setPause(std::make_unique<ManualPause>(pending, lastMs));
        window.setMessageHandler([this](const QString &text) { messages << text; });
    }

    void elapse()
    {
        // The callback is moved out before it runs, because running it can start the next pause,
        // which stores a new callback in pending. Clearing pending afterwards would lose that
        // callback.
        auto f = std::move(pending);
        pending = nullptr;
        if (f)
            f();
    }

    // The window's controls, by their names.
    QPlainTextEdit *Flatmemo1() const { return testui::child<QPlainTextEdit>(&window, "Flatmemo1"); }
    QSpinBox *VitesseSec() const { return testui::child<QSpinBox>(&window, "VitesseSec"); }
    QPushButton *button(const char *name) const { return testui::child<QPushButton>(&window, name); }

    TextFileSender::Target target{u"france"_s, u"Salon"_s, u"0"_s};
    bool chatUp = true;
    QStringList sent;
    QStringList messages;
    std::function<void()> pending;
    int lastMs = 0;
    tform_ascii window;
};

TEST_F(SenderWindowTest, ShowingNamesTheTarget)
{
    window.show();
    EXPECT_EQ(window.windowTitle(), u"Envoyer sur le salon france"_s);
    window.hide();
    target = {u"Marion"_s, u"Privé"_s, u"123456"_s};
    window.show();
    EXPECT_EQ(window.windowTitle(), u"Envoyer a Marion"_s);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    window.hide();
}

TEST_F(SenderWindowTest, SendsTheMemoWithTheChosenPause)
{
    Flatmemo1()->setPlainText(u"  /\\_/\\\n ( o.o )\n  > ^ <\n"_s);
    VitesseSec()->setValue(4);
    button("ButOk")->click();
    // The first line leaves on the click itself, before any pause. It gets the room prefix 70, a
    // tab and 0100, and the spin box value of 4 seconds becomes a 4000 ms pause.
    EXPECT_EQ(sent, (QStringList{u"70\t0100  /\\_/\\"_s}));
    EXPECT_EQ(lastMs, 4000);
    // Right after the first line goes, the caption counts 3, the sent line included.
    EXPECT_EQ(window.windowTitle(), u"Lignes a faire: 3.   Cliquez sur Annuler pour interrompre"_s);
    // The tab changes during the loop: the lines still go to the room.
    target = {u"Marion"_s, u"Privé"_s, u"123456"_s};
    elapse();
    elapse();
    elapse();
    EXPECT_EQ(sent.size(), 3);
    EXPECT_EQ(sent.last(), u"70\t0100  > ^ <"_s);
    // After the last pause the title describes the target captured at start (france), not the
    // private one set in between.
    EXPECT_EQ(window.windowTitle(), u"Nom : france Type : Salon ID : 0"_s);
}

TEST_F(SenderWindowTest, AnnulerStopsAtOnce)
{
    Flatmemo1()->setPlainText(u"1\n2\n3\n4\n5"_s);
    button("ButOk")->click();
    elapse();
    ASSERT_EQ(sent.size(), 2);
    button("ButAnnuler")->click();
    EXPECT_FALSE(pending);
    EXPECT_EQ(window.windowTitle(), u"Nom : france Type : Salon ID : 0"_s);
    EXPECT_EQ(sent.size(), 2);
}

TEST_F(SenderWindowTest, QuitterStopsAndHides)
{
    window.show();
    Flatmemo1()->setPlainText(u"1\n2"_s);
    button("ButOk")->click();
    // Quitter comes before any pause elapses, so only the first line has gone.
    button("ButQuitter")->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.sender().isRunning());
    EXPECT_EQ(sent.size(), 1);
}

TEST_F(SenderWindowTest, ClosingTheWindowStops)
{
    window.show();
    Flatmemo1()->setPlainText(u"1\n2"_s);
    button("ButOk")->click();
    window.close();
    EXPECT_FALSE(window.sender().isRunning());
    // This elapse runs nothing, because closing stopped the sender and cleared the pending
    // callback.
    elapse();
    EXPECT_EQ(sent.size(), 1);
}

TEST_F(SenderWindowTest, NoTargetShowsTheMessage)
{
    // An empty target makes the send refuse. The French notice reaches the handler set in the
    // constructor, and no line is sent.
    target = {};
    Flatmemo1()->setPlainText(u"x"_s);
    button("ButOk")->click();
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(messages, (QStringList{u"Vous devez d'abord selectionner un salon ou un privé"_s}));
}

TEST_F(SenderWindowTest, MemoCharactersOutsideTheCodePageBecomeQuestionMarks)
{
    Flatmemo1()->setPlainText(u"é\u00A0€ \U0001F600"_s);
    button("ButOk")->click();
    // Characters the code page can encode pass through unchanged, while the one outside it becomes
    // a question mark.
    EXPECT_EQ(sent, (QStringList{u"70\t0100é\u00A0€ ?"_s}));
}

TEST_F(SenderWindowTest, LoadAndSaveThroughTheDialogs)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(u"in.txt"_s);
    const QString out = dir.filePath(u"out.txt"_s);
    ASSERT_TRUE(testsupport::writeFile(in, "caf\xE9\r\n\r\nfin\r\n"));
    QString answer = in;
    // The chooser is asked with save true only when the answer is the output path. This checks
    // that loading opens a file for reading and saving asks for a file to write.
    window.setFileChooser([&](bool save) {
        EXPECT_EQ(save, answer == out);
        return answer;
    });
    window.BoutonChargerClick();
    // The Windows-1252 file with CR LF endings gives three memo lines, the empty middle one kept.
    EXPECT_EQ(window.memoLines(), (QStringList{u"café"_s, QString(), u"fin"_s}));
    answer = out;
    window.BoutonSauverClick();
    EXPECT_EQ(testsupport::readFile(out), QByteArray("caf\xE9\r\n\r\nfin\r\n"));
    // A cancelled dialog changes nothing.
    answer.clear();
    Flatmemo1()->setPlainText(u"garde"_s);
    window.BoutonChargerClick();
    EXPECT_EQ(Flatmemo1()->toPlainText(), u"garde"_s);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SenderWindowTest, UnreadableFileIsReportedAndMemoKept)
{
    Flatmemo1()->setPlainText(u"garde"_s);
    // loadFile returns false and reports the path through the message handler, leaving the memo
    // text untouched.
    EXPECT_FALSE(window.loadFile(u"/nonexistent/dessin.txt"_s));
    EXPECT_EQ(Flatmemo1()->toPlainText(), u"garde"_s);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(u"dessin.txt"_s));
}

} // namespace
