/*
 * Tests TextFileSender, which sends a list of lines one at a time to a room or a private target.
 * Each line is built by lineFor, and a pause given in seconds separates the lines. A FakeClock
 * with a FakePause replaces the timer, so advance() runs pauses in virtual time and each sent line
 * is stamped with the moment it left. The tests follow the caption countdown, the finished signal,
 * stop and restart, the chat going down, and identifiers that change during a private send. They
 * also check linesOf, which splits memo text into lines.
 */
#include "TextFileSender.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

// A pause driven by a virtual clock: advance() runs the pause when its time has come.
class FakeClock
{
public:
    qint64 now = 0;
    qint64 due = -1;
    std::function<void()> elapsed;

    // Runs every pause that falls due within ms, in order, and sets now to each due time first so
    // that a line sent from the callback carries it. A callback that starts the next pause sets a
    // new due time, which the loop also runs if it is still inside the window. Example: 2000 ms
    // pauses and advance(60000) from 0 run callbacks at 2000 and 4000, then now ends at 60000.
    void advance(qint64 ms)
    {
        const qint64 until = now + ms;
        while (due >= 0 && due <= until) {
            now = due;
            due = -1;
            // The clock is cleared before the call, so the callback can store the next pause
            // without it being wiped.
            auto f = std::move(elapsed);
            elapsed = nullptr;
            f();
        }
        now = until;
    }
};

class FakePause : public TextFileSender::Pause
{
public:
    explicit FakePause(FakeClock &clock)
        : m_clock(clock)
    {
    }
    void start(int ms, std::function<void()> elapsed) override
    {
        // The due time is absolute on the virtual clock: start(2000) at now 1000 is due at 3000.
        m_clock.due = m_clock.now + ms;
        m_clock.elapsed = std::move(elapsed);
    }
    void stop() override
    {
        // -1 means no pause, which advance treats as nothing to run.
        m_clock.due = -1;
        m_clock.elapsed = nullptr;
    }

private:
    FakeClock &m_clock;
};

struct Sent {
    qint64 at;
    QString line;
};

class TextFileSenderTest : public ::testing::Test
{
protected:
    // The send callback stamps each line with the virtual time, so tests can measure the gaps. The
    // chat-up callback returns chatUp as it stands at each call.
    TextFileSenderTest()
        : sender(
              [this](const QString &line) {
                  sent.push_back({clock.now, line});
              },
              [this] { return chatUp; })
    {
        sender.setPause(std::make_unique<FakePause>(clock));
        QObject::connect(&sender, &TextFileSender::captionChanged,
                         [this](const QString &caption) { captions << caption; });
    }

    static TextFileSender::Target room() { return {u"france"_s, u"Salon"_s, u"0"_s}; }
    static TextFileSender::Target pv() { return {u"Marion"_s, u"Privé"_s, u"123456"_s}; }

    FakeClock clock;
    bool chatUp = true;
    std::vector<Sent> sent;
    QStringList captions;
    // sender is declared after clock, so it is destroyed first; the FakePause it owns still holds
    // a reference to clock.
    TextFileSender sender;
};

QString counting(int n)
{
    return u"Lignes a faire: "_s + QString::number(n) + u".   Cliquez sur Annuler pour interrompre"_s;
}

TEST_F(TextFileSenderTest, ThreeLinesTwoSecondsApartCountingDown)
{
    QSignalSpy finished(&sender, &TextFileSender::finished);
    sender.start(TextFileSender::linesOf(u"un\ndeux\ntrois\n"_s), room(), 2);
    clock.advance(60000);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].line, u"70\t0100un"_s);
    EXPECT_EQ(sent[1].line, u"70\t0100deux"_s);
    EXPECT_EQ(sent[2].line, u"70\t0100trois"_s);
    // The first line leaves inside start, with no pause before it. Each later line waits the 2
    // seconds, giving 0, 2000 and 4000.
    EXPECT_EQ(sent[0].at, 0);
    EXPECT_EQ(sent[1].at, 2000);
    EXPECT_EQ(sent[2].at, 4000);
    // The caption counts the lines left, the one just sent included (3, 2, 1). It then shows the
    // target's name, type and id once the pause after the last line ends.
    const QStringList expected = {counting(3), counting(2), counting(1), u"Nom : france Type : Salon ID : 0"_s};
    EXPECT_EQ(captions, expected);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(sender.isRunning());
}

