/*
 * Checks the debug console Tform_debug and the DebugLineDelegate that paints its lines. Each list
 * item holds a message and a kind name joined by a line feed. The delegate maps kind numbers to
 * names and names to background and text colours, and drawnBackground renders an item into an
 * image to read the colour really painted. The console tests cover sending raw lines only while
 * the chat is enabled, copy and detail needing a selected line, clearing, auto-scroll that stops
 * once the user scrolls away, a refused close, and the bounded ring of lines kept under a flood.
 * Message boxes are captured into m_messages.
 */
#include "DebugLineDelegate.h"
#include "Tform_debug.h"
#include "UiMessages.h"
#include "WidgetLookup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A kind number, the name kindName gives it, and the colours coloursOf gives that name; name
// becomes the test's name.
struct KindCase {
    const char *name;
    int kind;
    const char *kindName;
    QColor background;
    QColor text;
};

class DebugKinds : public ::testing::TestWithParam<KindCase>
{
};

// The colour a line is drawn with, read back from a rendering of the item.
QColor drawnBackground(const QString &item)
{
    // The item is painted through a fresh delegate into an image prefilled with magenta, so a
    // magenta result means the delegate left the pixel unpainted.
    QListWidget list;
    list.resize(300, 100);
    list.addItem(item);
    DebugLineDelegate delegate;
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.rect = QRect(0, 0, 200, DebugLineDelegate::ItemHeight);
    // The selected state is cleared so the kind's own background is drawn, not the selection
    // highlight.
    option.state &= ~QStyle::State_Selected;
    QImage image(200, DebugLineDelegate::ItemHeight, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    delegate.paint(&painter, option, list.model()->index(0, 0));
    painter.end();
    // The pixel read is the last column and row of the painted 200-pixel-wide row.
    return image.pixelColor(199, DebugLineDelegate::ItemHeight - 1);
}

TEST_P(DebugKinds, LinesAreDrawnInTheColoursOfTheirKind)
{
    const KindCase &c = GetParam();
    EXPECT_EQ(DebugLineDelegate::kindName(c.kind), QString::fromLatin1(c.kindName));
    const DebugLineDelegate::Colours colours =
        DebugLineDelegate::coloursOf(DebugLineDelegate::kindName(c.kind));
    EXPECT_EQ(colours.background, c.background);
    EXPECT_EQ(colours.text, c.text);
    EXPECT_EQ(drawnBackground(u"message\n"_s + DebugLineDelegate::kindName(c.kind)), c.background);
}

// Any number outside 0 to 5, such as 42 or -1, falls back to "standard" and its grey on black.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DebugKinds,
    ::testing::Values(KindCase{"standard", 0, "standard", QColor(226, 226, 226), QColor(0, 0, 0)},
                      KindCase{"ok", 1, "ok", QColor(224, 255, 224), QColor(51, 102, 0)},
                      KindCase{"warning", 2, "warning", QColor(251, 255, 198), QColor(102, 0, 0)},
                      KindCase{"connex", 3, "connex", QColor(208, 208, 232), QColor(0, 51, 102)},
                      KindCase{"chat", 4, "chat", QColor(224, 224, 255), QColor(0, 0, 102)},
                      KindCase{"error", 5, "error", QColor(255, 224, 224), QColor(204, 0, 0)},
                      KindCase{"unknown", 42, "standard", QColor(226, 226, 226), QColor(0, 0, 0)},
                      KindCase{"negative", -1, "standard", QColor(226, 226, 226), QColor(0, 0, 0)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DebugLineTest, AMessageHoldingALineFeedIsDrawnAsStandard)
{
    // Only the text before the first line feed is the message; a text holding more than one line
    // feed is drawn in the standard grey even when it ends in a kind name, and a text with no line
    // feed has an empty kind.
    EXPECT_EQ(drawnBackground(u"deux\nlignes\nerror"_s), QColor(226, 226, 226));
    EXPECT_EQ(DebugLineDelegate::messageOf(u"a\nb\nc"_s), u"a"_s);
    EXPECT_EQ(DebugLineDelegate::kindOf(u"sans"_s), QString());
}

class DebugConsoleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every message box is accepted, with its text recorded.
        UiMessages::setHandler([this](UiMessages::Kind, const QString &, const QString &text) {
            m_messages.append(text);
            return true;
        });
        m_console.resize(500, 300);
        m_console.show();
        // The console is shown and exposed so that key clicks and scroll bar ranges work as on
        // screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_console));
    }
    void TearDown() override { UiMessages::setHandler({}); }

    Tform_debug m_console;
    QStringList m_messages;
};

