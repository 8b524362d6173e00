/*
 * Checks how received lines become events and how the group readers split parameters. Each
 * EventCase holds the raw bytes of one line and the text eventText makes of its decoded event.
 * ChatLineView::parse splits the line, ChatEvents::decode picks the event from the command code,
 * and the test compares the rendered text. The cases show the decoder's rules: too few fields
 * gives Malformed with the required and present counts, extra fields are ignored, absent optional
 * fields read as empty, and non-numeric numbers are kept as text. EventViewTest checks that fields
 * point into the line's own bytes, and GroupViewTest that the ChatGroups readers agree on views
 * and on copied strings.
 */
#include "ChatEvents.h"
#include "ChatGroups.h"
#include "ChatLineView.h"
#include "EventText.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One received line and the event it must become.
struct EventCase {
    // Labels the generated test and its failure messages.
    const char *name;
    // Raw bytes as received, so a case can hold UTF-8 sequences and bytes that are not valid text.
    QByteArray line;
    // The expected event in eventText's form: its kind, then name=value pairs, with nothing after
    // = when the field is absent.
    QString expected;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const EventCase &c, std::ostream *os)
{
    *os << c.name;
}

// Empty fixture: every case comes from GetParam().
class EventTest : public ::testing::TestWithParam<EventCase>
{
};

TEST_P(EventTest, DecodesTheLine)
{
    // Taken by reference: the cases live in the suite's parameter list for the whole test.
    const EventCase &c = GetParam();
    // The line alone in its own buffer, so a read past its end is seen by the sanitizers.
    const QByteArray bytes(c.line.constData(), c.line.size());
    // The view is filled by parse below and holds no bytes of its own.
    ChatLineView view;
    // If parse refuses the line, the test stops here, since decoding an unparsed view would
    // compare nothing meaningful.
    ASSERT_TRUE(view.parse(bytes.constData(), bytes.size()));
    // decode reads the fields through the view, so the bytes copy must outlive this call. The
    // whole event is compared as one text, so any field that differs fails.
    EXPECT_EQ(eventText(ChatEvents::decode(view)), c.expected);
}

