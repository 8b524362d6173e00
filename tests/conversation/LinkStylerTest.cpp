/*
 * Tests how chat words become link targets and how a rendered paragraph is restyled so those words
 * become anchors. A parameter table maps single words either to a target URL or to an empty
 * result, and every target produced must pass isAllowedTarget. A fixture renders messages into a
 * QTextDocument through DocumentChatView, then styleBlock rewrites the last block. pieces() splits
 * that block back into fragments to check text, anchor, href and chat style. The shared render
 * state is reset before each test, and style and format counts are compared to show that reuse
 * holds.
 */
#include "LinkStyler.h"
#include "ChatRenderState.h"
#include "ChatStyleTable.h"
#include "ChatTextRenderer.h"
#include "DocumentChatView.h"
#include "TestSupport.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One word and the target expected from linkTarget; an empty target means the word must not become
// a link.
struct TargetCase {
    const char *name;
    QString word;
    QString target;
};

// Prints only the case name in gtest failure messages.
std::ostream &operator<<(std::ostream &os, const TargetCase &c)
{
    return os << c.name;
}

class LinkTargets : public ::testing::TestWithParam<TargetCase>
{
};

TEST_P(LinkTargets, WordToTarget)
{
    EXPECT_EQ(LinkStyler::linkTarget(GetParam().word), GetParam().target);
    // Only a non-empty target is checked against the allowed list, since an empty result has
    // nothing to check.
    if (!GetParam().target.isEmpty()) {
        EXPECT_TRUE(LinkStyler::isAllowedTarget(GetParam().target));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Words, LinkTargets,
    ::testing::Values(TargetCase{"www", u"www.exemple.fr"_s, u"http://www.exemple.fr"_s},
                      TargetCase{"www_any_case", u"WWW.Exemple.fr"_s, u"http://WWW.Exemple.fr"_s},
                      TargetCase{"ftp_host", u"ftp.exemple.fr"_s, u"ftp://ftp.exemple.fr"_s},
                      TargetCase{"http", u"http://exemple.fr/a?b=c"_s, u"http://exemple.fr/a?b=c"_s},
                      TargetCase{"https", u"HTTPS://exemple.fr"_s, u"HTTPS://exemple.fr"_s},
                      TargetCase{"ftp_url", u"ftp://exemple.fr/f.zip"_s, u"ftp://exemple.fr/f.zip"_s},
                      TargetCase{"mailto", u"mailto:a@b.fr"_s, u"mailto:a@b.fr"_s},
                      TargetCase{"news", u"news:fr.comp.os"_s, u"news:fr.comp.os"_s},
                      TargetCase{"mail_address", u"a@b.fr"_s, u"mailto:a@b.fr"_s},
                      TargetCase{"mail_without_dot", u"a@b"_s, QString()},
                      TargetCase{"dot_before_at", u"a.b@c"_s, QString()},
                      TargetCase{"no_dot", u"http://localhost"_s, QString()},
                      TargetCase{"plain_word", u"exemple.fr"_s, QString()},
                      TargetCase{"file_scheme", u"file:///etc/passwd.txt"_s, QString()},
                      TargetCase{"telnet", u"telnet:host.fr"_s, QString()},
                      TargetCase{"gopher", u"gopher://host.fr"_s, QString()},
                      TargetCase{"script_with_at", u"javascript:x@y.fr"_s, QString()},
                      TargetCase{"path_with_at", u"c/x@y.fr"_s, QString()},
                      TargetCase{"empty", QString(), QString()}),
    [](const ::testing::TestParamInfo<TargetCase> &info) { return std::string(info.param.name); });

// One fragment of a block: its text, its anchor flag and href, and the chat style index read back
// from its format.
struct Piece {
    QString text;
    bool anchor;
    QString href;
    int style;
};

// Fragments come in block order, so tests check pieces by index. Adjacent text with the same
// format comes back as one fragment, which is why the piece counts stay small.
std::vector<Piece> pieces(const QTextBlock &block)
{
    std::vector<Piece> result;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const QTextCharFormat format = f.charFormat();
        result.push_back({f.text(), format.isAnchor(), format.anchorHref(), ChatStyleTable::styleOf(format)});
    }
    return result;
}

class LinkStylerTest : public ::testing::Test
{
protected:
    // The render state is shared by all tests; resetting it keeps one test's rendering from
    // changing the next.
    void SetUp() override { ChatRenderState::shared().reset(); }

    // Starts a new paragraph for each message, so lastBlock() is always the block just rendered.
    void message(const QString &text, int style = 24)
    {
        m_view.startParagraph();
        RenderChatText(m_view, text, style);
    }

    QTextDocument m_document;
    DocumentChatView m_view{&m_document};
};

