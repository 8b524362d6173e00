/*
 * Exercises the conversation storage and its helpers. ConversationModel numbers appended messages,
 * announces changes through signals, shares style runs, pictures and sender names, and moves old
 * messages to a spill file that reads back identically. MessageSpill rejects damaged chunks, and
 * LinkStyler restyles links in a built message. HeightIndex keeps running totals of item heights
 * that can be edited at both ends. LogHistory pages a log file backwards, so the model can prepend
 * older messages at negative ids.
 */
#include "ConversationModel.h"
#include "ChatRenderState.h"
#include "ChatStyleTable.h"
#include "ChatTextRenderer.h"
#include "HeightIndex.h"
#include "LinkStyler.h"
#include "LogHistory.h"
#include "MessageBuilder.h"
#include "MessageSpill.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// A message: a link, a blank, then text rendered with its codes.
TChatMessage messageOf(ConversationModel &model, const QString &sender, const QString &codes,
                       const QString &text)
{
    // The sender link uses style 76, which LinkStyler later turns into its plain variant.
    MessageBuilder builder(model);
    builder.setSender(sender);
    builder.appendLink(76, sender + u'>', u"orbelia-member:"_s + sender);
    builder.appendText(0, u" "_s);
    // codes holds two two-character fields, which become the first two ChatStyleIndex arguments.
    RenderChatText(builder, text, ChatStyleIndex(codes.left(2), codes.mid(2, 2), false));
    return builder.take();
}

// What a view lays out of a message: "T<style>:<text>" stretches, "L<style>:<text>><href>" links
// and "P:<key>" pictures.
QStringList looksOf(const ConversationModel &model, const TChatMessage &message)
{
    QStringList looks;
    // The callback runs once per piece in order; a picture is printed by its key in the model's
    // picture table, so equal keys mean a shared picture.
    model.pieces(message, [&](const TChatPiece &p) {
        if (p.isPicture)
            looks << u"P:"_s + model.pictures().key(p.picture);
        else if (!p.href.isEmpty())
            looks << u"L%1:%2>%3"_s.arg(p.style).arg(p.text, p.href);
        else
            looks << u"T%1:%2"_s.arg(p.style).arg(p.text);
    });
    return looks;
}

class ConversationModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Every test starts from the reset shared render state, so styles and pictures from an
        // earlier test do not carry over.
        ChatRenderState::shared().reset();
        m_model.setSpillFolder(m_dir.path());
    }
    // Declared before m_model, so the model is destroyed first, while its spill folder still
    // exists.
    QTemporaryDir m_dir;
    ConversationModel m_model;
};

} // namespace

TEST_F(ConversationModelTest, MessagesAreNumberedInOrderAndAnnounced)
{
    QSignalSpy appended(&m_model, &ConversationModel::appended);
    // append returns the new message's id, counting from 0.
    EXPECT_EQ(m_model.append(messageOf(m_model, u"Julie"_s, u"0102"_s, u"un"_s)), 0);
    EXPECT_EQ(m_model.append(messageOf(m_model, u"Marc"_s, u"0100"_s, u"deux"_s)), 1);
    EXPECT_EQ(appended.count(), 2);
    EXPECT_EQ(m_model.count(), 2);
    EXPECT_EQ(m_model.message(0).plainText(), u"Julie> un"_s);
    EXPECT_EQ(m_model.message(1).sender, u"Marc"_s);
    // Ids past either end give an empty message rather than failing.
    EXPECT_TRUE(m_model.message(2).isEmpty());
    EXPECT_TRUE(m_model.message(-1).isEmpty());

    QSignalSpy changed(&m_model, &ConversationModel::changed);
    // The last message is handed over by reference; it is moved into a builder, extended and
    // assigned back, which emits exactly one changed signal.
    m_model.changeLast([&](TChatMessage &last) {
        MessageBuilder more(m_model, std::move(last));
        more.appendText(5, u" et trois"_s);
        last = more.take();
    });
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(m_model.last().plainText(), u"Marc> deux et trois"_s);

    QSignalSpy cleared(&m_model, &ConversationModel::cleared);
    m_model.clear();
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_TRUE(m_model.isEmpty());
    EXPECT_EQ(m_model.pictures().count(), 0);
}