// Per command: the usual line, a line short of what its handler reads, extra fields, empty fields
// and texts where numbers are expected.
INSTANTIATE_TEST_SUITE_P(
    Commands, EventTest,
    ::testing::Values(
        EventCase{"Identity", "0\t1234\tbob\tbob_compte",
                  u"Identity ident=1234 extra1=bob extra2=bob_compte"_s},
        EventCase{"IdentityAlone", "0\t1234", u"Identity ident=1234 extra1= extra2="_s},
        EventCase{"IdentityShort", "0", u"Identity ident= extra1= extra2="_s},
        EventCase{"IdentityEmptyIdent", "0\t\tbob", u"Identity ident= extra1=bob extra2="_s},
        EventCase{"ConnectionError", "11", u"ConnectionError"_s},
        EventCase{"ConnectionErrorExtra", "11\tx\ty", u"ConnectionError"_s},
        EventCase{"AccessRefused", "13", u"AccessRefused"_s},
        EventCase{"IgnoreAckTookEffect", "18\t-1", u"IgnoreAck result=-1 tookEffect=1"_s},
        EventCase{"IgnoreAckStopped", "18\t1\textra", u"IgnoreAck result=1 tookEffect=0"_s},
        EventCase{"IgnoreAckShort", "18", u"Malformed code=18 required=1 present=0"_s},
        EventCase{"IgnoreAckNotANumber", "18\tmoins un", u"IgnoreAck result=moins un tookEffect=0"_s},
        EventCase{"NoEffect", "19\t0\tx", u"NoEffect"_s},
        EventCase{"RoomEntered40", "40\t0\tFrance#0", u"RoomEntered code=40 kind=0 room=France#0"_s},
        EventCase{"RoomEntered41", "41\t1\tbob#0", u"RoomEntered code=41 kind=1 room=bob#0"_s},
        EventCase{"RoomEntered20", "20\t0\tParis#2\textra", u"RoomEntered code=20 kind=0 room=Paris#2"_s},
        EventCase{"RoomEnteredShort", "40\t0", u"RoomEntered code=40 kind=0 room="_s},
        EventCase{"RoomEnteredAlone", "41", u"RoomEntered code=41 kind= room="_s},
        EventCase{"RoomEnteredEmptyRoom", "40\t0\t\t", u"RoomEntered code=40 kind=0 room="_s},
        EventCase{"PrivateModeEchoNoNew", "26\t2", u"PrivateModeEcho mode=2 noNewPrivates=1"_s},
        EventCase{"PrivateModeEchoBusy", "26\t64", u"PrivateModeEcho mode=64 noNewPrivates=0"_s},
        EventCase{"PrivateModeEchoShort", "26", u"Malformed code=26 required=1 present=0"_s},
        EventCase{"PrivateModeEchoNotANumber", "26\tdeux", u"PrivateModeEcho mode=deux noNewPrivates=0"_s},
        EventCase{"SearchByNick", "56\tbob:-2:-2\t1\tbob\t0\t25\t1\tParis\tFrance#0\t0\t0",
                  u"SearchResults byCity=0 params=10"_s},
        EventCase{"SearchByCityNothingFound", "58\tParis:-2:1", u"SearchResults byCity=1 params=1"_s},
        EventCase{"SearchWithoutFields", "56", u"SearchResults byCity=0 params=0"_s},
        EventCase{"RoomMessage", "70\t123\t0\tbob\t0102salut",
                  u"RoomMessage ident=123 flag=0 alias=bob text=0102salut replayed=0"_s},
        EventCase{"RoomMessageUtf8", "70\t123\t0\tZo\xC3\xA9\t0101\xC3\xA7\x61 va",
                  u"RoomMessage ident=123 flag=0 alias=Zoé text=0101ça va replayed=0"_s},
        EventCase{"RoomMessageReplayed", "470\t9\t1\tmodo\t0000bonjour",
                  u"RoomMessage ident=9 flag=1 alias=modo text=0000bonjour replayed=1"_s},
        EventCase{"RoomMessageWithoutText", "70\t123\t0\tbob",
                  u"RoomMessage ident=123 flag=0 alias=bob text= replayed=0"_s},
        EventCase{"RoomMessageShort", "470\t123\t0", u"Malformed code=470 required=3 present=2"_s},
        EventCase{"RoomMessageAlone", "70", u"Malformed code=70 required=3 present=0"_s},
        EventCase{"RoomMessageEmptyFields", "70\t123\t\tbob\t\t",
                  u"RoomMessage ident=123 flag= alias=bob text= replayed=0"_s},
        EventCase{"RoomMessageExtra", "70\t1\t0\tbob\t0101hi\tdebris\tencore",
                  u"RoomMessage ident=1 flag=0 alias=bob text=0101hi replayed=0"_s},
        EventCase{"PrivateMessage", "72\t55\t\tbob\t0102coucou",
                  u"PrivateMessage ident=55 alias=bob text=0102coucou"_s},
        EventCase{"PrivateMessageWithoutText", "72\t55\t\tbob", u"PrivateMessage ident=55 alias=bob text="_s},
        EventCase{"PrivateMessageShort", "72\t55\t", u"Malformed code=72 required=3 present=1"_s},
        EventCase{"PrivateMessageEmptyText", "72\t55\t\tbob\t\t",
                  u"PrivateMessage ident=55 alias=bob text="_s},
        EventCase{"OwnPrivateEcho", "73\t55\t\tbob\t0101hi",
                  u"PrivateEcho ident=55 alias=bob text=0101hi busy=0 reason="_s},
        EventCase{"OwnPrivateEchoWithoutText", "73\t55\t\tbob",
                  u"PrivateEcho ident=55 alias=bob text= busy=0 reason="_s},
        EventCase{"OwnPrivateEchoShort", "73\t55", u"Malformed code=73 required=3 present=1"_s},
        EventCase{"OwnPrivateEchoBusy", "79\t55\t\tbob\t0101hi\tau t\xC3\xA9l\xC3\xA9phone",
                  u"PrivateEcho ident=55 alias=bob text=0101hi busy=1 reason=au téléphone"_s},
        EventCase{"OwnPrivateEchoBusyWithoutReason", "79\t55\t\tbob\t0101hi\t",
                  u"PrivateEcho ident=55 alias=bob text=0101hi busy=1 reason="_s},
        EventCase{"OwnPrivateEchoBusyWithoutText", "79\t55\t\tbob",
                  u"PrivateEcho ident=55 alias=bob text= busy=1 reason="_s},
        EventCase{"OwnPrivateEchoBusyShort", "79\t55\t", u"Malformed code=79 required=3 present=1"_s},
        EventCase{"CorrespondentGone", "74\t55", u"CorrespondentGone ident=55"_s},
        EventCase{"CorrespondentGoneShort", "74", u"Malformed code=74 required=1 present=0"_s},
        EventCase{"PrivateRefused", "75\t55\tbob\textra", u"PrivateRefused ident=55 alias=bob"_s},
        EventCase{"PrivateRefusedWithoutAlias", "75\t55", u"PrivateRefused ident=55 alias="_s},
        EventCase{"PrivateRefusedShort", "75", u"Malformed code=75 required=1 present=0"_s},
        EventCase{"RoomNoticeEjected", "76\t5\tx\tbob\ty\tmodo",
                  u"RoomNotice kind=Ejected alias=bob by=modo"_s},
        EventCase{"RoomNoticeEjectedByNobody", "76\t5\tx\tbob", u"RoomNotice kind=Ejected alias=bob by="_s},
        EventCase{"RoomNoticeEjectedShort", "76\t5\tx", u"Malformed code=76 required=3 present=2"_s},
        EventCase{"RoomNoticeIgnored", "76\t6\t55\tbob", u"RoomNotice kind=IgnoredYou alias=bob by="_s},
        EventCase{"RoomNoticeIgnoredShort", "76\t6\t55", u"Malformed code=76 required=3 present=2"_s},
        EventCase{"RoomNoticeOtherKind", "76\t9\tx", u"RoomNotice kind=Other alias= by="_s},
        EventCase{"RoomNoticeKindNotANumber", "76\tcinq\tx\tbob\ty\tmodo",
                  u"RoomNotice kind=Other alias= by="_s},
        EventCase{"RoomNoticeShort", "76", u"Malformed code=76 required=1 present=0"_s},
        EventCase{"ServiceInfo", "77\tBienvenue \xC3\xA0 tous", u"ServiceInfo text=Bienvenue à tous"_s},
        EventCase{"ServiceInfoShort", "77", u"Malformed code=77 required=1 present=0"_s},
        EventCase{"Profile", "82\t55\tbob\t25\t1\tParis", u"Profile ident=55 age=25 sex=1 city=Paris"_s},
        // A profile without a city: the server's line ends with a tab, so the city is not sent.
        EventCase{"ProfileWithoutCity", "82\t55\tbob\t25\t1\t", u"Profile ident=55 age=25 sex=1 city="_s},
        EventCase{"ProfileWithoutSexOrCity", "82\t55\tbob\t25\t\t", u"Profile ident=55 age=25 sex= city="_s},
        EventCase{"ProfileIdentifierAlone", "82\t55", u"Profile ident=55 age= sex= city="_s},
        EventCase{"ProfileShort", "82", u"Malformed code=82 required=1 present=0"_s},
        EventCase{"ProfileNotNumbers", "82\t55\t\tvingt\t\tParis\textra",
                  u"Profile ident=55 age=vingt sex= city=Paris"_s},
        EventCase{"OwnStatus", "84\toccup\xC3\xA9(e) t\xC3\xA9l", u"OwnStatus text=occupé(e) tél"_s},
        EventCase{"OwnStatusEmpty", "84\t\t", u"OwnStatus text="_s},
        EventCase{"OwnStatusShort", "84", u"Malformed code=84 required=1 present=0"_s},
        EventCase{"MemberList", "85\t0\t55\t0\tbob\t0\t25\t1\tParis\tsalut\t0",
                  u"MemberList kind=ListOrArrival moving=bob params=10"_s},
        EventCase{"MemberLeaving", "85\t1\t55\t0\tbob", u"MemberList kind=Departure moving=bob params=4"_s},
        EventCase{"MemberListEmpty", "85\t0\t", u"MemberList kind=ListOrArrival moving= params=1"_s},
        EventCase{"MemberListShort", "85", u"Malformed code=85 required=1 present=0"_s},
        EventCase{"MemberListKindNotANumber", "85\tzero\t55", u"MemberList kind=Other moving= params=2"_s},
        EventCase{"RoomListAll", "90\tFrance#0\tnull\tmodo\t12\t0", u"RoomList permanent=0 params=5"_s},
        EventCase{"RoomListPermanentEmpty", "94", u"RoomList permanent=1 params=0"_s},
        EventCase{"Welcome", "100\ttoto", u"Welcome token=toto"_s},
        EventCase{"WelcomeAlone", "100", u"Welcome token="_s},
        EventCase{"ConnectedCount", "199\t42", u"ConnectedCount count=42"_s},
        EventCase{"ConnectedCountNotANumber", "199\tbeaucoup", u"ConnectedCount count=beaucoup"_s},
        EventCase{"ConnectedCountAlone", "199", u"ConnectedCount count="_s},
        EventCase{"FriendPresence", "330\t-1\talice:0\tbob:0", u"FriendPresence kind=-1 params=3"_s},
        EventCase{"FriendPresenceShort", "330", u"Malformed code=330 required=1 present=0"_s},
        EventCase{"FriendInfo", "332\t0\t55\talice\tlili\t25\t0\tLyon\tnull\ten vacances",
                  u"FriendInfo kind=0 params=9"_s},
        EventCase{"FriendGone", "332\t1\talice\t0", u"FriendInfo kind=1 params=3"_s},
        EventCase{"FriendInfoShort", "332", u"Malformed code=332 required=1 present=0"_s},
        EventCase{"NoRoom", "500", u"NoRoom"_s}, EventCase{"Ping", "667", u"Ping"_s},
        EventCase{"PingExtra", "667\tx", u"Ping"_s},
        EventCase{"UnknownCode", "12345\tx", u"Unknown code=12345 command=12345 params=1"_s},
        EventCase{"CodeSentByClientsOnly", "550", u"Unknown code=550 command=550 params=0"_s},
        EventCase{"CommandNotANumber", "7a\t1\t0\tbob\thi", u"Unknown code=-1 command=7a params=4"_s},
        EventCase{"NegativeCommand", "-70\t1\t0\tbob\thi", u"Unknown code=-1 command=-70 params=4"_s},
        EventCase{"CommandTooLong", "0000000070\t1\t0\tbob\thi",
                  u"Unknown code=-1 command=0000000070 params=4"_s},
        EventCase{"EmptyCommand", "\t1", u"Unknown code=-1 command= params=1"_s},
        EventCase{"LeadingZeroIsTheNumber", "070\t1\t0\tbob\thi",
                  u"RoomMessage ident=1 flag=0 alias=bob text=hi replayed=0"_s},
        // Digits written as over-long UTF-8 sequences read as the digits, as when the texts are compared.
        EventCase{"OverlongDigits", "\xC0\xB6\xC0\xB6\xC0\xB7", u"Ping"_s}),
    [](const ::testing::TestParamInfo<EventCase> &info) { return std::string(info.param.name); });

