/*
 * Tests how RoomConversation turns one room message into a paragraph of a ConversationModel. Each
 * paragraph is a sender link, a space, then the text after its four code characters. Styles are
 * picked from the sender's sex code, moderator flag and whether the text mentions the own alias or
 * matches the session's highlight rule. A parameterised suite checks link style, hidden tag and
 * text style for each kind of sender, taking senders from a fixed table. The other tests cover
 * dropped short texts, the time prefix, paragraph joining and splitting, clearing, and the tag's
 * round trip through an href.
 */
#include <ChatRenderState.h>
#include <ChatStyleTable.h>
#include <ConversationModel.h>
#include <RoomConversation.h>
#include <TMembreInfo.h>

#include <QHash>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One text stretch of a message as the tests inspect it; bold is looked up from the shared style
// table, not stored in the piece.
struct Run {
    int style;
    QString text;
    QString href;
    bool bold;
};

// The stretches of one look of the last message, as a view lays them out.
std::vector<Run> runsOfLast(const ConversationModel &model)
{
    std::vector<Run> out;
    // Pictures are skipped so that, for a room message, index 0 is the sender link, 1 the
    // separating space and 2 the message text.
    model.pieces(model.last(), [&](const TChatPiece &p) {
        if (!p.isPicture)
            out.push_back({p.style, p.text, p.href, style_chat().style(p.style).bold});
    });
    return out;
}

// The sender a room's members give for an identifier: nobody for one who left, one never seen, or
// "null" (the member model never lists them).
TMembreInfo roomSender(const QString &ident)
{
    const auto member = [](const QString &id, const QString &mod, const QString &pseudo, const QString &age,
                           const QString &sexe, const QString &ville) {
        TMembreInfo m;
        m.Ident = id;
        m.Moderateur = mod;
        m.Pseudo = pseudo;
        m.Age = age;
        m.Sexe = sexe;
        m.Ville = ville;
        return m;
    };
    // Static so the table is built once for every case; idents "15", "99" and "null" are left out
    // on purpose to stand for senders not in the room.
    static const QHash<QString, TMembreInfo> room = {
        {u"10"_s, member(u"10"_s, u"0"_s, u"Julie"_s, u"25"_s, u"0"_s, u"Nice"_s)},
        {u"11"_s, member(u"11"_s, u"0"_s, u"Marc"_s, u"40"_s, u"1"_s, u"Brest"_s)},
        {u"12"_s, member(u"12"_s, u"0"_s, u"Anon"_s, u"33"_s, u"-1"_s, u"Metz"_s)},
        {u"13"_s, member(u"13"_s, u"1"_s, u"Modo"_s, u"50"_s, u"1"_s, u"Paris"_s)},
        {u"14"_s, member(u"14"_s, u"0"_s, u"Odd"_s, u"50"_s, u"7"_s, u"Pau"_s)},
    };
    // A missing ident yields TMembreInfo::notFound(); the cases show such a sender tagged
    // "null\nvert\n? ; ? ; ?\n" with link style 82, the same as member 14 whose sex code 7 is not
    // one the view knows.
    return room.value(ident, TMembreInfo::notFound());
}

// One sender kind: the member looked up by ident, the raw text with its four leading code
// characters, the alias shown, and the expected link style, text style, link tag and mention
// verdict.
struct MessageCase {
    const char *name;
    QString ident;
    QString text;
    QString alias;
    int linkStyle; // -1: the bold red link
    int textStyle;
    QString tag;
    bool mention;
};

// Every case starts from a freshly reset ChatRenderState so styles made by earlier cases cannot
// change the numbers this case expects.
class RoomMessage : public ::testing::TestWithParam<MessageCase>
{
protected:
    void SetUp() override { ChatRenderState::shared().reset(); }
};

} // namespace

