#include <ChatRenderState.h>
#include <ChatTextRenderer.h>
#include <ConversationModel.h>
#include <ConversationView.h>
#include <MessageBuilder.h>

#include <TestSupport.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

void addMessage(ConversationModel &model, const QString &text, const QString &codes = u"0100"_s)
{
    MessageBuilder builder(model);
    builder.appendLink(76, u"Julie>"_s, u"orbelia-member:10"_s);
    builder.appendText(0, u" "_s);
    RenderChatText(builder, text, ChatStyleIndex(codes.left(2), codes.mid(2, 2), false));
    model.append(builder.take());
}

class ConversationViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ChatRenderState::shared().reset();
        m_view.setModel(&m_model);
        m_view.resize(420, 300);
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    }
    void fill(int count)
    {
        for (int i = 0; i < count; ++i)
            addMessage(m_model, u"message %1"_s.arg(i));
    }
    // The user drags the scroll bar (or turns the wheel) to a value, on the view as last drawn.
    void userScrollsTo(int value)
    {
        QApplication::processEvents();
        m_view.verticalScrollBar()->setValue(value);
    }
    QString textOf(qint64 id) const { return m_model.message(id).plainText(); }

    ConversationModel m_model;
    ConversationView m_view;
};

bool consecutive(const QList<qint64> &ids)
{
    for (qsizetype i = 1; i < ids.size(); ++i) {
        if (ids[i] != ids[i - 1] + 1)
            return false;
    }
    return !ids.isEmpty();
}

} // namespace

TEST_F(ConversationViewTest, FollowsTheNewestMessageAndHoldsAtMostItsMaximum)
{
    m_view.setMaxMessages(100);
    fill(1000);
    EXPECT_TRUE(m_view.followsEnd());
    EXPECT_TRUE(m_view.atEnd());
    EXPECT_EQ(m_view.windowEnd(), 1000);
    EXPECT_LE(m_view.windowEnd() - m_view.windowFirst(), 100 + 16);
    const QList<qint64> shown = m_view.messagesOnScreen();
    ASSERT_TRUE(consecutive(shown));
    EXPECT_EQ(shown.last(), 999);
    // The model keeps everything the view let go.
    EXPECT_EQ(m_model.count(), 1000);
}

// Old messages that left the view come back a page at a time when the user scrolls to the top,
// in order, and what the user was looking at does not move.
TEST_F(ConversationViewTest, ScrollingToTheTopBringsOlderMessagesBackInOrder)
{
    m_view.setMaxMessages(100);
    fill(1000);
    ASSERT_GT(m_view.windowFirst(), 0);
    int rounds = 0;
    while (m_view.windowFirst() > 0 && rounds++ < 100) {
        const qint64 first = m_view.windowFirst();
        userScrollsTo(0);
        EXPECT_LT(m_view.windowFirst(), first);
        // The message the user scrolled to stays at the top of the view.
        EXPECT_EQ(m_view.messageTop(first), std::optional<int>(0)) << first;
        EXPECT_LE(m_view.windowEnd() - m_view.windowFirst(), 100);
        EXPECT_TRUE(consecutive(m_view.messagesOnScreen()));
        EXPECT_FALSE(m_view.followsEnd());
    }
    EXPECT_EQ(m_view.windowFirst(), 0);
    userScrollsTo(0);
    const QList<qint64> shown = m_view.messagesOnScreen();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), 0);
    EXPECT_EQ(textOf(shown.first()), u"Julie> message 0"_s);

    // A message arriving meanwhile does not move the view.
    const std::optional<int> top = m_view.messageTop(0);
    addMessage(m_model, u"nouveau"_s);
    EXPECT_EQ(m_view.messageTop(0), top);

    // Scrolling down brings the newer ones back, to the newest, and the view follows again.
    rounds = 0;
    while (!m_view.followsEnd() && rounds++ < 200)
        userScrollsTo(m_view.verticalScrollBar()->maximum());
    EXPECT_TRUE(m_view.followsEnd());
    EXPECT_EQ(m_view.windowEnd(), m_model.endId());
    addMessage(m_model, u"le dernier"_s);
    EXPECT_EQ(m_view.messagesOnScreen().last(), m_model.endId() - 1);
    EXPECT_TRUE(m_view.atEnd());
}