TEST_F(DebugConsoleTest, EnterSendsTheRawLineOnlyInTheChat)
{
    QSignalSpy spy(&m_console, &Tform_debug::SendLineRequested);
    auto *edit = testui::child<QLineEdit>(&m_console, "text_debug");
    auto *send = testui::child<QPushButton>(&m_console, "btn_envoyer");
    // Until setChatEnabled(true), the edit and the send and tab buttons are disabled, and neither
    // Return nor the send slot emits anything.
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(send->isEnabled());
    EXPECT_FALSE(testui::child<QPushButton>(&m_console, "btn_tab")->isEnabled());
    edit->setText(u"90"_s);
    QTest::keyClick(edit, Qt::Key_Return);
    m_console.btn_envoyerClick();
    EXPECT_EQ(spy.count(), 0);

    m_console.setChatEnabled(true);
    edit->setText(u"40"_s);
    // Each tab click adds a tab to the edit, so the three pieces are sent joined by tabs,
    // "40\tParis\t0", and the edit is cleared after sending.
    m_console.btn_tabClick();
    edit->insert(u"Paris"_s);
    m_console.btn_tabClick();
    edit->insert(u"0"_s);
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), u"40\tParis\t0"_s);
    EXPECT_TRUE(edit->text().isEmpty());

    // An empty edit sends an empty line.
    send->click();
    // An empty edit still sends, as one empty line.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toString(), QString());
}

TEST_F(DebugConsoleTest, CopyAndDetailNeedASelection)
{
    // Kind 1 is stored as "ok", which the detail text below shows after a line feed.
    m_console.AddLine(u"Connexion effectuée"_s, 1);
    QApplication::clipboard()->setText(u"avant"_s);
    m_console.setChatEnabled(true);
    // With no row selected, neither copy nor detail acts: the clipboard keeps "avant" and no
    // message appears.
    m_console.FlatButton1Click();
    m_console.btn_detailClick();
    EXPECT_EQ(QApplication::clipboard()->text(), u"avant"_s);
    EXPECT_TRUE(m_messages.isEmpty());

    testui::child<QListWidget>(&m_console, "list_debug")->setCurrentRow(0);
    m_console.btn_detailClick();
    ASSERT_EQ(m_messages.size(), 1);
    // Detail shows the stored item text, message and kind joined by a line feed, and copy puts the
    // same text on the clipboard.
    EXPECT_EQ(m_messages[0], u"Connexion effectuée\nok"_s);
    m_console.FlatButton1Click();
    EXPECT_EQ(QApplication::clipboard()->text(), u"Connexion effectuée\nok"_s);

    // Disconnected, "Copier" does nothing.
    QApplication::clipboard()->setText(u"avant"_s);
    // Copying needs the chat enabled as well as a selected row.
    m_console.setChatEnabled(false);
    m_console.FlatButton1Click();
    EXPECT_EQ(QApplication::clipboard()->text(), u"avant"_s);
}

TEST_F(DebugConsoleTest, ClearEmptiesTheList)
{
    for (int i = 0; i < 5; ++i)
        m_console.AddLine(u"ligne"_s, 0);
    testui::child<QPushButton>(&m_console, "btn_effacer")->click();
    EXPECT_EQ(m_console.lineCount(), 0);
}

TEST_F(DebugConsoleTest, NewestLineStaysInViewUnlessTheUserScrolledAway)
{
    // 200 lines overflow the 300-pixel console, so the scroll bar gets a range; processEvents lets
    // the list lay out and scroll before it is read.
    for (int i = 0; i < 200; ++i)
        m_console.AddLine(u"ligne %1"_s.arg(i), 3);
    QCoreApplication::processEvents();
    QScrollBar *bar = testui::child<QListWidget>(&m_console, "list_debug")->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    // Once the user has moved to the top, a new line leaves the view where it is.
    bar->setValue(0);
    m_console.AddLine(u"encore"_s, 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(DebugConsoleTest, ClosingIsRefused)
{
    // close() returns false when the close event is refused, and the window stays visible.
    EXPECT_FALSE(m_console.close());
    EXPECT_TRUE(m_console.isVisible());
}

// A flood of lines keeps the console a ring of its newest lines, each cut to its bound.
TEST_F(DebugConsoleTest, AFloodKeepsTheNewestLinesCut)
{
    // Three times MaxLines plus 7 lines, so the oldest lines are dropped several times over; every
    // hundredth line carries 100000 'x' characters to exercise the cut.
    const int total = Tform_debug::MaxLines * 3 + 7;
    for (int i = 0; i < total; ++i)
        m_console.AddLine(u"ligne %1 "_s.arg(i) + QString(i % 100 == 0 ? 100000 : 10, u'x'), 0);
    EXPECT_GE(m_console.lineCount(), Tform_debug::MaxLines);
    // The line count never falls below MaxLines and may exceed it by up to a tenth of it.
    EXPECT_LE(m_console.lineCount(), Tform_debug::MaxLines + Tform_debug::MaxLines / 10);
    const int last = m_console.lineCount() - 1;
    EXPECT_TRUE(m_console.lineText(last).startsWith(u"ligne %1 "_s.arg(total - 1)));
    // The rows hold consecutive newest lines with none skipped: with last equal to 999, row 0
    // holds line total-1000.
    EXPECT_TRUE(m_console.lineText(0).startsWith(u"ligne %1 "_s.arg(total - 1 - last)));
    // Each kept line, the very long ones included, is at most MaxLineCharacters plus a
    // 20-character margin.
    for (int row = 0; row <= last; ++row)
        ASSERT_LE(m_console.lineText(row).size(), Tform_debug::MaxLineCharacters + 20) << row;
}

} // namespace