// Proves the decoder hands out views rather than copies: the room message's text field must start
// inside the line buffer and run to its end.
TEST(EventViewTest, FieldsAreViewsIntoTheLine)
{
    // The text is the last field, so its view should reach the final byte of the line.
    const QByteArray line("70\t123\t0\tbob\t0101salut tout le monde");
    ChatLineView view;
    ASSERT_TRUE(view.parse(line.constData(), line.size()));
    // The event is a variant, and this test needs its RoomMessage alternative.
    const ChatEvents::Event event = ChatEvents::decode(view);
    // get_if gives null if decode chose another event; the ASSERT below stops the test before that
    // null is used.
    const auto *message = std::get_if<ChatEvents::RoomMessage>(&event);
    ASSERT_NE(message, nullptr);
    // Nothing was copied: the text is the line's own bytes.
    EXPECT_EQ(message->text.bytes().data(), line.constData() + line.indexOf("0101"));
    // The text starts at offset 13, after "70\t123\t0\tbob\t", and the line is 36 bytes long. Its
    // view must therefore be 23 bytes, ending on the line's last byte.
    EXPECT_EQ(message->text.bytes().size(), line.size() - line.indexOf("0101"));
}

// The group readers give the same groups from the views of a line as from its texts.
struct GroupCase {
    // Labels the generated test.
    const char *name;
    // One received line. Every group reader is run on it, whatever its code.
    QByteArray line;
};

