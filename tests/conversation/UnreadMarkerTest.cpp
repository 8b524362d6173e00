#include <UnreadMarker.h>

#include <gtest/gtest.h>

namespace {

TEST(UnreadMarker, CountsWhileAwayAndMarksTheFirstUnseenOnReturn)
{
    UnreadMarker unread;
    unread.arrived(5); // present: nothing counted
    EXPECT_EQ(unread.count(), 0);
    unread.leave(5);
    EXPECT_EQ(unread.markerId(), -1);
    unread.arrived(6);
    unread.arrived(8);
    EXPECT_EQ(unread.count(), 3);
    EXPECT_EQ(unread.markerId(), -1) << "no marker while away";
    unread.comeBack();
    EXPECT_EQ(unread.markerId(), 5);
    EXPECT_EQ(unread.count(), 3);
    // Lines arriving while the user is there are seen.
    unread.arrived(9);
    EXPECT_EQ(unread.count(), 3);
}

TEST(UnreadMarker, NothingArrivedNoMarker)
{
    UnreadMarker unread;
    unread.leave(5);
    unread.comeBack();
    EXPECT_EQ(unread.markerId(), -1);
    EXPECT_EQ(unread.count(), 0);
}

TEST(UnreadMarker, AnsweringOrReadingPastEndsIt)
{
    UnreadMarker unread;
    unread.leave(10);
    unread.arrived(12);
    unread.comeBack();
    unread.readFrom(10); // the marked message is still on screen
    EXPECT_EQ(unread.markerId(), 10);
    unread.readFrom(11);
    EXPECT_EQ(unread.markerId(), -1);
    EXPECT_EQ(unread.count(), 0);

    unread.leave(12);
    unread.arrived(13);
    unread.comeBack();
    unread.answered();
    EXPECT_EQ(unread.markerId(), -1);
    EXPECT_EQ(unread.count(), 0);
}

TEST(UnreadMarker, LeavingAgainBeforeReadingKeepsTheFirstUnseen)
{
    UnreadMarker unread;
    unread.leave(10);
    unread.arrived(11);
    unread.comeBack();
    unread.leave(11); // a glance, nothing answered nor read past
    unread.arrived(13);
    EXPECT_EQ(unread.count(), 3);
    unread.comeBack();
    EXPECT_EQ(unread.markerId(), 10);
}

} // namespace
