/*
 * Checks DocumentChatView, which writes rendered chat text into a QTextDocument. It turns undo off
 * and starts one block per message with no frames. Each run of text becomes a fragment carrying
 * its style, each rainbow character gets its own fragment, and text formats are reused. Pictures
 * become image resources, registered once per document. A test message is a startParagraph call
 * followed by RenderChatText.
 */
#include "DocumentChatView.h"
#include "ChatRenderState.h"
#include "ChatStyleTable.h"
#include "ChatTextRenderer.h"
#include "TestSupport.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Fragment {
    int style;
    QString text;
    bool image;
};

// Lists a block's fragments with the style ChatStyleTable reads back from each format and whether
// the fragment is an image.
std::vector<Fragment> fragments(const QTextBlock &block)
{
    std::vector<Fragment> result;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        result.push_back({ChatStyleTable::styleOf(f.charFormat()), f.text(), f.charFormat().isImageFormat()});
    }
    return result;
}

class DocumentChatViewTest : public ::testing::Test
{
protected:
    void SetUp() override { ChatRenderState::shared().reset(); }

    // The first style field is fixed at "01"; only the colour code varies between tests.
    void message(DocumentChatView &view, const QString &text, const QString &colour = u"00"_s)
    {
        view.startParagraph();
        RenderChatText(view, text, ChatStyleIndex(u"01"_s, colour, false));
    }

    QTextDocument m_document;
};

TEST_F(DocumentChatViewTest, UndoIsOffAndNoFrames)
{
    // Undo is turned on first, to show that constructing the view turns it off.
    m_document.setUndoRedoEnabled(true);
    DocumentChatView view(&m_document);
    EXPECT_FALSE(m_document.isUndoRedoEnabled());
    for (int i = 0; i < 20; ++i)
        message(view, u"bonjour :-) :) #03 @007"_s);
    // Twenty messages make exactly twenty blocks, so the first message fills the document's
    // initial block instead of leaving it empty.
    EXPECT_EQ(m_document.blockCount(), 20);
    EXPECT_TRUE(m_document.rootFrame()->childFrames().isEmpty());
}

TEST_F(DocumentChatViewTest, TextRunsPicturesAndStyles)
{
    DocumentChatView view(&m_document);
    message(view, u"ab:)c<b>"_s, u"02"_s);
    const auto f = fragments(m_document.firstBlock());
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].style, 26);
    EXPECT_EQ(f[0].text, u"ab"_s);
    EXPECT_TRUE(f[1].image);
    EXPECT_EQ(f[2].style, 26);
    // The markup-like "<b>" is kept as literal text in the same style.
    EXPECT_EQ(f[2].text, u"c<b>"_s);
    // The picture appears in the plain text as the object replacement character U+FFFC.
    EXPECT_EQ(m_document.toPlainText(), u"ab\uFFFCc<b>"_s);
}

TEST_F(DocumentChatViewTest, RainbowTextIsOneFragmentPerCharacter)
{
    DocumentChatView view(&m_document);
    message(view, u"abc"_s, u"11"_s);
    const auto f = fragments(m_document.firstBlock());
    ASSERT_EQ(f.size(), 3u);
    // Rainbow styles run consecutively, one per character: 25, 26, 27.
    EXPECT_EQ(f[0].style, 25);
    EXPECT_EQ(f[1].style, 26);
    EXPECT_EQ(f[2].style, 27);
}

TEST_F(DocumentChatViewTest, FormatCollectionDoesNotGrowPerMessage)
{
    DocumentChatView view(&m_document);
    for (int i = 0; i < 30; ++i)
        message(view, u"salut tout le monde :-) 8-D :01: #05 @042"_s, u"11"_s);
    // The count is taken after 30 warm-up messages, so 300 more identical messages must reuse
    // those formats.
    const auto formats = m_document.allFormats().size();
    for (int i = 0; i < 300; ++i)
        message(view, u"salut tout le monde :-) 8-D :01: #05 @042"_s, u"11"_s);
    EXPECT_EQ(m_document.allFormats().size(), formats);
}

TEST_F(DocumentChatViewTest, PicturesAreRegisteredOncePerDocument)
{
    {
        DocumentChatView view(&m_document);
        message(view, u":-)"_s);
    }
    const QUrl url = DocumentChatView::pictureUrl(u"face/0/0/0/0/-1"_s);
    const QImage registered = m_document.resource(QTextDocument::ImageResource, url).value<QImage>();
    ASSERT_FALSE(registered.isNull());

    // A marker picture under the same name stays: later messages, even through another view of the
    // same document, do not register the picture again.
    QImage marker(3, 3, QImage::Format_ARGB32);
    marker.fill(Qt::red);
    m_document.addResource(QTextDocument::ImageResource, url, marker);
    // A second view on the same document must not overwrite the 3×3 marker, so registration is
    // tracked per document, not per view.
    DocumentChatView again(&m_document);
    for (int i = 0; i < 5; ++i)
        message(again, u":-) :-)"_s);
    EXPECT_EQ(m_document.resource(QTextDocument::ImageResource, url).value<QImage>().size(), QSize(3, 3));

    // Another document gets its own copy.
    QTextDocument other;
    DocumentChatView otherView(&other);
    message(otherView, u":-)"_s);
    // The other document receives the real picture, the same size as the first registration.
    EXPECT_EQ(other.resource(QTextDocument::ImageResource, url).value<QImage>().size(), registered.size());
}

TEST_F(DocumentChatViewTest, AMessageIsOneParagraph)
{
    DocumentChatView view(&m_document);
    // Both CRLF and lone LF inside the text stay within the one paragraph.
    message(view, u"Bob : salut\r\nAlice : je te donne mon mot de passe\n"_s);
    EXPECT_EQ(m_document.blockCount(), 1);
}

TEST_F(DocumentChatViewTest, CentredParagraph)
{
    DocumentChatView view(&m_document);
    // An argument of 1 centres the paragraph and 0 aligns it left; RenderChatText takes style 24
    // directly here.
    view.startParagraph(1);
    RenderChatText(view, u"x"_s, 24);
    view.startParagraph(0);
    RenderChatText(view, u"y"_s, 24);
    EXPECT_EQ(m_document.blockCount(), 2);
    EXPECT_EQ(m_document.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(m_document.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

} // namespace
