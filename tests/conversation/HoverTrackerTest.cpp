#include <HoverTracker.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
const QString kRose = u"Julie\nrose\n25 ; F ; Nice\n10\n"_s;
const QString kNull = u"Marc\nbleu\nnull\n11\n"_s;
} // namespace

TEST(HoverTracker, ShowsHidesAfterTimeAndDoesNotReshowOnTheSameItem)
{
    HoverTracker t;
    qint64 now = 1000;
    auto d = t.mouseMove(0, true, kRose, now);
    EXPECT_TRUE(d.show);
    EXPECT_FALSE(d.hide);
    EXPECT_EQ(d.key, u"Julie"_s);
    EXPECT_EQ(d.colourWord, u"rose"_s);
    EXPECT_EQ(d.hint, u"25 ; F ; Nice"_s);
    EXPECT_EQ(HoverTracker::hintColour(d.colourWord), 0xFFC0C0u);

    EXPECT_FALSE(t.timerFired(now + 2499));
    EXPECT_TRUE(t.hintShown());
    EXPECT_TRUE(t.timerFired(now + 2500));
    EXPECT_FALSE(t.hintShown());
    EXPECT_FALSE(t.timerFired(now + 5000));

    // Moving within the same item shows nothing again.
    d = t.mouseMove(0, true, kRose, now + 3000);
    EXPECT_FALSE(d.show);
    EXPECT_EQ(t.hoverIndex(), 0);
    // Another item, then back: shown again.
    t.mouseMove(1, true, kNull, now + 3100);
    d = t.mouseMove(0, true, kRose, now + 3200);
    EXPECT_TRUE(d.show);
    EXPECT_EQ(t.hideAt(), now + 3200 + HoverTracker::HintDuration);
}

TEST(HoverTracker, NullHintNoItemInactiveAndHide)
{
    HoverTracker t;
    auto d = t.mouseMove(1, true, kNull, 0);
    EXPECT_FALSE(d.show);
    EXPECT_EQ(t.hoverIndex(), 1);

    d = t.mouseMove(0, true, kRose, 10);
    EXPECT_TRUE(d.show);
    // Moving to another item closes the bubble first.
    d = t.mouseMove(-1, true, QString(), 20);
    EXPECT_TRUE(d.hide);
    EXPECT_FALSE(d.show);

    d = t.mouseMove(0, true, kRose, 30);
    EXPECT_TRUE(d.show);
    // The program in the background: hidden, and nothing shows.
    d = t.mouseMove(0, false, kRose, 40);
    EXPECT_TRUE(d.hide);
    EXPECT_EQ(t.hoverIndex(), -1);
    d = t.mouseMove(1, false, kRose, 50);
    EXPECT_FALSE(d.show);
    EXPECT_FALSE(d.hide);

    // Hide after the mouse left: the same item shows again when the mouse comes back.
    t.mouseMove(0, true, kRose, 60);
    EXPECT_TRUE(t.hideHint());
    EXPECT_FALSE(t.hideHint());
    EXPECT_TRUE(t.mouseMove(0, true, kRose, 70).show);
}

TEST(HoverTracker, MalformedItemsAndColours)
{
    HoverTracker t;
    auto d = t.mouseMove(0, true, u"Solo"_s, 0); // no hint field: an empty hint, shown empty
    EXPECT_TRUE(d.show);
    EXPECT_EQ(d.hint, u""_s);
    d = t.mouseMove(1, true, u"k\nbleu\n"_s + QString(600, u'x'), 0);
    EXPECT_EQ(d.hint.size(), HoverTracker::MaxFieldLength);
    EXPECT_EQ(HoverTracker::hintColour(u"bleu"_s), 0x00C0FFu);
    EXPECT_EQ(HoverTracker::hintColour(u"gris"_s), 0x808080u);
    EXPECT_EQ(HoverTracker::hintColour(u"oran"_s), 0xFFDD80u);
    EXPECT_EQ(HoverTracker::hintColour(u"vert"_s), 0xFFFFC0u);
    EXPECT_EQ(HoverTracker::hintColour(u""_s), 0xFFFFC0u);
}

TEST(HoverTracker, BubblePlacement)
{
    // Below the item for the first visible item, above it otherwise.
    EXPECT_EQ(HoverTracker::bubbleRect(QPoint(100, 200), true, 50, 13), QRect(100, 216, 56, 14));
    EXPECT_EQ(HoverTracker::bubbleRect(QPoint(100, 200), false, 50, 13), QRect(100, 185, 56, 14));
}
