#include "NotificationPolicy.h"
#include "TConfig.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct PolicyCase {
    const char *name;
    TNotifyKind kind;
    TNotifySwitches switches;
    bool windowActive;
    QString current; // conversation the user is in
    QString sender;
    bool expected;
};

void PrintTo(const PolicyCase &c, std::ostream *os)
{
    *os << c.name;
}

class NotificationPolicyTest : public ::testing::TestWithParam<PolicyCase>
{
};

QString keyOf(TNotifyKind kind)
{
    switch (kind) {
    case TNotifyKind::PrivateMessage:
        return NotificationPolicy::privateKey(u"bob"_s);
    case TNotifyKind::Mention:
        return NotificationPolicy::roomKey(u"france"_s);
    case TNotifyKind::FriendArrival:
        return NotificationPolicy::friendKey(u"bob"_s);
    case TNotifyKind::UnreadMail:
        return NotificationPolicy::mailKey();
    }
    return {};
}

TEST_P(NotificationPolicyTest, Decides)
{
    const PolicyCase &c = GetParam();
    const TNotifyEvent event{c.kind, keyOf(c.kind), c.sender, u"salut"_s};
    const TNotifyContext context{c.windowActive, c.current, u"Moi"_s};
    EXPECT_EQ(NotificationPolicy::shouldNotify(event, context, c.switches), c.expected);
}

const TNotifySwitches kAllOn{true, true, true, true};
const TNotifySwitches kPriveOff{false, true, true, true};
const TNotifySwitches kMentionOff{true, false, true, true};
const TNotifySwitches kAmisOff{true, true, false, true};
const TNotifySwitches kMailOff{true, true, true, false};

INSTANTIATE_TEST_SUITE_P(
    Cases, NotificationPolicyTest,
    ::testing::Values(
        PolicyCase{"PrivateWindowInactive", TNotifyKind::PrivateMessage, kAllOn, false, {}, u"bob"_s, true},
        PolicyCase{"PrivateWindowActive", TNotifyKind::PrivateMessage, kAllOn, true, {}, u"bob"_s, false},
        PolicyCase{"PrivateSwitchedOff", TNotifyKind::PrivateMessage, kPriveOff, false, {}, u"bob"_s, false},
        PolicyCase{"PrivateOtherSwitchOff", TNotifyKind::PrivateMessage, kMailOff, false, {}, u"bob"_s, true},
        PolicyCase{"PrivateUserIsInIt", TNotifyKind::PrivateMessage, kAllOn, false, u"prive:bob"_s, u"bob"_s,
                   false},
        PolicyCase{"PrivateUserInAnother", TNotifyKind::PrivateMessage, kAllOn, false, u"prive:alice"_s,
                   u"bob"_s, true},
        PolicyCase{"PrivateFromMyself", TNotifyKind::PrivateMessage, kAllOn, false, {}, u"moi"_s, false},
        PolicyCase{"MentionWindowInactive", TNotifyKind::Mention, kAllOn, false, {}, u"bob"_s, true},
        PolicyCase{"MentionSwitchedOff", TNotifyKind::Mention, kMentionOff, false, {}, u"bob"_s, false},
        PolicyCase{"MentionUserInTheRoom", TNotifyKind::Mention, kAllOn, false, u"salon:france"_s, u"bob"_s,
                   false},
        PolicyCase{"MentionWindowActive", TNotifyKind::Mention, kAllOn, true, {}, u"bob"_s, false},
        PolicyCase{"FriendArrives", TNotifyKind::FriendArrival, kAllOn, false, {}, u"bob"_s, true},
        PolicyCase{"FriendSwitchedOff", TNotifyKind::FriendArrival, kAmisOff, false, {}, u"bob"_s, false},
        PolicyCase{"FriendWindowActive", TNotifyKind::FriendArrival, kAllOn, true, {}, u"bob"_s, false},
        PolicyCase{"MailArrives", TNotifyKind::UnreadMail, kAllOn, false, {}, u"Courrier"_s, true},
        PolicyCase{"MailSwitchedOff", TNotifyKind::UnreadMail, kMailOff, false, {}, u"Courrier"_s, false},
        PolicyCase{"MailWindowActive", TNotifyKind::UnreadMail, kAllOn, true, {}, u"Courrier"_s, false},
        PolicyCase{"MailOthersOff",
                   TNotifyKind::UnreadMail,
                   TNotifySwitches{false, false, false, true},
                   false,
                   {},
                   u"Courrier"_s,
                   true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NotificationPolicy, SwitchesComeFromTheConfiguration)
{
    TConfig config;
    config.NotifMention = false;
    config.NotifMail = false;
    const TNotifySwitches s = TNotifySwitches::fromConfig(config);
    EXPECT_TRUE(s.prive);
    EXPECT_FALSE(s.mention);
    EXPECT_TRUE(s.amis);
    EXPECT_FALSE(s.mail);
}

struct WordsCase {
    const char *name;
    QString text;
    int maxWords;
    int maxChars;
    QString expected;
};

void PrintTo(const WordsCase &c, std::ostream *os)
{
    *os << c.name;
}

class FirstWordsTest : public ::testing::TestWithParam<WordsCase>
{
};

TEST_P(FirstWordsTest, Cuts)
{
    const WordsCase &c = GetParam();
    EXPECT_EQ(NotificationPolicy::firstWords(c.text, c.maxWords, c.maxChars), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstWordsTest,
    ::testing::Values(WordsCase{"Short", u"salut toi"_s, 12, 100, u"salut toi"_s},
                      WordsCase{"Blanks", u"  salut\r\n\ttoi  "_s, 12, 100, u"salut toi"_s},
                      WordsCase{"TooManyWords", u"un deux trois quatre"_s, 3, 100, u"un deux trois\u2026"_s},
                      WordsCase{"TooLong", u"abcdef ghijkl"_s, 12, 9, u"abcdef gh\u2026"_s},
                      WordsCase{"OneHugeWord", QString(300, u'a'), 12, 10, QString(10, u'a') + u'\u2026'},
                      WordsCase{"Empty", QString(), 12, 100, QString()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NotificationPolicy, EscapesMarkupOnly)
{
    EXPECT_EQ(NotificationPolicy::escapeMarkup(u"<b>a & b</b> \"c\" 'd'"_s),
              u"&lt;b&gt;a &amp; b&lt;/b&gt; \"c\" 'd'"_s);
    EXPECT_EQ(NotificationPolicy::escapeMarkup(u"&amp;"_s), u"&amp;amp;"_s);
}

TEST(NotificationPolicy, BodiesPerKind)
{
    EXPECT_EQ(NotificationPolicy::body({TNotifyKind::FriendArrival, {}, u"bob"_s, {}}),
              u"vient de se connecter"_s);
    EXPECT_EQ(NotificationPolicy::body({TNotifyKind::PrivateMessage, {}, u"bob"_s, u" coucou  toi "_s}),
              u"coucou toi"_s);
    EXPECT_EQ(NotificationPolicy::unreadMailText(1), u"Vous avez un nouveau mail"_s);
    EXPECT_EQ(NotificationPolicy::unreadMailText(3), u"Vous avez 3 nouveaux mails"_s);
}

} // namespace