// Prints a case by its name only.
void PrintTo(const GroupCase &c, std::ostream *os)
{
    *os << c.name;
}

// Empty fixture: the line comes from GetParam().
class GroupViewTest : public ::testing::TestWithParam<GroupCase>
{
};

// Turns a reader's result into lines: one per complete group, then, when there is a partial group,
// a line starting "partial N: " with its field count and fields. Two results then match only if
// their groups, partial group and counts all agree.
template <typename T, typename Write> QStringList groupsText(const ChatGroups::TGroups<T> &g, Write write)
{
    QStringList out;
    // write turns one group into a single text line.
    for (const T &group : g.groups)
        out.append(write(group));
    // The partial group's field count goes into the line too, so two readers that differ only in
    // that count still differ.
    if (g.partial)
        out.append(u"partial "_s + QString::number(g.partialFields) + u": "_s + write(*g.partial));
    // Complete groups come first, then the partial line, so their order is part of the comparison.
    return out;
}

// Everything the readers find in a line's parameters, as texts.
template <typename Params> QStringList readAll(const Params &p)
{
    // Each group's fields are joined with '|', so a change in any single field changes the text.
    const auto member = [](const ChatGroups::TMemberGroup &m) {
        return QStringList{m.Ident, m.Moderateur, m.Pseudo, m.Status, m.Age, m.Sexe, m.Ville, m.Extra}.join(
            u'|');
    };
    // The same join for search results, taking the fields in a fixed order.
    const auto person = [](const ChatGroups::TSearchGroup &s) {
        return QStringList{s.Ident, s.Pseudo, s.Status, s.Age, s.Sexe, s.Ville, s.Salon}.join(u'|');
    };
    // Rooms are rendered the same way.
    const auto room = [](const ChatGroups::TRoomGroup &r) {
        return QStringList{r.Salon, r.Marque, r.Createur, r.Nombre}.join(u'|');
    };
    // The same for the friend groups.
    const auto buddy = [](const ChatGroups::TFriendGroup &f) {
        return QStringList{f.Ident, f.Pseudo, f.Age, f.Sexe, f.Ville, f.Salon, f.EtatTexte}.join(u'|');
    };
    // Every reader runs on every line, whatever its code, so the view and text forms must also
    // agree on lines meant for another reader.
    const ChatGroups::TMemberList members = ChatGroups::readMembers(p);
    const ChatGroups::TSearchResults search = ChatGroups::readSearchResults(p);
    const ChatGroups::TFriendInfo friends = ChatGroups::readFriendInfo(p);
    // The member list's kind comes first, ahead of its groups.
    QStringList out{u"members "_s + members.kind};
    out += groupsText(members.members, member);
    // movingMemberAlias reads the same parameters, so its answer is compared as well.
    out.append(u"moving "_s + ChatGroups::movingMemberAlias(p));
    // The search tag and its validity are rendered as one line, with the validity as a number.
    out.append(u"search "_s + search.tag + u' ' + QString::number(search.valid));
    out += groupsText(search.people, person);
    // readRooms returns its groups directly, so they are rendered with no extra header line.
    out += groupsText(ChatGroups::readRooms(p), room);
    // The gone aliases are joined with commas; the friends' detailed groups follow.
    out.append(u"friends "_s + friends.kind + u' ' + friends.gone.join(u','));
    out += groupsText(friends.friends, buddy);
    // The list is returned in a fixed order, so the test compares it line by line.
    return out;
}

