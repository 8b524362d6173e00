/*
 * Tests how InfosLog writes into a QTextDocument by reading the last block back as runs of text,
 * style and link target. Service texts are checked for how a leading four-digit code sets the
 * style of the timestamp and the message, and mail notices for how they are rewritten. Other tests
 * cover addresses becoming links only for some schemes, one paragraph per line, the caps on line
 * count and line length, and queued lines rendering exactly like direct ones once flushed.
 * ChatRenderState's shared state is reset before tests whose output depends on it, so earlier
 * tests cannot change the result.
 */
#include "InfosLog.h"
#include "RenderLimits.h"
#include "ChatRenderState.h"
#include "ChatStyleTable.h"
#include "TestSupport.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One QTextFragment of a paragraph: its text, the style number ChatStyleTable reads from its
// format, and the anchor href, which is empty when the fragment is not a link.
struct LogRun {
    QString text;
    int style;
    QString href;
};

// The text runs of the last paragraph.
QList<LogRun> lastParagraph(const QTextDocument &document)
{
    QList<LogRun> runs;
    const QTextBlock block = document.lastBlock();
    // Only the last block is walked; each change of character format starts a new fragment, so a
    // styled timestamp followed by an unstyled space gives two runs.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const QTextCharFormat format = f.charFormat();
        runs.append(
            {f.text(), ChatStyleTable::styleOf(format), format.isAnchor() ? format.anchorHref() : QString()});
    }
    return runs;
}

QString joined(const QList<LogRun> &runs)
{
    QString out;
    for (const LogRun &r : runs)
        out += r.text;
    return out;
}

struct ServiceCase {
    const char *name;
    QString text;
    QString message;
    int style;
};

// Gives gtest the case name instead of a byte dump of the struct when a parameterized case fails.
void PrintTo(const ServiceCase &c, std::ostream *os)
{
    *os << c.name;
}

class ServiceText : public ::testing::TestWithParam<ServiceCase>
{
protected:
    void SetUp() override { ChatRenderState::shared().reset(); }
};

TEST_P(ServiceText, StyleFromCodes)
{
    const ServiceCase &c = GetParam();
    QTextDocument document;
    InfosLog log(&document);
    log.LogServiceText(c.text, u"12:34:56"_s);
    const QList<LogRun> runs = lastParagraph(document);
    // Expected layout: the timestamp in the case's style, one unstyled space, then the message in
    // that style, with a trailing space. For example, "0005Bonjour" at 12:34:56 joins to
    // "[12:34:56]  Bonjour ".
    ASSERT_GE(runs.size(), 3);
    EXPECT_EQ(runs.at(0).text, u"[12:34:56] "_s);
    EXPECT_EQ(runs.at(0).style, c.style);
    EXPECT_EQ(runs.at(1).text, u" "_s);
    EXPECT_EQ(runs.at(1).style, 0);
    EXPECT_EQ(runs.at(2).text, c.message);
    EXPECT_EQ(runs.at(2).style, c.style);
    EXPECT_EQ(joined(runs), u"[12:34:56]  "_s + c.message + u' ');
}

// In the first two cases a four-digit decimal prefix is stripped and picks the style. Text whose
// first four characters are not all decimal digits is kept whole with style 24, including a sign
// or text shorter than four. The mail notice is rewritten to a "0101" text first, which gives
// style 25.
const ServiceCase kServiceCases[] = {
    {"SmallGrey", u"0005Bonjour"_s, u"Bonjour"_s, 5},
    {"LargeGrey", u"0205Bonjour"_s, u"Bonjour"_s, 53},
    {"NoCodes", u"Bonjour"_s, u"Bonjour"_s, 24},
    {"CodesNotDecimal", u"01x5Bonjour"_s, u"01x5Bonjour"_s, 24},
    {"SignedCode", u"-105Bonjour"_s, u"-105Bonjour"_s, 24},
    {"ShortText", u"010"_s, u"010"_s, 24},
    {"MailNotice", u"<img src=\"toolbar_icon_mail.gif\"> Vous avez <b>3</b> nouveaux mails"_s,
     u"Vous avez 3 mail(s) non lu(s)"_s, 25},
};