TEST_F(ConversationModelTest, RunsKeepStylesLinksAndPicturesOncePerConversation)
{
    // Names as they come from the network, each its own copy.
    const QString first = u"Ju"_s + u"lie"_s;
    const QString second = u"Jul"_s + u"ie"_s;
    m_model.append(messageOf(m_model, first, u"0102"_s, u"salut :) :-) #03"_s));
    m_model.append(messageOf(m_model, second, u"0102"_s, u":) encore"_s));
    EXPECT_EQ(m_model.pictures().count(), 3);
    EXPECT_EQ(looksOf(m_model, m_model.message(1)),
              (QStringList{u"L76:Julie>>orbelia-member:Julie"_s, u"T0: "_s, u"P:smiley/SMILE"_s,
                           u"T26: encore"_s}));
    // 7 positions for "Julie> ", 6 for "salut ", then five single positions; each picture counts
    // as one, as the second message's looks show. That makes 18.
    EXPECT_EQ(m_model.message(0).positionCount(), 7 + 6 + 1 + 1 + 1 + 1 + 1);
    // Positions 2 to 8 are taken, the end being exclusive: seven characters of "Julie> salut".
    EXPECT_EQ(m_model.message(0).textBetween(2, 9), u"lie> sa"_s);
    // Both messages of one sender share one copy of the name.
    EXPECT_TRUE(m_model.message(0).sender.isSharedWith(m_model.message(1).sender));
}

// Past the messages kept in memory, older ones go to the temporary file and come back the same.
TEST_F(ConversationModelTest, OldMessagesLeaveMemoryAndComeBackIntact)
{
    // Only SpillChunk messages are kept in memory, so most of the 2000 messages must go through
    // the spill file.
    m_model.setKeptInMemory(ConversationModel::SpillChunk);
    std::vector<QStringList> expected;
    constexpr int kCount = 2000;
    for (int i = 0; i < kCount; ++i) {
        const TChatMessage m = messageOf(m_model, u"Julie"_s, i % 2 ? u"0311"_s : u"0104"_s,
                                         u"message %1 :) www.exemple.fr"_s.arg(i));
        // The looks are taken before append, so they record the message exactly as built.
        expected.push_back(looksOf(m_model, m));
        m_model.append(m);
    }
    // Spilling works in chunks, so up to twice the chunk can be in memory at once.
    EXPECT_LE(m_model.messagesInMemory(), 2 * ConversationModel::SpillChunk);
    EXPECT_GT(m_model.spill().bytes(), 0);
    EXPECT_TRUE(m_model.spill().fileName().startsWith(m_dir.path()));
    qint64 seen = 0;
    // The callback returns true each time, and the test expects all 2000 ids to be visited in
    // order.
    m_model.forEach([&](qint64 id, const TChatMessage &m) {
        EXPECT_EQ(looksOf(m_model, m), expected[size_t(id)]) << id;
        ++seen;
        return true;
    });
    EXPECT_EQ(seen, kCount);
    // Random reads too.
    for (qint64 id : {qint64(1999), qint64(0), qint64(700), qint64(3), qint64(1500)})
        EXPECT_EQ(looksOf(m_model, m_model.message(id)), expected[size_t(id)]);
    // The spill file goes with the conversation.
    const QString file = m_model.spill().fileName();
    EXPECT_TRUE(QFile::exists(file));
    // clear removes the spill file along with the messages.
    m_model.clear();
    EXPECT_FALSE(QFile::exists(file));
}

TEST(MessageSpill, RefusesDamagedChunks)
{
    std::vector<TChatMessage> messages;
    // Bytes that are not in qCompress form are refused.
    EXPECT_FALSE(MessageSpill::decode(QByteArray("not a chunk"), messages));
    // Validly compressed data that is not an encoded chunk is also refused.
    EXPECT_FALSE(MessageSpill::decode(qCompress(QByteArray(64, 'x')), messages));
    TChatMessage m;
    m.text = "abc";
    const QByteArray good = MessageSpill::encode({m});
    EXPECT_TRUE(MessageSpill::decode(good, messages));
    // The encoded form is qCompress output; its payload, cut to 12 bytes and recompressed, must be
    // refused.
    EXPECT_FALSE(MessageSpill::decode(qCompress(qUncompress(good).left(12)), messages));
}

