#include "PrivateCorrespondents.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace Qt::StringLiterals;
using State = CorrespondentState;

namespace {

// The registry with what it told, one text per change: "alice:Present" ("+" when she has a new
// identifier, "open" for the first state of a conversation).
struct Registry {
    PrivateCorrespondents r;
    QStringList changes;
    Registry()
    {
        r.setObserver([this](const PrivateCorrespondents::Change &c) {
            static const char *names[] = {"Present", "Searching", "Absent"};
            changes << c.alias + u':' + QLatin1String(names[int(c.now)]) + (c.newIdent ? u"+"_s : QString()) +
                           (c.opened ? u" open"_s : QString());
        });
    }
};

} // namespace

// A conversation takes only what the current connection said about the person: the identifier the
// window was opened from is not even given, and an identifier that moves to someone else leaves the
// conversation looking for its correspondent.
TEST(PrivateCorrespondentsTest, OnlyTheCurrentConnectionsLinesGiveAnIdentifier)
{
    Registry g;
    g.r.open(u"alice"_s);
    EXPECT_EQ(g.r.state(u"alice"_s), State::Searching);
    g.r.seen(u"7"_s, u"alice"_s);
    EXPECT_EQ(g.r.currentIdent(u"alice"_s), u"7"_s);
    EXPECT_EQ(g.r.aliasOf(u"7"_s), u"alice"_s);

    g.r.seen(u"7"_s, u"bob"_s);
    EXPECT_EQ(g.r.state(u"alice"_s), State::Searching);
    EXPECT_TRUE(g.r.currentIdent(u"alice"_s).isEmpty());
    EXPECT_TRUE(g.r.aliasOf(u"7"_s).isEmpty()) << "bob has no conversation";

    // A conversation opened with bob now finds him at once.
    g.r.open(u"bob"_s);
    EXPECT_EQ(g.r.currentIdent(u"bob"_s), u"7"_s);
    EXPECT_EQ(g.changes,
              (QStringList{u"alice:Searching open"_s, u"alice:Present"_s, u"alice:Searching"_s, u"bob:Present open"_s}));
}

TEST(PrivateCorrespondentsTest, ANewConnectionForgetsEveryIdentifierAndTellsWhoCameBackChanged)
{
    Registry g;
    g.r.seen(u"7"_s, u"alice"_s);
    g.r.seen(u"8"_s, u"bob"_s);
    g.r.open(u"alice"_s);
    g.r.open(u"bob"_s);
    g.changes.clear();
    g.r.connectionStarting();
    EXPECT_TRUE(g.r.presentIdents().isEmpty());
    EXPECT_TRUE(g.r.aliasOf(u"7"_s).isEmpty());
    g.r.open(u"carol"_s);
    EXPECT_EQ(g.r.state(u"carol"_s), State::Searching) << "what the last connection said is gone";
    // alice comes back with the same identifier (only our connection was lost), bob with a new one.
    g.r.seen(u"7"_s, u"alice"_s);
    g.r.seen(u"9"_s, u"bob"_s);
    QStringList sorted = g.changes.mid(0, 2);
    sorted.sort();
    EXPECT_EQ(sorted, (QStringList{u"alice:Searching"_s, u"bob:Searching"_s}));
    EXPECT_EQ(g.changes.mid(2),
              (QStringList{u"carol:Searching open"_s, u"alice:Present"_s, u"bob:Present+"_s}));
}

TEST(PrivateCorrespondentsTest, LookupsAreAskedOnceAndAnAbsentPersonOnlyWhenWanted)
{
    Registry g;
    g.r.open(u"alice"_s);
    g.r.open(u"bob"_s);
    QStringList due = g.r.takeLookups(false);
    due.sort();
    EXPECT_EQ(due, (QStringList{u"alice"_s, u"bob"_s}));
    EXPECT_TRUE(g.r.takeLookups(true).isEmpty()) << "already asked";
    g.r.seen(u"5"_s, u"alice"_s);
    g.r.lookupAnswered(u"alice"_s);
    g.r.lookupAnswered(u"bob"_s);
    EXPECT_EQ(g.r.state(u"alice"_s), State::Present);
    EXPECT_EQ(g.r.state(u"bob"_s), State::Absent);
    EXPECT_TRUE(g.r.takeLookups(true).isEmpty()) << "nobody wants to write to bob";
    EXPECT_TRUE(g.r.want(u"bob"_s));
    EXPECT_FALSE(g.r.want(u"alice"_s)) << "present";
    EXPECT_EQ(g.r.takeLookups(true), QStringList{u"bob"_s});
    EXPECT_FALSE(g.r.want(u"bob"_s)) << "already asked";
    // The connection goes with the question: it may be asked again.
    g.r.lookupLost(u"bob"_s);
    EXPECT_EQ(g.r.takeLookups(true), QStringList{u"bob"_s});
}

TEST(PrivateCorrespondentsTest, TheServiceSaysAnIdentifierLeft)
{
    Registry g;
    g.r.seen(u"5"_s, u"alice"_s);
    g.r.open(u"alice"_s);
    g.r.gone(u"5"_s);
    EXPECT_EQ(g.r.state(u"alice"_s), State::Absent);
    EXPECT_TRUE(g.r.presentIdents().isEmpty());
    g.r.close(u"alice"_s);
    g.r.open(u"alice"_s);
    EXPECT_EQ(g.r.state(u"alice"_s), State::Searching) << "the identifier that left is forgotten";
}

// A flood of people (a huge member list) keeps a bounded memory.
TEST(PrivateCorrespondentsTest, WhatIsRememberedIsBounded)
{
    Registry g;
    for (int i = 0; i < PrivateCorrespondents::MaxSeen + 10; ++i)
        g.r.seen(QString::number(i), u"p"_s + QString::number(i));
    g.r.open(u"p%1"_s.arg(PrivateCorrespondents::MaxSeen + 5));
    EXPECT_EQ(g.r.currentIdent(u"p%1"_s.arg(PrivateCorrespondents::MaxSeen + 5)),
              QString::number(PrivateCorrespondents::MaxSeen + 5));
    g.r.open(u"p1"_s);
    EXPECT_EQ(g.r.state(u"p1"_s), State::Searching) << "the oldest knowledge went";
}

// A new window for a conversation whose last window is not gone yet is told where things stand.
TEST(PrivateCorrespondentsTest, ASecondWindowOfAConversationLearnsItsState)
{
    Registry g;
    g.r.seen(u"5"_s, u"alice"_s);
    g.r.open(u"alice"_s);
    g.r.open(u"alice"_s);
    EXPECT_EQ(g.changes, (QStringList{u"alice:Present open"_s, u"alice:Present open"_s}));
}