TEST_F(TextFileSenderTest, EmptyMemoSendsNothing)
{
    QSignalSpy finished(&sender, &TextFileSender::finished);
    // An empty list still ends normally: finished is emitted once and the target caption comes
    // back.
    sender.start(TextFileSender::linesOf(QString()), room(), 1);
    clock.advance(10000);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(captions.last(), u"Nom : france Type : Salon ID : 0"_s);
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(TextFileSenderTest, PrivateTargetPrefix)
{
    sender.start({u"abc"_s, QString(), u"  x  "_s}, pv(), 1);
    clock.advance(10000);
    ASSERT_EQ(sent.size(), 3u);
    // The private prefix is 72, a tab, the target's id, a tab, then 0100.
    EXPECT_EQ(sent[0].line, u"72\t123456\t0100abc"_s);
    // Empty lines and blanks go as they are.
    EXPECT_EQ(sent[1].line, u"72\t123456\t0100"_s);
    EXPECT_EQ(sent[2].line, u"72\t123456\t0100  x  "_s);
    EXPECT_EQ(captions.last(), u"Nom : Marion Type : Privé ID : 123456"_s);
}

// Each line to a private conversation goes to the identifier the correspondent has at that moment:
// after a reconnection gave her a new one, the next line follows her; while she has none, the
// sending stops and says so.
TEST_F(TextFileSenderTest, PrivateLinesFollowTheCorrespondentsIdentifierOfTheMoment)
{
    QString current = u"123456"_s;
    QStringList messages;
    // The callback maps the alias to its id at that moment; an empty result means the
    // correspondent cannot be reached.
    sender.setPrivateIdent([&current](const QString &alias) { return alias == u"Marion"_s ? current : QString(); });
    QObject::connect(&sender, &TextFileSender::message, [&messages](const QString &m) { messages << m; });
    sender.start({u"un"_s, u"deux"_s, u"trois"_s, u"quatre"_s}, pv(), 1);
    current = u"777"_s;
    // The first line went out during start with 123456. One pause later the second line uses the
    // id read then, 777.
    clock.advance(1000);
    current.clear();
    // With no id, the next pause ends the send with the message instead of a line.
    clock.advance(10000);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].line, u"72\t123456\t0100un"_s);
    EXPECT_EQ(sent[1].line, u"72\t777\t0100deux"_s);
    EXPECT_EQ(messages, QStringList{u"Envoi interrompu : Marion n'est pas joignable pour l'instant"_s});
    EXPECT_FALSE(sender.isRunning());
}

TEST_F(TextFileSenderTest, CancelDuringPauseSendsNothingMore)
{
    QSignalSpy finished(&sender, &TextFileSender::finished);
    sender.start({u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}, room(), 3);
    clock.advance(3000); // the second line goes
    ASSERT_EQ(sent.size(), 2u);
    clock.advance(1500); // in the middle of the pause after it
    sender.stop();
    EXPECT_EQ(captions.last(), u"Nom : france Type : Salon ID : 0"_s);
    clock.advance(60000);
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_FALSE(sender.isRunning());
    // stop emits finished once even though three lines were left.
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(TextFileSenderTest, LineWithTabIsSentWithIt)
{
    sender.start({u"a\tb"_s}, room(), 1);
    // No advance is needed, since the first line leaves inside start.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].line, u"70\t0100a\tb"_s);
}

TEST(TextFileSenderLine, CorrespondentIdentifierCannotSplitTheLine)
{
    // The identifier comes from the network: a line break or a tab in it must not start another line
    // or move the text into another field.
    const TextFileSender::Target target{u"Eve"_s, u"Privé"_s, u"10\n99\t01\r"_s};
    // Control characters are removed rather than replaced, so the id fields join as 109901.
    EXPECT_EQ(TextFileSender::lineFor(target, u"salut"_s), u"72\t109901\t0100salut"_s);
}

TEST_F(TextFileSenderTest, NoTargetShowsMessageAndSendsNothing)
{
    QSignalSpy message(&sender, &TextFileSender::message);
    sender.start({u"x"_s}, {}, 1);
    // A target type that is neither Salon nor Privé is refused like an empty target; each refused
    // start emits the message.
    sender.start({u"x"_s}, {u"Liste"_s, u"Autre"_s, u"0"_s}, 1);
    clock.advance(10000);
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(message.count(), 2);
    EXPECT_EQ(message.at(0).at(0).toString(), u"Vous devez d'abord selectionner un salon ou un privé"_s);
}

TEST_F(TextFileSenderTest, ChatDownEndsBeforeNextLine)
{
    sender.start({u"1"_s, u"2"_s, u"3"_s}, room(), 1);
    chatUp = false;
    clock.advance(10000);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sender.isRunning());
    EXPECT_EQ(captions.last(), u"Nom : france Type : Salon ID : 0"_s);
}