// The private window's link styling on a message: earlier links become plain, address-like words
// become links, and an address in rainbow text is one link that keeps its effect.
TEST_F(ConversationModelTest, LinkStylingOfAMessage)
{
    TChatMessage m =
        messageOf(m_model, u"Julie"_s, u"0102"_s, u"voir www.exemple.fr, écris à a@b.fr (pas a@b)"_s);
    EXPECT_TRUE(LinkStyler::styleMessage(m, m_model));
    // The expected styles come from the style table: text style 26 gets its link variant, and the
    // sender's link style 76 its plain variant.
    const int link = style_chat().linkVariant(26);
    const int plainSender = style_chat().plainVariant(76);
    EXPECT_EQ(looksOf(m_model, m),
              (QStringList{u"T%1:Julie>"_s.arg(plainSender), u"T0: "_s, u"T26:voir "_s,
                           u"L%1:www.exemple.fr>http://www.exemple.fr"_s.arg(link), u"T26:, écris à "_s,
                           u"L%1:a@b.fr>mailto:a@b.fr"_s.arg(link), u"T26: (pas a@b)"_s}));
    // Styling again changes nothing more.
    const QStringList once = looksOf(m_model, m);
    LinkStyler::styleMessage(m, m_model);
    // The first piece, the sender, is left out of the comparison; only the rest must stay the same
    // on a second pass.
    EXPECT_EQ(looksOf(m_model, m).mid(1), once.mid(1));

    TChatMessage rainbow = messageOf(m_model, u"Julie"_s, u"0111"_s, u"va www.a.fr"_s);
    LinkStyler::styleMessage(rainbow, m_model);
    QString linked;
    QList<int> styles;
    m_model.pieces(rainbow, [&](const TChatPiece &p) {
        // "Julie> " takes positions 0 to 6 and "va " 7 to 9, so the address starts at position 10.
        if (p.position >= 10) {
            EXPECT_EQ(p.href, u"http://www.a.fr"_s);
            linked += p.text;
            styles << p.style;
        }
    });
    EXPECT_EQ(linked, u"www.a.fr"_s);
    // Every rainbow piece of the address keeps the link flag and is drawn in blue.
    for (int style : styles) {
        EXPECT_TRUE(style_chat().style(style).link);
        EXPECT_EQ(style_chat().style(style).color, QColor(0, 0, 255));
    }
}

// One parameter set: heights are appended in order, and y must fall in item index. name becomes
// the test's suffix.
struct HeightCase {
    const char *name;
    std::vector<int> heights;
    qint64 y;
    int index;
};

class HeightIndexCases : public ::testing::TestWithParam<HeightCase>
{
};

TEST_P(HeightIndexCases, ItemAtAHeight)
{
    HeightIndex index;
    for (int h : GetParam().heights)
        index.append(h);
    // An item covers from its start up to, but not including, the next one's start. In
    // "FirstBottom", y 9 is still item 0; in "Many", 16×777+3 lies inside item 777. Heights below
    // 0 or past the total clamp to the first or last item.
    EXPECT_EQ(index.indexAt(GetParam().y), GetParam().index);
    qint64 sum = 0;
    for (int i = 0; i < index.size(); ++i) {
        // before(i) must equal the sum of the heights ahead of i.
        EXPECT_EQ(index.before(i), sum);
        sum += GetParam().heights[size_t(i)];
    }
    EXPECT_EQ(index.total(), sum);
}

