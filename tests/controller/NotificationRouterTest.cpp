/*
 * Checks that NotificationRouter emits its notified signal with the right conversation key only
 * for the server lines that should reach the user. Routed wires a fake session, fake windows, a
 * CommandDispatcher and a fake main window that serves as both notification host and protections.
 * line() encodes a server line, parses and decodes it, and hands it to the dispatcher that the
 * router follows. keys() then reads what the router emitted from a QSignalSpy. NothingIsSent is
 * parameterised over cases where no signal may appear, each with an optional preparation step.
 */
#include "NotificationRouter.h"
#include "ChatLineCodec.h"
#include "ChatLineView.h"
#include "CommandDispatcher.h"
#include "DesktopNotifier.h"
#include "DispatcherFakes.h"
#include "INotificationHost.h"
#include "IProtections.h"
#include "MentionMatcher.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The main window as the router sees it.
class FakeNotificationHost : public INotificationHost, public IProtections
{
public:
    // The matcher gets the same alias that ownAlias() returns and that the session identity uses,
    // so mention checks and the user's own line agree on who "moi" is.
    FakeNotificationHost() { matcher.setAlias(u"moi"_s); }
    bool mainWindowActive() const override { return active; }
    QString currentConversation() const override { return current; }
    QString ownAlias() const override { return u"moi"_s; }
    // Delegates to the live matcher, so a test can add highlight words through host.matcher and
    // change what counts as a mention.
    bool mentionsUser(const QString &text, const QString &sender) const override
    {
        return matcher.mentions(text, sender);
    }
    TNotifySwitches switches() const override { return on; }
    QString roomName() const override { return u"France"_s; }
    bool IsIgnored(const QString &alias) const override { return ignored.contains(alias); }
    bool IsBanned(const QString &) const override { return false; }
    QStringList IgnoreList() const override { return ignored; }
    void ToggleIgnore(const QString &) override {}
    void ToggleBan(const QString &) override {}
    void AddBan(const QString &) override {}
    void AddToNotify(const QString &) override {}
    void bringForward(const QString &conversation) override { broughtForward << conversation; }

    MentionMatcher matcher;
    bool active = false;
    QString current;
    // The default switches let the positive tests notify; the silent cases turn off one field each
    // (prive, mention, amis).
    TNotifySwitches on;
    QStringList ignored;
    QStringList broughtForward;
};

// The router follows the session's signals, as in the program. The notifier talks to no bus: what the
// router hands over is read from its signal.
struct Routed {
    FakeSession session;
    FakeHost windows;
    // Members are built in declaration order, so session and windows must come before d, which
    // takes them, and router before the spy that watches it.
    CommandDispatcher d{session, windows.cfg};
    FakeNotificationHost host;
    NotificationRouter router{host, host, &d, nullptr, QDBusConnection(u"no-bus"_s)};
    // The spy exists before the constructor sends the welcome line, so any emission from it would
    // be counted; the silent tests expect none.
    QSignalSpy notified{&router, &NotificationRouter::notified};

    Routed()
    {
        windows.attach(d);
        windows.room = std::make_unique<FakeRoom>();
        windows.friendsWindow = std::make_unique<FakeFriends>();
        session.identity.setAlias(u"moi"_s);
        line(u"100"_s, {});
    }
    // A line of the server, as the session hands it to the dispatcher.
    void line(const QString &command, const QStringList &params)
    {
        QByteArray bytes = ChatLineCodec::encode(command, params);
        bytes.chop(1);
        ChatLineView view;
        // ASSERT_TRUE in a void helper returns only from line(): the test is marked failed but its
        // own body keeps running.
        ASSERT_TRUE(view.parse(bytes));
        const ChatEvents::Event event = ChatEvents::decode(view);
        d.handle(event);
    }
    // Gives the first argument of each emission, in emission order, so a test compares both which
    // keys came and in what sequence.
    QStringList keys() const
    {
        QStringList out;
        for (const QList<QVariant> &args : notified)
            out << args.at(0).toString();
        return out;
    }
};

TEST(NotificationRouterTest, APrivateLineOfAnOpenConversationNotifies)
{
    Routed r;
    r.d.openConversation(u"ID1"_s, u"alice"_s, true, QString(), false, QString(), QString(), QString());
    r.line(u"72"_s, {u"ID1"_s, u"0"_s, u"alice"_s, u"0100coucou"_s});
    EXPECT_EQ(r.keys(), QStringList{NotificationPolicy::privateKey(u"alice"_s)});
}

// A new correspondent's line notifies once the screening opened the window at the profile's answer,
// and never when the screening refused the conversation.
TEST(NotificationRouterTest, ANewConversationNotifiesOnlyWhenTheScreeningOpensIt)
{
    Routed r;
    r.d.setScreening([](const QString &ident, const QString &, bool, const QString &, const QString &) {
        return ident == u"ID7"_s;
    });
    r.line(u"72"_s, {u"ID7"_s, u"0"_s, u"bob"_s, u"0100premier"_s});
    r.line(u"72"_s, {u"ID8"_s, u"0"_s, u"eve"_s, u"0100refusée"_s});
    // Neither line has notified yet: the screening is only consulted once the profile answers
    // arrive below.
    EXPECT_EQ(r.notified.size(), 0);
    // The profile fields are the same for both; only the screening lambda, true just for ID7,
    // decides that bob notifies and eve does not.
    r.line(u"82"_s, {u"ID7"_s, u"x"_s, u"25"_s, u"1"_s, u"Paris"_s});
    r.line(u"82"_s, {u"ID8"_s, u"x"_s, u"25"_s, u"0"_s, u"Lyon"_s});
    EXPECT_EQ(r.keys(), QStringList{NotificationPolicy::privateKey(u"bob"_s)});
}