// readAll is instantiated twice, once with the parameter view and once with its QStringList copy.
// The two results must be equal line for line.
TEST_P(GroupViewTest, SameGroupsAsFromTexts)
{
    ChatLineView view;
    // The line lives in the test parameter for the whole test, so views into it stay valid while
    // both readings run.
    ASSERT_TRUE(view.parse(GetParam().line.constData(), GetParam().line.size()));
    // toStringList copies the parameters, so the right side gives the string result the views must
    // reproduce.
    EXPECT_EQ(readAll(view.params()), readAll(view.params().toStringList()));
}

// The lines mix complete and trailing partial groups, over-long numbers, UTF-8 aliases and empty
// fields. The last line has no parameters at all.
INSTANTIATE_TEST_SUITE_P(
    Answers, GroupViewTest,
    ::testing::Values(
        GroupCase{
            "Members",
            "85\t0\t55\t0\tbob\t64\t25\t1\tParis\tsalut\t0\t56\t1\tZo\xC3\xA9\t0\t31\t0\tN\xC3\xAEmes\t\t0"},
        GroupCase{"MembersPartialAndLong", "85\t0\t123456789012345678901234\t01\tbob\t0\t123456"},
        GroupCase{"SearchAllSexes", "56\tbob:-2:-2\t1\tbob\t0\t25\t1\tParis\tFrance#0\t0\t0\t2\tal"},
        GroupCase{"SearchOneSex", "58\tParis:-2:0\t1\tZo\xC3\xA9\t0\t25\tParis\tFrance#0\t0\t0"},
        GroupCase{"Rooms", "90\tFrance#0\tnull\tmodo\t1234\t0\tParis#2\tx\tbob\t7"},
        GroupCase{"FriendsDetails", "332\t0\t55\talice\tlili\t25\t0\tLyon\tnull\ten vacances"},
        GroupCase{"FriendsGone", "332\t1\talice\t0\tbob\t0"}, GroupCase{"Empty", "85"}),
    [](const ::testing::TestParamInfo<GroupCase> &info) { return std::string(info.param.name); });

} // namespace