TEST_F(TextFileSenderTest, RestartStopsTheRunningSend)
{
    sender.start({u"a1"_s, u"a2"_s, u"a3"_s}, room(), 5);
    clock.advance(1000);
    // The new start stops the first send at 1000, before a2's 5-second pause ends, so no a line
    // follows b1.
    sender.start({u"b1"_s, u"b2"_s}, pv(), 1);
    clock.advance(60000);
    QStringList lines;
    for (const Sent &s : sent)
        lines << s.line;
    EXPECT_EQ(lines, (QStringList{u"70\t0100a1"_s, u"72\t123456\t0100b1"_s, u"72\t123456\t0100b2"_s}));
}

TEST_F(TextFileSenderTest, PauseOutsideRangeIsOneSecond)
{
    for (int pause : {0, 6, -3}) {
        sent.clear();
        // Each of these values is replaced by 1 second: one advance of 1000 sends both lines, 1000
        // ms apart.
        sender.start({u"1"_s, u"2"_s}, room(), pause);
        clock.advance(1000);
        ASSERT_EQ(sent.size(), 2u) << pause;
        EXPECT_EQ(sent[1].at - sent[0].at, 1000) << pause;
        // Lets the pause after the last line run out, so the loop has ended before the next value
        // starts.
        clock.advance(10000);
    }
}

TEST_F(TextFileSenderTest, StopFromTheSendCacheIsHonoured)
{
    // Handing a line over can end in a reconnection that stops the sender; nothing more follows.
    TextFileSender *s = nullptr;
    TextFileSender own(
        [&](const QString &line) {
            sent.push_back({clock.now, line});
            // Stops the sender from inside the send callback; after the pause the test expects no
            // second line.
            s->stop();
        },
        [] { return true; });
    s = &own;
    own.setPause(std::make_unique<FakePause>(clock));
    own.start({u"1"_s, u"2"_s}, room(), 1);
    clock.advance(10000);
    EXPECT_EQ(sent.size(), 1u);
}

TEST(TextFileSenderRealTimer, SendsOnTheEventLoop)
{
    std::vector<QString> sent;
    // No setPause here, so the sender uses its real timer, and finished.wait spins the event loop
    // until the pause ends.
    TextFileSender sender([&](const QString &line) { sent.push_back(line); }, [] { return true; });
    QSignalSpy finished(&sender, &TextFileSender::finished);
    sender.start({u"x"_s}, {u"r"_s, u"Salon"_s, u"0"_s}, 1);
    ASSERT_EQ(sent.size(), 1u);
    // The loop ends after the pause that follows the last line.
    EXPECT_TRUE(finished.wait(3000));
    EXPECT_EQ(sent.size(), 1u);
}

struct LinesCase {
    const char *name;
    const char *text;
    QStringList lines;
};

void PrintTo(const LinesCase &c, std::ostream *os)
{
    *os << c.name;
}

class MemoLinesTest : public ::testing::TestWithParam<LinesCase>
{
};

TEST_P(MemoLinesTest, Split)
{
    EXPECT_EQ(TextFileSender::linesOf(QString::fromUtf8(GetParam().text)), GetParam().lines);
}

// linesOf drops a single final break but keeps a lone break as one empty line. CR LF, a lone CR
// and the paragraph separator all split lines, and blank lines are kept as typed.
INSTANTIATE_TEST_SUITE_P(
    Memo, MemoLinesTest,
    ::testing::Values(LinesCase{"Empty", "", {}}, LinesCase{"OneLine", "a", {u"a"_s}},
                      LinesCase{"FinalBreak", "a\nb\n", {u"a"_s, u"b"_s}},
                      LinesCase{"OnlyBreak", "\n", {QString()}},
                      LinesCase{"EmptyLinesKept", "a\n\n\nb", {u"a"_s, QString(), QString(), u"b"_s}},
                      LinesCase{"CrLf", "a\r\nb\r\n", {u"a"_s, u"b"_s}},
                      LinesCase{"LoneCr", "a\rb", {u"a"_s, u"b"_s}},
                      LinesCase{"ParagraphSeparator", "a\u2029b", {u"a"_s, u"b"_s}},
                      LinesCase{"Blanks", "  \n\t", {u"  "_s, u"\t"_s}}),
    [](const ::testing::TestParamInfo<LinesCase> &info) { return std::string(info.param.name); });

} // namespace