// One silent case. An empty prepare means the line alone must stay silent.
struct Silent {
    const char *name;
    QString command;
    QStringList params;
    std::function<void(Routed &)> prepare;
};

// gtest prints the parameter with this function in failure messages, so only the case name is
// shown.
void PrintTo(const Silent &c, std::ostream *os)
{
    *os << c.name;
}

class NothingIsSent : public ::testing::TestWithParam<Silent>
{
};

// Alice's conversation is opened first, as in the notifying test, so each private case differs
// from it only by its preparation.
TEST_P(NothingIsSent, ForThisLine)
{
    Routed r;
    r.d.openConversation(u"ID1"_s, u"alice"_s, true, QString(), false, QString(), QString(), QString());
    if (GetParam().prepare)
        GetParam().prepare(r);
    r.line(GetParam().command, GetParam().params);
    // On failure, the keys that were emitted are printed.
    EXPECT_EQ(r.notified.size(), 0) << r.keys().join(u", "_s).toStdString();
}

const QStringList kAlice{u"ID1"_s, u"0"_s, u"alice"_s, u"0100coucou"_s};

// Each instance is named after its case, so every name must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, NothingIsSent,
    ::testing::Values(
        Silent{"MainWindowActive", u"72"_s, kAlice, [](Routed &r) { r.host.active = true; }},
        Silent{"PrivatesSwitchedOff", u"72"_s, kAlice, [](Routed &r) { r.host.on.prive = false; }},
        Silent{"InTheConversation", u"72"_s, kAlice,
               [](Routed &r) { r.host.current = NotificationPolicy::privateKey(u"alice"_s); }},
        Silent{"Ignored", u"72"_s, kAlice, [](Routed &r) { r.host.ignored << u"alice"_s; }},
        Silent{"AnotherClientsAnnouncement",
               u"72"_s,
               {u"ID1"_s, u"0"_s, u"alice"_s, u"0100::XZV.::1.2.3.4"_s},
               {}},
        Silent{"RoomLineWithoutTheAlias", u"70"_s, {u"ID2"_s, u"0"_s, u"carol"_s, u"0100bonjour tous"_s}, {}},
        Silent{"AliasInsideAnotherWordInAnotherCase", u"70"_s, {u"ID2"_s, u"0"_s, u"carol"_s, u"0100DEMOISELLE"_s}, {}},
        Silent{"TheUsersOwnLine", u"70"_s, {u"ID1"_s, u"0"_s, u"moi"_s, u"0100salut moi"_s}, {}},
        Silent{"MentionsSwitchedOff",
               u"70"_s,
               {u"ID2"_s, u"0"_s, u"carol"_s, u"0100salut moi"_s},
               [](Routed &r) { r.host.on.mention = false; }},
        Silent{"TheListOfFriends", u"330"_s, {u"-1"_s, u"carol:0"_s}, {}},
        Silent{"ArrivalsSwitchedOff",
               u"330"_s,
               {u"0"_s, u"carol:0"_s},
               [](Routed &r) { r.host.on.amis = false; }}),
    [](const auto &info) { return std::string(info.param.name); });

// What the room's view marks as a mention is what notifies: a highlight word, the nickname written
// as it is inside a word.
TEST(NotificationRouterTest, TheRoomsMentionRuleNotifies)
{
    // Each text gets a fresh Routed so the spy counts one line. "mademoiselle" holds "moi" in its
    // own case and notifies, unlike the silent "DEMOISELLE".
    for (const QString &text : {u"0100un concert ce soir"_s, u"0100mademoiselle"_s}) {
        Routed r;
        r.host.matcher.setWords({u"concert"_s});
        r.line(u"70"_s, {u"ID2"_s, u"0"_s, u"carol"_s, text});
        EXPECT_EQ(r.keys(), QStringList{NotificationPolicy::roomKey(u"France"_s)}) << text.toStdString();
    }
}

// A capitalised "Moi" as a word still notifies the room. The friends line with "0" as first
// parameter notifies, where the "-1" list case stays silent.
TEST(NotificationRouterTest, AMentionAndAFriendsArrivalNotifyTheirConversations)
{
    Routed r;
    r.line(u"70"_s, {u"ID2"_s, u"0"_s, u"carol"_s, u"0100Salut Moi, ça va ?"_s});
    r.line(u"330"_s, {u"0"_s, u"carol:0x"_s});
    EXPECT_EQ(r.keys(), (QStringList{NotificationPolicy::roomKey(u"France"_s),
                                     NotificationPolicy::friendKey(u"carol"_s)}));
}

} // namespace