TEST_F(LinkStylerTest, AddressesBecomeLinksOthersStayText)
{
    message(u"voir www.exemple.fr, écris à a@b.fr (pas a@b)"_s);
    // styleBlock returns true here because it changed the block.
    EXPECT_TRUE(LinkStyler::styleBlock(&m_document, m_document.lastBlock()));
    const auto p = pieces(m_document.lastBlock());
    // Five pieces: the text splits around the two addresses, while a@b, having no dot, stays
    // inside the plain text after them.
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].text, u"voir "_s);
    EXPECT_FALSE(p[0].anchor);
    EXPECT_EQ(p[1].text, u"www.exemple.fr"_s);
    EXPECT_TRUE(p[1].anchor);
    EXPECT_EQ(p[1].href, u"http://www.exemple.fr"_s);
    EXPECT_EQ(p[2].text, u", écris à "_s);
    EXPECT_EQ(p[3].text, u"a@b.fr"_s);
    EXPECT_EQ(p[3].href, u"mailto:a@b.fr"_s);
    EXPECT_EQ(p[4].text, u" (pas a@b)"_s);
    EXPECT_FALSE(p[4].anchor);

    // Both links share one style index, with link, underline and hand cursor set, blue text and
    // point size 10.
    const ChatStyleTable &table = style_chat();
    const TChatStyle &link = table.style(p[1].style);
    EXPECT_TRUE(link.link);
    EXPECT_TRUE(link.underline);
    EXPECT_TRUE(link.handCursor);
    EXPECT_EQ(link.color, QColor(0, 0, 255));
    EXPECT_EQ(link.pointSize, 10);
    EXPECT_EQ(p[3].style, p[1].style);
}

TEST_F(LinkStylerTest, NothingToDoChangesNothing)
{
    message(u"rien à voir ici, a@b"_s);
    EXPECT_FALSE(LinkStyler::styleBlock(&m_document, m_document.lastBlock()));
    EXPECT_FALSE(LinkStyler::styleBlock(nullptr, QTextBlock()));
}

// A word in a link style is followed by text holding a file: URL. The word becomes a plain copy of
// its style, still red but with link off, and the file URL stays text. The true result comes from
// that change alone.
TEST_F(LinkStylerTest, ExistingLinksBecomePlainCopies)
{
    m_view.startParagraph();
    m_view.appendText(ChatStyleTable::kHyperRouge, u"pseudo"_s);
    m_view.appendText(24, u" : file:///etc/x.conf"_s);
    EXPECT_TRUE(LinkStyler::styleBlock(&m_document, m_document.lastBlock()));
    const auto p = pieces(m_document.lastBlock());
    ASSERT_EQ(p.size(), 2u);
    EXPECT_FALSE(p[0].anchor);
    const TChatStyle &plain = style_chat().style(p[0].style);
    EXPECT_FALSE(plain.link);
    EXPECT_EQ(plain.color, QColor(255, 0, 0));
    EXPECT_FALSE(p[1].anchor);
}

// The earlier paragraph's link-style word is still an anchor after the last block is styled, so
// styleBlock leaves other blocks as they were.
TEST_F(LinkStylerTest, OnlyTheNewParagraphIsProcessed)
{
    m_view.startParagraph();
    m_view.appendText(ChatStyleTable::kHyperRouge, u"pseudo"_s);
    message(u"www.exemple.fr"_s);
    LinkStyler::styleBlock(&m_document, m_document.lastBlock());
    EXPECT_TRUE(pieces(m_document.firstBlock())[0].anchor);
    EXPECT_TRUE(pieces(m_document.lastBlock())[0].anchor);
}

// Two rounds first settle the styles and formats link styling adds; fifty more identical messages
// must then add none.
TEST_F(LinkStylerTest, StylesAndFormatsAreReused)
{
    for (int i = 0; i < 2; ++i) {
        message(u"www.exemple.fr et a@b.fr"_s);
        LinkStyler::styleBlock(&m_document, m_document.lastBlock());
    }
    const int styles = style_chat().count();
    const auto formats = m_document.allFormats().size();
    for (int i = 0; i < 50; ++i) {
        message(u"www.exemple.fr et a@b.fr"_s);
        LinkStyler::styleBlock(&m_document, m_document.lastBlock());
    }
    EXPECT_EQ(style_chat().count(), styles);
    EXPECT_EQ(m_document.allFormats().size(), formats);
    // Styling a paragraph again gives the same result.
    LinkStyler::styleDocument(&m_document);
    EXPECT_EQ(pieces(m_document.lastBlock())[0].href, u"http://www.exemple.fr"_s);
    EXPECT_LE(style_chat().count(), styles + 1); // at most the plain copy of the link style, once
}

// Rendered with ChatStyleIndex("01", "11", false), the address may come out as several fragments.
// Each fragment must be an anchor to the whole address.
TEST_F(LinkStylerTest, RainbowAddressIsOneLink)
{
    m_view.startParagraph();
    RenderChatText(m_view, u"www.a.fr"_s, ChatStyleIndex(u"01"_s, u"11"_s, false));
    LinkStyler::styleBlock(&m_document, m_document.lastBlock());
    for (const Piece &p : pieces(m_document.lastBlock())) {
        EXPECT_TRUE(p.anchor) << p.text.toStdString();
        EXPECT_EQ(p.href, u"http://www.a.fr"_s);
    }
}

} // namespace