TEST_P(RoomMessage, LinkStyleTagAndText)
{
    const MessageCase &c = GetParam();
    ConversationModel model;
    RoomConversation view(&model);
    // The own alias is "Moi" and the time prefix is off, so the link text is exactly the alias
    // followed by '>'.
    const auto look =
        view.ShowRoomMessage(roomSender(c.ident), c.text, c.alias, u"Moi"_s, false, QTime(12, 0));
    ASSERT_TRUE(look.shown);
    EXPECT_EQ(look.mention, c.mention);
    EXPECT_EQ(look.tag, c.tag);
    EXPECT_EQ(model.last().sender, c.alias);
    const auto runs = runsOfLast(model);
    // At least link, space and text must be present before the indices below are read.
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, c.alias + u'>');
    if (c.linkStyle >= 0) {
        EXPECT_EQ(runs[0].style, c.linkStyle);
    } else {
        // A moderator mentioning me has no built-in style: the view makes a new bold style whose
        // colour is that of style 98, the moderator's plain link style.
        EXPECT_GE(runs[0].style, ChatStyleTable::kBuiltInCount);
        EXPECT_TRUE(runs[0].bold);
        EXPECT_EQ(style_chat().style(runs[0].style).color, style_chat().style(98).color);
    }
    EXPECT_EQ(RoomConversation::tagOfHref(runs[0].href), c.tag);
    EXPECT_EQ(runs[1].style, 0);
    EXPECT_EQ(runs[1].text, u" "_s);
    EXPECT_EQ(runs[2].style, c.textStyle);
    // The first four characters are codes, so "0102bonjour" shows "bonjour"; for "zzzzsalut" the
    // cut still removes four characters and the unreadable codes end up in text style 24, as
    // "0100" does.
    EXPECT_EQ(runs[2].text, c.text.mid(4));
}