INSTANTIATE_TEST_SUITE_P(Cases, ServiceText, ::testing::ValuesIn(kServiceCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(InfosLog, MailNoticeRewrite)
{
    // The notice is recognised by the icon file name, and the count is taken from after the first
    // <b>. Without a closing tag the count runs to the end, and without any <b> it is empty. Text
    // without the icon name comes back unchanged.
    EXPECT_EQ(InfosLog::rewriteMailNotice(u"x toolbar_icon_mail.gif y <b>3</b> z"_s),
              u"0101Vous avez 3 mail(s) non lu(s)"_s);
    EXPECT_EQ(InfosLog::rewriteMailNotice(u"toolbar_icon_mail.gif sans gras"_s),
              u"0101Vous avez  mail(s) non lu(s)"_s);
    EXPECT_EQ(InfosLog::rewriteMailNotice(u"toolbar_icon_mail.gif <b>7"_s),
              u"0101Vous avez 7 mail(s) non lu(s)"_s);
    EXPECT_EQ(InfosLog::rewriteMailNotice(u"0005Bonjour"_s), u"0005Bonjour"_s);
}

TEST(InfosLog, ServiceTextWithAddressKeepsItPlainThenLinks)
{
    ChatRenderState::shared().reset();
    QTextDocument document;
    InfosLog log(&document);
    log.LogServiceText(u"0101Nouveau|site : http://www.exemple.fr/a|b"_s, u"08:00:00"_s);
    const QList<LogRun> runs = lastParagraph(document);
    EXPECT_EQ(joined(runs), u"[08:00:00]  Nouveau site : http://www.exemple.fr/a b"_s);
    bool linked = false;
    for (const LogRun &r : runs) {
        if (r.text == u"http://www.exemple.fr/a"_s) {
            linked = true;
            EXPECT_EQ(r.href, u"http://www.exemple.fr/a"_s);
        }
        if (r.text.contains(u"Nouveau"_s)) {
            EXPECT_EQ(r.style, 25);
        }
    }
    EXPECT_TRUE(linked);
}

TEST(InfosLog, LastWordWwwBecomesALink)
{
    QTextDocument document;
    InfosLog log(&document);
    log.LogLine(u"Visitez www.exemple.fr"_s, 30);
    const QList<LogRun> runs = lastParagraph(document);
    EXPECT_EQ(joined(runs), u"Visitez www.exemple.fr "_s);
    ASSERT_GE(runs.size(), 2);
    const LogRun &link = runs.at(runs.size() - 2);
    EXPECT_EQ(link.text, u"www.exemple.fr"_s);
    EXPECT_EQ(link.href, u"http://www.exemple.fr"_s);
    EXPECT_EQ(runs.last().text, u" "_s);
    EXPECT_EQ(runs.last().style, 0);
}

TEST(InfosLog, OtherSchemesStayText)
{
    QTextDocument document;
    InfosLog log(&document);
    // file: and telnet: addresses stay plain text, which is checked by every run having an empty
    // href.
    log.LogLine(u"file:///etc/passwd telnet:hote.fr"_s, 24);
    for (const LogRun &r : lastParagraph(document))
        EXPECT_TRUE(r.href.isEmpty()) << r.text.toStdString();
}

TEST(InfosLog, EachLineItsOwnParagraph)
{
    QTextDocument document;
    InfosLog log(&document);
    log.LogLine(u"un"_s, 32);
    log.LogLine(u"deux"_s, 38);
    // The document starts with one empty block that the first line fills, so two lines give
    // exactly two blocks.
    EXPECT_EQ(document.blockCount(), 2);
    EXPECT_EQ(document.firstBlock().text(), u"un "_s);
    const QList<LogRun> runs = lastParagraph(document);
    // The second paragraph holds two runs: "deux" in style 38 and the unstyled trailing space.
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs.at(0).style, 38);
}

TEST(InfosLog, AServiceFloodKeepsTheNewestLinesEachCut)
{
    ChatRenderState::shared().reset();
    QTextDocument document;
    InfosLog log(&document);
    // Only the last of MaxLines + 10 lines is the oversized one. The oldest ten lines are dropped,
    // so "ligne 10" comes first, and the huge line is cut to end in 'a's, CutMark() and a space.
    // The 30 characters allowed over MaxLineCharacters cover the timestamp and spacing.
    const QString huge = u"0101"_s + QString(100000, u'a');
    for (int i = 0; i < InfosLog::MaxLines + 10; ++i)
        log.LogServiceText(i == InfosLog::MaxLines + 9 ? huge : u"0101ligne %1"_s.arg(i), u"08:00:00"_s);
    EXPECT_EQ(document.blockCount(), InfosLog::MaxLines);
    EXPECT_EQ(document.firstBlock().text(), u"[08:00:00]  ligne 10 "_s);
    const QString last = joined(lastParagraph(document));
    EXPECT_TRUE(last.endsWith(QString(10, u'a') + RenderLimits::CutMark() + u' ')) << last.right(40).toStdString();
    EXPECT_LE(last.size(), InfosLog::MaxLineCharacters + 30);
}

TEST(InfosLog, QueuedLinesWaitForTheFlushAndKeepTheirOrderAndCap)
{
    struct Case {
        const char *name;
        int lines;
        int blocksAfterFlush;
        QString first; // the first paragraph after the flush
    };
    // An empty queue flushes to false and leaves the one empty block. Over the cap only the newest
    // MaxLines lines stay queued, so with MaxLines + 7 lines the first paragraph is "ligne 7".
    const Case cases[] = {
        {"None", 0, 1, QString()},
        {"One", 1, 1, u"ligne 0 "_s},
        {"Three", 3, 3, u"ligne 0 "_s},
        {"OverTheCap", InfosLog::MaxLines + 7, InfosLog::MaxLines, u"ligne 7 "_s},
    };
    for (const Case &c : cases) {
        ChatRenderState::shared().reset();
        QTextDocument document;
        InfosLog log(&document);
        for (int i = 0; i < c.lines; ++i)
            log.queueLine(u"ligne %1"_s.arg(i), 24);
        // Queued lines leave the document untouched until flush.
        EXPECT_TRUE(document.isEmpty()) << c.name;
        EXPECT_EQ(log.pendingLines(), qMin(c.lines, InfosLog::MaxLines)) << c.name;
        EXPECT_EQ(log.flush(), c.lines > 0) << c.name;
        EXPECT_EQ(log.pendingLines(), 0) << c.name;
        EXPECT_EQ(document.blockCount(), c.blocksAfterFlush) << c.name;
        EXPECT_EQ(document.firstBlock().text(), c.first) << c.name;
        if (c.lines > 0) {
            EXPECT_EQ(document.lastBlock().text(), u"ligne %1 "_s.arg(c.lines - 1)) << c.name;
        }
    }
}

TEST(InfosLog, AQueuedServiceTextIsWrittenAsAtOnce)
{
    // One text per path: a code prefix, an address with '|', an oversized line and a mail notice.
    // Both documents must match as HTML, including the plain line that follows, and the shared
    // render state is reset before each so both start alike.
    const QString texts[] = {u"0005Bonjour"_s, u"Voir http://www.exemple.fr|ici"_s,
                             u"0101"_s + QString(100000, u'a'),
                             u"<img src=\"toolbar_icon_mail.gif\"> Vous avez <b>3</b> nouveaux mails"_s};
    for (const QString &text : texts) {
        ChatRenderState::shared().reset();
        QTextDocument now;
        InfosLog direct(&now);
        direct.LogServiceText(text, u"08:00:00"_s);
        direct.LogLine(u"Connexion de bob"_s, 30);
        ChatRenderState::shared().reset();
        QTextDocument later;
        InfosLog queued(&later);
        queued.queueServiceText(text, u"08:00:00"_s);
        queued.queueLine(u"Connexion de bob"_s, 30);
        queued.flush();
        EXPECT_EQ(later.toHtml(), now.toHtml()) << text.left(40).toStdString();
    }
}

} // namespace