INSTANTIATE_TEST_SUITE_P(Heights, HeightIndexCases,
                         ::testing::Values(HeightCase{"Empty", {}, 5, 0},
                                           HeightCase{"Above", {10, 20}, -4, 0},
                                           HeightCase{"FirstTop", {10, 20, 30}, 0, 0},
                                           HeightCase{"FirstBottom", {10, 20, 30}, 9, 0},
                                           HeightCase{"SecondTop", {10, 20, 30}, 10, 1},
                                           HeightCase{"Third", {10, 20, 30}, 45, 2},
                                           HeightCase{"Below", {10, 20, 30}, 600, 2},
                                           HeightCase{"Many", std::vector<int>(1000, 16), 16 * 777 + 3, 777}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(HeightIndex, ChangesAtBothEnds)
{
    HeightIndex index;
    for (int i = 0; i < 100; ++i)
        index.append(10);
    index.set(50, 110);
    // 50 items of 10 plus the changed item of 110 gives 610.
    EXPECT_EQ(index.before(51), 50 * 10 + 110);
    index.removeFront(10);
    EXPECT_EQ(index.size(), 90);
    // Removing 10 items from the front moves the 110 item from index 50 to 40, so before(41) is
    // 400 + 110.
    EXPECT_EQ(index.before(41), 40 * 10 + 110);
    index.prepend({5, 5});
    EXPECT_EQ(index.before(2), 10);
    // After the two 5s, index 2 starts at 10 and covers 10 to 19, so y 12 is index 2.
    EXPECT_EQ(index.indexAt(12), 2);
    index.removeBack(50);
    EXPECT_EQ(index.size(), 42);
    // 92 items minus 50 leaves 42: the two 5s and 40 items of 10. The 110 item, now at index 42,
    // is among those removed.
    EXPECT_EQ(index.total(), 10 + 40 * 10);
}

namespace {

class LogHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // Writes bytes to Julie.log in the temporary folder and returns its path.
    QString write(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(u"Julie.log"_s);
        EXPECT_TRUE(testsupport::writeFile(path, bytes));
        return path;
    }
    // Builds a message maker that turns each log line into one text piece in style 1.
    static LogHistory::MakeMessage plain()
    {
        return [](const QString &line, ConversationModel &model) {
            MessageBuilder b(model);
            b.appendText(1, line);
            return b.take();
        };
    }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(LogHistoryTest, PagesComeBackwardsOldestFirst)
{
    QByteArray log;
    for (int i = 1; i <= 1000; ++i)
        log += "[10:00:00] Julie> ligne " + QByteArray::number(i) + " \xe9t\xe9\r\n";
    LogHistory history(write(log), plain());
    // The newest three lines come first, returned oldest first within the page.
    EXPECT_EQ(history.olderLines(3),
              (QStringList{u"[10:00:00] Julie> ligne 998 été"_s, u"[10:00:00] Julie> ligne 999 été"_s,
                           u"[10:00:00] Julie> ligne 1000 été"_s}));
    QStringList all;
    for (QStringList page = history.olderLines(128); !page.isEmpty(); page = history.olderLines(128))
        all = page + all;
    ASSERT_EQ(all.size(), 997);
    for (int i = 0; i < 997; ++i)
        ASSERT_EQ(all[i], u"[10:00:00] Julie> ligne %1 été"_s.arg(i + 1));
    EXPECT_TRUE(history.atStart());
}

TEST_F(LogHistoryTest, OnlyWhatLayBeforeTheEndIsRead)
{
    const QString path = write("un\r\ndeux\r\n");
    // The history is opened before the append, so only these two lines may be read.
    LogHistory history(path, plain());
    // The conversation writes on meanwhile.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("trois\r\n");
    file.close();
    // The line appended after construction is ignored, and the next read finds nothing more.
    EXPECT_EQ(history.olderLines(10), (QStringList{u"un"_s, u"deux"_s}));
    EXPECT_TRUE(history.olderLines(10).isEmpty());
}

TEST_F(LogHistoryTest, HostileFilesStayBounded)
{
    // A line far longer than a read, no final line break, empty lines and a lone CR.
    QByteArray log = "premi\xe8re\r\n\r\n\n";
    log += QByteArray(3 * LogHistory::ReadSize, 'x');
    log += "\r\nfin sans retour";
    LogHistory history(write(log), plain());
    ConversationModel model;
    // The last line is returned even without a final line break.
    const std::vector<TChatMessage> last = history.older(1, model);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].plainText(), u"fin sans retour"_s);
    QStringList rest;
    for (QStringList page = history.olderLines(5); !page.isEmpty(); page = history.olderLines(5))
        rest = page + rest;
    ASSERT_FALSE(rest.isEmpty());
    EXPECT_EQ(rest.first(), u"première"_s);
    for (const QString &line : rest)
        EXPECT_LE(line.size(), 2 * LogHistory::MaxLineBytes);
    // Everything after "première" together holds exactly the run of x's: empty lines give no
    // entries, and the long line is split into several bounded lines.
    EXPECT_EQ(rest.mid(1).join(QString()).size(), 3 * LogHistory::ReadSize);
}

TEST_F(ConversationModelTest, OlderMessagesComeFromTheHistoryBeforeTheFirst)
{
    QByteArray log;
    for (int i = 1; i <= 50; ++i)
        log += "ligne " + QByteArray::number(i) + "\r\n";
    const QString path = m_dir.filePath(u"Julie.log"_s);
    ASSERT_TRUE(testsupport::writeFile(path, log));
    m_model.setHistory(std::make_unique<LogHistory>(path, [](const QString &line, ConversationModel &model) {
        MessageBuilder b(model);
        b.appendText(1, line);
        return b.take();
    }));
    // The live message gets id 0, so history messages take negative ids before it.
    m_model.append(messageOf(m_model, u"Julie"_s, u"0100"_s, u"maintenant"_s));
    QSignalSpy prepended(&m_model, &ConversationModel::prepended);
    EXPECT_TRUE(m_model.hasOlder());
    EXPECT_EQ(m_model.loadOlder(20), 20);
    EXPECT_EQ(m_model.firstId(), -20);
    EXPECT_EQ(m_model.message(-20).plainText(), u"ligne 31"_s);
    // Only 30 lines remain, so asking for 100 returns 30.
    EXPECT_EQ(m_model.loadOlder(100), 30);
    EXPECT_EQ(m_model.message(-50).plainText(), u"ligne 1"_s);
    EXPECT_FALSE(m_model.hasOlder());
    EXPECT_EQ(m_model.loadOlder(10), 0);
    // The empty final load emits no prepended signal; only the two loads that brought messages
    // did.
    EXPECT_EQ(prepended.count(), 2);
    QStringList all;
    m_model.forEach([&](qint64, const TChatMessage &m) {
        all << m.plainText();
        return true;
    });
    EXPECT_EQ(all.size(), 51);
    EXPECT_EQ(all.last(), u"Julie> maintenant"_s);
}