// A mention adds 12 to both styles: a woman's 76/26 becomes 88/38 and a man's 73/24 becomes 85/36.
// MyOwnEcho shows that an alias equal to the own alias counts as a mention even though ident 11 is
// Marc's.
INSTANTIATE_TEST_SUITE_P(
    Senders, RoomMessage,
    ::testing::Values(MessageCase{"Woman", u"10"_s, u"0102bonjour"_s, u"Julie"_s, 76, 26,
                                  u"10\nrose\n25 ; F ; Nice\n"_s, false},
                      MessageCase{"WomanMentioningMe", u"10"_s, u"0102bonjour Moi"_s, u"Julie"_s, 88, 38,
                                  u"10\nrose\n25 ; F ; Nice\n"_s, true},
                      MessageCase{"Man", u"11"_s, u"0100salut"_s, u"Marc"_s, 73, 24,
                                  u"11\nbleu\n40 ; H ; Brest\n"_s, false},
                      MessageCase{"UnknownSex", u"12"_s, u"0100salut"_s, u"Anon"_s, 79, 24,
                                  u"12\nvert\n33 ; I ; Metz\n"_s, false},
                      MessageCase{"OtherSexCode", u"14"_s, u"0100salut"_s, u"Odd"_s, 82, 24,
                                  u"null\nvert\n? ; ? ; ?\n"_s, false},
                      MessageCase{"SenderWhoLeft", u"15"_s, u"0100salut"_s, u"Gone"_s, 82, 24,
                                  u"null\nvert\n? ; ? ; ?\n"_s, false},
                      MessageCase{"NeverSeen", u"99"_s, u"0100salut"_s, u"Ghost"_s, 82, 24,
                                  u"null\nvert\n? ; ? ; ?\n"_s, false},
                      MessageCase{"NullIdentifier", u"null"_s, u"0100salut"_s, u"Ghost"_s, 82, 24,
                                  u"null\nvert\n? ; ? ; ?\n"_s, false},
                      MessageCase{"Moderator", u"13"_s, u"0100salut"_s, u"Modo"_s, 98, 24,
                                  u"13\nrouge\n50 ; M ; Paris\n"_s, false},
                      MessageCase{"ModeratorMentioningMe", u"13"_s, u"0100salut Moi"_s, u"Modo"_s, -1, 36,
                                  u"13\nrouge\n50 ; M ; Paris\n"_s, true},
                      MessageCase{"MyOwnEcho", u"11"_s, u"0100coucou"_s, u"Moi"_s, 85, 36,
                                  u"11\nbleu\n40 ; H ; Brest\n"_s, true},
                      MessageCase{"BadCodes", u"11"_s, u"zzzzsalut"_s, u"Marc"_s, 73, 24,
                                  u"11\nbleu\n40 ; H ; Brest\n"_s, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Texts of three characters or fewer are refused and leave the model empty, while the
// five-character "0102x" is shown with the body "x".
TEST(RoomMessageRules, ShortTextsAreDroppedAndTimePrefix)
{
    ConversationModel model;
    RoomConversation view(&model);
    const TMembreInfo julie = roomSender(u"10"_s);
    for (const QString &t : {u""_s, u"0"_s, u"010"_s})
        EXPECT_FALSE(view.ShowRoomMessage(julie, t, u"Julie"_s, u"Moi"_s, false, QTime()).shown);
    EXPECT_TRUE(model.isEmpty());
    // With the time flag on, the zero-padded "[hh:mm:ss] " prefix becomes part of the link text,
    // so 9:05:07 gives "[09:05:07] Julie>".
    const auto look = view.ShowRoomMessage(julie, u"0102x"_s, u"Julie"_s, u"Moi"_s, true, QTime(9, 5, 7));
    EXPECT_EQ(look.linkText, u"[09:05:07] Julie>"_s);
    EXPECT_EQ(model.last().plainText(), u"[09:05:07] Julie> x"_s);
    // An empty own alias never counts as a mention.
    EXPECT_FALSE(view.ShowRoomMessage(julie, u"0102x"_s, u"Julie"_s, u""_s, false, QTime()).mention);
    // With the session's rule, its verdict makes the mention, drawn in the mention's style.
    view.setHighlight([](const QString &text, const QString &) { return text.contains(u"concert"_s); });
    const auto highlighted =
        view.ShowRoomMessage(julie, u"0102le concert de ce soir"_s, u"Julie"_s, u"Moi"_s, false, QTime());
    EXPECT_TRUE(highlighted.mention);
    // The highlighted message's link takes the mention style derived from Julie's sender style,
    // the same one an alias mention would give.
    EXPECT_EQ(highlighted.linkStyle, RoomConversation::mentionStyle(RoomConversation::senderStyle(julie)));
    EXPECT_FALSE(view.ShowRoomMessage(julie, u"0102rien"_s, u"Julie"_s, u"Moi"_s, false, QTime()).mention);
}

// Checks that messages become separate paragraphs, that a blank and a notice extend the last one,
// that clear leaves the view usable, and that long notice runs start new paragraphs.
TEST(RoomMessageRules, MessagesAreParagraphsAndClearKeepsWorking)
{
    ConversationModel model;
    RoomConversation view(&model);
    view.ShowRoomMessage(roomSender(u"10"_s), u"0102un"_s, u"Julie"_s, u"Moi"_s, false, QTime());
    view.ShowRoomMessage(roomSender(u"11"_s), u"0102deux"_s, u"Marc"_s, u"Moi"_s, false, QTime());
    view.AppendBlank();
    view.ShowStyledText(u"[NOTIFY] entrée"_s, u"00"_s, false, u"08"_s);
    // AppendBlank and ShowStyledText joined the last paragraph rather than starting a third, hence
    // two messages with " [NOTIFY] entrée" after "Marc> deux".
    EXPECT_EQ(model.count(), 2);
    EXPECT_EQ(model.last().plainText(), u"Marc> deux [NOTIFY] entrée"_s);
    view.clear();
    EXPECT_TRUE(model.isEmpty());
    view.AddLine(u"Mode FORCER - Patientez SVP....  "_s, 1);
    EXPECT_EQ(model.count(), 1);
    // AddLine puts its text in the style number it is given, here 1, as the first run.
    EXPECT_EQ(runsOfLast(model)[0].style, 1);
    // Notices that made the last paragraph long start a new one.
    for (int i = 0; i < 60; ++i) {
        view.AppendBlank();
        view.ShowStyledText(u"[NOTIFY] - [10:00:00] quelqu'un est entré dans le salon."_s, u"00"_s, false,
                            u"08"_s);
    }
    EXPECT_GT(model.count(), 1);
    model.forEach([](qint64, const TChatMessage &m) {
        // However many notices were appended, no paragraph's plain text passes 4000 characters.
        EXPECT_LE(m.plainText().size(), 2 * 2000);
        return true;
    });
}

TEST(RoomMessageRules, HostileTagRoundTrip)
{
    // A tag holding '%', line breaks, a quote, angle brackets and an accented letter must come
    // back unchanged from its href, and a plain web link carries no tag at all.
    const QString tag = u"a%b\n\"<x>\n? ; ; é\n"_s;
    EXPECT_EQ(RoomConversation::tagOfHref(RoomConversation::hrefOfTag(tag)), tag);
    EXPECT_EQ(RoomConversation::tagOfHref(u"http://x"_s), u""_s);
}
