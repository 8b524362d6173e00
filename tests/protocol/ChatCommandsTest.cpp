/*
 * Checks the command lines the client builds and the reading of command codes. Each LineCase pairs
 * a name, a lambda that calls one ChatCommands builder, and the exact line expected. OutgoingTest
 * runs the lambda and compares whole strings, so one tab too many or too few fails. The expected
 * lines pin down the cleaning rules: tabs and line breaks are dropped from texts and aliases,
 * message texts are cut to 187 characters after the style code, and the friends poll cuts its
 * alias to 22. The incoming tests check that codes read back as numbers, and that anything other
 * than a plain non-negative decimal within range gives -1.
 */
#include "ChatCommands.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
namespace cc = ChatCommands;

namespace {

// One outgoing case. The name becomes the generated test's suffix, so each name must be unique and
// use only letters, digits and underscores.
struct LineCase {
    const char *name;
    // A lambda, so the builder runs only inside its own test's body and a failure is reported
    // against this case alone.
    std::function<QString()> build;
    // The exact expected line, including any trailing tab; the expected lines carry no terminator,
    // so the builders return the line without one.
    QString line;
};
// gtest finds this through argument-dependent lookup and prints only the case name, since the
// std::function member has no readable printed form.
void PrintTo(const LineCase &c, std::ostream *os)
{
    *os << c.name;
}
// Empty fixture: each case supplies everything through GetParam().
class OutgoingTest : public ::testing::TestWithParam<LineCase>
{
};
TEST_P(OutgoingTest, BuildsTheExactLine)
{
    // Whole strings are compared, so a stray or absent tab at the end fails as surely as wrong
    // content.
    EXPECT_EQ(GetParam().build(), GetParam().line);
}

// Two hundred characters, more than the 187 the message builders keep, so the cut shows: the
// expected lines hold the style code followed by exactly 187 of them.
const QString k200 = QString(200, u'a');

// The last argument turns each case's name into the test's suffix, e.g.
// Lines/OutgoingTest.BuildsTheExactLine/Ping.
INSTANTIATE_TEST_SUITE_P(
    Lines, OutgoingTest,
    ::testing::Values(
        LineCase{"SessionStart", [] { return cc::sessionStart(u"123"_s); }, u"0\t0\t123"_s},
        LineCase{"Ignore", [] { return cc::ignore(u"bob"_s); }, u"18\t0\tbob:0"_s},
        LineCase{"StopIgnoring", [] { return cc::stopIgnoring(u"bob"_s); }, u"18\t1\tbob:0"_s},
        LineCase{"KeepTwoPrivates",
                 [] {
                     // With a list, each alias is followed by a tab, giving a\tb\t; an empty list
                     // leaves only the tab after the 0. keepPrivate with one alias instead ends on
                     // the alias itself.
                     return cc::keepPrivates({u"a"_s, u"b"_s});
                 },
                 u"19\t0\ta\tb\t"_s},
        LineCase{"KeepNoPrivate", [] { return cc::keepPrivates({}); }, u"19\t0\t"_s},
        LineCase{"KeepOnePrivateNoFinalTab", [] { return cc::keepPrivate(u"a"_s); }, u"19\t0\ta"_s},
        LineCase{"EndPrivate", [] { return cc::endPrivate(u"a"_s); }, u"19\t1\ta"_s},
        LineCase{"ModeNormal", [] { return cc::privateMode(cc::PrivateMode::Normal); }, u"26\t0"_s},
        LineCase{"ModeNoNew", [] { return cc::privateMode(cc::PrivateMode::NoNewPrivates); }, u"26\t2"_s},
        LineCase{"ModeBusy", [] { return cc::privateMode(cc::PrivateMode::Busy); }, u"26\t64"_s},
        LineCase{"JoinPublic", [] { return cc::joinRoom(u"France#0"_s, false); }, u"40\tFrance#0\t0"_s},
        LineCase{"JoinPrivate", [] { return cc::joinRoom(u"Chez moi"_s, true); }, u"40\tChez moi\t1"_s},
        LineCase{"SearchNick", [] { return cc::searchByNick(u"jo"_s, u"-2"_s, u"1"_s); }, u"56\tjo\t-2\t1"_s},
        LineCase{"SearchCity", [] { return cc::searchByCity(u"Lyon"_s, u"3"_s, u"-2"_s); },
                 u"58\tLyon\t3\t-2"_s},
        LineCase{"SearchTextLosesTab", [] { return cc::searchByNick(u"j\to"_s, u"-2"_s, u"-2"_s); },
                 u"56\tjo\t-2\t-2"_s},
        LineCase{"FriendsPollCutsAliasTo22", [] { return cc::friendsPoll(u"abcdefghijklmnopqrstuvwxyz"_s); },
                 u"56\tabcdefghijklmnopqrstuv\t-2\t-2"_s},
        LineCase{"RoomMessage", [] { return cc::roomMessage(cc::styleCode(1, 2), u"salut"_s); },
                 u"70\t0102salut"_s},
        LineCase{"RoomMessageEmpty", [] { return cc::roomMessage(u"0100"_s, QString()); }, u"70\t0100"_s},
        LineCase{"RoomMessageCutTo187", [] { return cc::roomMessage(u"0100"_s, k200); },
                 u"70\t0100"_s + QString(187, u'a')},
        LineCase{"RoomMessageLosesTabAndBreaks", [] { return cc::roomMessage(u"0311"_s, u"a\tb\r\nc"_s); },
                 u"70\t0311abc"_s},
        LineCase{"PrivateMessage", [] { return cc::privateMessage(u"id7"_s, u"0002"_s, u"coucou"_s); },
                 u"72\tid7\t0002coucou"_s},
        LineCase{"PrivateMessageCutTo187", [] { return cc::privateMessage(u"id"_s, u"0100"_s, k200); },
                 u"72\tid\t0100"_s + QString(187, u'a')},
        LineCase{"AutoReply", [] { return cc::privateAutoReply(u"id"_s, u"[Répondeur] absent"_s); },
                 u"72\tid\t0102[Répondeur] absent"_s},
        LineCase{"FileLine", [] { return cc::roomFileLine(u"ligne"_s); }, u"70\t0100ligne"_s},
        LineCase{"Profile", [] { return cc::profileRequest(u"id"_s); }, u"82\tid"_s},
        LineCase{"Status", [] { return cc::setStatus(u"là"_s); }, u"84\tlà"_s},
        LineCase{"BusyStatus", [] { return cc::busyStatus(u"repas"_s); }, u"84\toccupé(e) repas"_s},
        LineCase{"AwayStatus", [] { return cc::awayStatus(); }, u"84\tAbsent(e)..."_s},
        LineCase{"Members", [] { return cc::memberListRequest(); }, u"85"_s},
        LineCase{"RoomsAll", [] { return cc::roomListAll(); }, u"90"_s},
        LineCase{"RoomsPermanent", [] { return cc::roomListPermanent(); }, u"94"_s},
        LineCase{"Count", [] { return cc::connectedCountRequest(); }, u"199"_s},
        LineCase{"Report", [] { return cc::behaviourReport(); }, u"550"_s},
        LineCase{"Ping", [] { return cc::pingAnswer(); }, u"667"_s},
        LineCase{"AliasCannotSplitTheLine", [] { return cc::ignore(u"bo\tb\n"_s); }, u"18\t0\tbob:0"_s}),
    [](const auto &info) { return std::string(info.param.name); });

// codeOf accepts only a plain decimal that fits in an int. Empty text, letters, a sign or too many
// digits all give -1, while 0 is a valid code.
TEST(IncomingTest, CodesOfCommands)
{
    EXPECT_EQ(cc::codeOf(u"0"_s), 0);
    EXPECT_EQ(cc::codeOf(u"667"_s), 667);
    EXPECT_EQ(cc::codeOf(QString()), -1);
    EXPECT_EQ(cc::codeOf(u"7a"_s), -1);
    EXPECT_EQ(cc::codeOf(u"-1"_s), -1);
    // Eleven digits exceed the range of int, so the reading is refused rather than wrapped.
    EXPECT_EQ(cc::codeOf(u"99999999999"_s), -1);
    EXPECT_TRUE(cc::is(u"332"_s, cc::In::FriendInfo));
    // is compares the whole code, so 33, a prefix of 332, does not match FriendInfo.
    EXPECT_FALSE(cc::is(u"33"_s, cc::In::FriendInfo));
}

// The text written for each code reads back as that code, at both ends.
TEST(IncomingTest, EveryCodeTextReadsBackAsItsCode)
{
    using ChatCodes::FromClient;
    using ChatCodes::FromServer;
    // The list is written by hand, so a code added to FromServer is checked only once it is added
    // here as well.
    const FromServer fromServer[] = {FromServer::Identity,
                                     FromServer::ConnectionError,
                                     FromServer::AccessRefused,
                                     FromServer::IgnoreAck,
                                     FromServer::NoEffect19,
                                     FromServer::RoomEntered,
                                     FromServer::PrivateModeEcho,
                                     FromServer::RoomEntered40,
                                     FromServer::RoomEntered41,
                                     FromServer::SearchByNickResults,
                                     FromServer::SearchByCityResults,
                                     FromServer::RoomMessage,
                                     FromServer::PrivateMessage,
                                     FromServer::OwnPrivateEcho,
                                     FromServer::CorrespondentGone,
                                     FromServer::PrivateRefused,
                                     FromServer::RoomNotice,
                                     FromServer::ServiceInfo,
                                     FromServer::OwnPrivateEchoBusy,
                                     FromServer::Profile,
                                     FromServer::OwnStatus,
                                     FromServer::RoomMembers,
                                     FromServer::RoomListAll,
                                     FromServer::RoomListPermanent,
                                     FromServer::Welcome,
                                     FromServer::ConnectedCount,
                                     FromServer::FriendPresence,
                                     FromServer::FriendInfo,
                                     FromServer::RoomMessageReplay,
                                     FromServer::NoRoom,
                                     FromServer::Ping};
    // Each server code must survive text then parse, and its text must be the plain decimal form.
    for (const FromServer code : fromServer) {
        // The streamed int(code) names the failing code in the message.
        EXPECT_EQ(ChatCodes::parse(ChatCodes::text(code)), int(code)) << int(code);
        // The text of a code is exactly QString::number of its value: no padding, sign or prefix.
        EXPECT_EQ(ChatCodes::text(code), QString::number(int(code)));
    }
    // The client-side codes get the same two checks as the server ones.
    const FromClient fromClient[] = {FromClient::SessionStart,   FromClient::Ignore,
                                     FromClient::KeepPrivate,    FromClient::PrivateMode,
                                     FromClient::JoinRoom,       FromClient::SearchByNick,
                                     FromClient::SearchByCity,   FromClient::RoomMessage,
                                     FromClient::PrivateMessage, FromClient::ProfileRequest,
                                     FromClient::SetStatus,      FromClient::MemberList,
                                     FromClient::RoomListAll,    FromClient::RoomListPermanent,
                                     FromClient::ConnectedCount, FromClient::BehaviourReport,
                                     FromClient::PingAnswer};
    for (const FromClient code : fromClient) {
        EXPECT_EQ(ChatCodes::parse(ChatCodes::text(code)), int(code)) << int(code);
        EXPECT_EQ(ChatCodes::text(code), QString::number(int(code)));
    }
    // parse also takes a byte view and reads it the same way as the text form.
    EXPECT_EQ(ChatCodes::parse(QByteArrayView("667")), 667);
    // A non-ASCII byte after a digit makes the whole code unreadable, rather than leaving the
    // leading digit as the code.
    EXPECT_EQ(ChatCodes::parse(QByteArrayView("6\xC3\xA9")), -1);
}

} // namespace