TEST_F(ConversationViewTest, UserScrolledUpStaysWhereItIsWhateverTheSize)
{
    fill(300);
    QApplication::processEvents();
    const int max = m_view.verticalScrollBar()->maximum();
    userScrollsTo(max - 500);
    EXPECT_FALSE(m_view.followsEnd());
    const qint64 top = m_view.messagesOnScreen().first();
    for (const QSize size : {QSize(800, 600), QSize(200, 150), QSize(420, 300)}) {
        m_view.resize(size);
        QApplication::processEvents();
        addMessage(m_model, u"pendant la lecture"_s);
        EXPECT_FALSE(m_view.followsEnd());
        EXPECT_EQ(m_view.messagesOnScreen().first(), top) << size.width();
    }
    m_view.scrollToEnd();
    EXPECT_TRUE(m_view.atEnd());
}

TEST_F(ConversationViewTest, LinksAreReportedWithTheirText)
{
    addMessage(m_model, u"bonjour"_s);
    const QRect at = m_view.positionRect(0, 2);
    ASSERT_FALSE(at.isNull());
    const ConversationView::TLinkAt link = m_view.linkAt(at.center() + QPoint(2, 0));
    EXPECT_EQ(link.href, u"orbelia-member:10"_s);
    EXPECT_EQ(link.text, u"Julie>"_s);
    EXPECT_FALSE(m_view.linkAt(QPoint(400, 250)).isValid());
    QStringList jumps;
    QObject::connect(&m_view, &ConversationView::OnJump, &m_view,
                     [&](const QString &href, const QString &text, Qt::KeyboardModifiers) {
                         jumps << href + u' ' + text;
                     });
    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, at.center() + QPoint(2, 0));
    EXPECT_EQ(jumps, QStringList{u"orbelia-member:10 Julie>"_s});
    // A click on text is no jump.
    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, m_view.positionRect(0, 9).center());
    EXPECT_EQ(jumps.size(), 1);
}

// A copy comes from the model: its text, and a page fragment with every colour and picture.
TEST_F(ConversationViewTest, CopyKeepsColoursAndPictures)
{
    addMessage(m_model, u"arc en ciel :)"_s, u"0111"_s);
    addMessage(m_model, u"deuxième"_s);
    // The user drags from the start of the first message into the second.
    const QPoint from = m_view.positionRect(0, 0).center();
    const QPoint to = m_view.positionRect(1, 10).center();
    QTest::mousePress(m_view.viewport(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, m_view.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(m_view.viewport(), &move);
    QTest::mouseRelease(m_view.viewport(), Qt::LeftButton, {}, to);
    ASSERT_TRUE(m_view.hasSelection());
    EXPECT_EQ(m_view.selectedText(), u"Julie> arc en ciel \nJulie> deu"_s);
    m_view.setFocus();
    QTest::keyClick(&m_view, Qt::Key_C, Qt::ControlModifier);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->text(), u"Julie> arc en ciel \nJulie> deu"_s);
    const QString html = data->html();
    EXPECT_TRUE(html.contains(u"<img src=\"data:image/png;base64,"_s));
    QSet<QString> colours;
    for (qsizetype at = html.indexOf(u"color:#"_s); at >= 0; at = html.indexOf(u"color:#"_s, at + 1))
        colours.insert(html.mid(at + 6, 7));
    EXPECT_GE(colours.size(), 8);
}

// Rainbow and wave text are laid out with each character's style: the view draws many colours
// and taller lines than plain text.
TEST_F(ConversationViewTest, RainbowAndWaveAreDrawn)
{
    addMessage(m_model, u"abcdefghijklmnopqrstuv"_s, u"0100"_s);
    addMessage(m_model, u"abcdefghijklmnopqrstuv"_s, u"0311"_s);
    QApplication::processEvents();
    const QImage shot = m_view.viewport()->grab().toImage();
    const std::optional<int> plainTop = m_view.messageTop(0);
    const std::optional<int> waveTop = m_view.messageTop(1);
    ASSERT_TRUE(plainTop && waveTop);
    const int plainHeight = *waveTop - *plainTop;
    QSet<QRgb> colours;
    for (int y = *waveTop; y < qMin(shot.height(), *waveTop + 3 * plainHeight); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Saturated pixels: the inside of coloured letters.
            if (c.saturation() > 150 && c.value() > 60)
                colours.insert(qRgb(c.red() / 64, c.green() / 64, c.blue() / 64));
        }
    }
    EXPECT_GE(colours.size(), 5);
    // The wave's large letters make its line taller than the plain one.
    const QRect plainLine = m_view.positionRect(0, 10);
    const QRect waveLine = m_view.positionRect(1, 10);
    EXPECT_GT(waveLine.height(), plainLine.height());
}
