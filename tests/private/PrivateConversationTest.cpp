/*
 * Drives a PrivateConversation against FakePrivateHost and a ConversationModel with a fixed clock,
 * checking what each incoming or typed line shows, logs, sends, plays and counts. Incoming text
 * reaches ShowPrivateLine with an own-echo flag and a visibility flag, and typed text goes through
 * SendInput or SendPrivateText. Everything sent lands in host.sent as a tab-separated line
 * carrying the correspondent's identifier and four code characters before the text. Static helpers
 * for tags, styles, answering messages, announcements, log appends and per-correspondent style
 * memory are called directly. Logs go to a logs folder in a temporary data folder, written as
 * Latin-1 with CRLF line ends.
 */
#include "FakePrivateHost.h"

#include <ChatRenderState.h>
#include <ChatStyleTable.h>
#include <ConversationModel.h>
#include <DataFolder.h>
#include <IniFile.h>
#include <PasswordCipher.h>
#include <PrivateConversation.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// One fixed instant for every timestamp, so shown lines read [14:05:09] and logs can be compared
// whole.
const QDateTime kNow(QDate(2026, 12, 13), QTime(14, 5, 9));

class PrivateConversationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The render state is shared across conversations, so it is reset to keep styling from an
        // earlier test out of this one.
        ChatRenderState::shared().reset();
        // The trailing slash lets tests append file names straight onto host.folder.
        host.folder = m_dir.path() + u'/';
        DataFolder::setPath(m_dir.path());
        // Logs are written inside this folder, which must exist before the first line arrives.
        QDir(m_dir.path()).mkpath(u"logs"_s);
        host.macros.insert(u"bonjour"_s, u"Salut à toi !"_s);
        host.macros.insert(u"date"_s, u"Nous sommes le 13/12/2026"_s);
        host.macros.insert(u"version"_s, u"Orbelia v1.4.2"_s);
        // The same fake serves as the output, the correspondents and the protections.
        conversation = std::make_unique<PrivateConversation>(&model, &host, &host, &host);
        conversation->setClock([] { return kNow; });
        conversation->setPeer(TPrivatePeer::make(u"4711"_s, u"Julie"_s, u"25"_s, u"0"_s, u"Nice"_s));
        // Most cases look at the text sound; the flag is set at program start.
        PrivateConversation::setSkipSound(false);
    }

    // The log holds Latin-1 bytes, so it is decoded that way before comparing it with expected
    // text.
    QString logText() const { return QString::fromLatin1(testsupport::readFile(conversation->logPath())); }

    QTemporaryDir m_dir;
    FakePrivateHost host;
    ConversationModel model;
    std::unique_ptr<PrivateConversation> conversation;
};

} // namespace

TEST_F(PrivateConversationTest, RemoteMacroOfTheCorrespondentIsAnsweredAfterTheLineIsShown)
{
    // The reply to a remote macro carries codes 0102 and the expansion. The model's last block is
    // still the incoming line, so the reply is not added to the view by itself.
    const auto result = conversation->ShowPrivateLine(u"0100#bonjour"_s, false, true);
    EXPECT_TRUE(result.shown);
    ASSERT_EQ(host.sent, QStringList{u"72\t4711\t0102Salut à toi !"_s});
    EXPECT_EQ(model.last().plainText(), u"[14:05:09] Julie> #bonjour"_s);
}

TEST_F(PrivateConversationTest, OwnEchoOfAMacroNameTriggersNothing)
{
    // With the own-echo flag set, the line is shown under the own alias and nothing is sent in
    // answer.
    conversation->ShowPrivateLine(u"0100#bonjour"_s, true, true);
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_EQ(model.last().plainText(), u"[14:05:09] Moi> #bonjour"_s);
}

struct RemoteCase {
    const char *name;
    QString text;
    QStringList sent;
};

class RemoteMacro : public PrivateConversationTest, public ::testing::WithParamInterface<RemoteCase>
{
};

// Feeds each line in as an incoming one and compares everything that went out.
TEST_P(RemoteMacro, AnswerOfTheLine)
{
    conversation->ShowPrivateLine(GetParam().text, false, true);
    EXPECT_EQ(host.sent, GetParam().sent);
}

// Macro names match in any case and with blanks around them, but only when the hash comes first.
// An unknown name, a lone hash, an empty message or a line shorter than its codes sends nothing.
INSTANTIATE_TEST_SUITE_P(
    Lines, RemoteMacro,
    ::testing::Values(RemoteCase{"VersionInCapitals", u"0102#Version"_s, {u"72\t4711\t0102Orbelia v1.4.2"_s}},
                      RemoteCase{"BlanksAround", u"0102  #BONJOUR  "_s, {u"72\t4711\t0102Salut à toi !"_s}},
                      RemoteCase{"HashNotFirst", u"0100bonjour #time"_s, {}},
                      RemoteCase{"UnknownName", u"0100#inconnue"_s, {}},
                      RemoteCase{"LoneHash", u"0100#"_s, {}}, RemoteCase{"NoMessage", u"0100"_s, {}},
                      RemoteCase{"TruncatedCodes", u"01"_s, {}},
                      // Only the shown part of a long line is read: cut, it names no macro.
                      RemoteCase{"OnlyTheShownPartIsRead", u"0100#bonjour"_s + QString(2100, u' '), {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PrivateConversationTest, SenderLinkCarriesStyleAndTagThenLinksAreRestyled)
{
    // A woman correspondent: style 76; her tag names the colour, age, letter and city.
    EXPECT_EQ(PrivateConversation::senderTag(u"0"_s, u"25"_s, u"Nice"_s), u"rose#25 ; F ; Nice"_s);
    EXPECT_EQ(PrivateConversation::senderTag(u"1"_s, u"40"_s, u"Brest"_s), u"bleu#40 ; H ; Brest"_s);
    EXPECT_EQ(PrivateConversation::senderTag(u"-1"_s, u""_s, u""_s), u"vert# ; I ; "_s);
    // A true second argument overrides the sex code and gives 88; codes other than 0 and 1 give
    // 79.
    EXPECT_EQ(PrivateConversation::senderStyle(u"1"_s, false), 73);
    EXPECT_EQ(PrivateConversation::senderStyle(u"0"_s, false), 76);
    EXPECT_EQ(PrivateConversation::senderStyle(u"x"_s, false), 79);
    EXPECT_EQ(PrivateConversation::senderStyle(u"0"_s, true), 88);
    conversation->ShowPrivateLine(u"0101voir www.exemple.fr"_s, false, true);
    bool addressIsLink = false;
    bool senderIsLink = false;
    model.pieces(model.last(), [&](const TChatPiece &p) {
        if (p.text.contains(u"Julie"_s))
            senderIsLink = !p.href.isEmpty() || style_chat().style(p.style).link;
        if (p.text == u"www.exemple.fr"_s)
            addressIsLink = p.href == u"http://www.exemple.fr"_s && style_chat().style(p.style).link;
    });
    EXPECT_TRUE(addressIsLink);
    EXPECT_FALSE(senderIsLink); // the link styling turns every earlier link item into plain text
}

TEST_F(PrivateConversationTest, WithoutTheTimeTheSenderIsNameOnlyButTheLogKeepsTheTime)
{
    // Only the display loses the timestamp; the log line still starts with it and ends with CRLF.
    host.cfg.AfficheHeure = false;
    conversation->ShowPrivateLine(u"0100salut"_s, false, true);
    EXPECT_EQ(model.last().plainText(), u"Julie> salut"_s);
    EXPECT_EQ(logText(), u"[14:05:09] Julie> salut\r\n"_s);
}

TEST_F(PrivateConversationTest, BothSidesAreLoggedOnlyWhenTheLogIsOn)
{
    conversation->ShowPrivateLine(u"0100salut"_s, false, true);
    conversation->ShowPrivateLine(u"0302ça va ?"_s, true, true);
    // Both sides go to the same file in order, and ç is written as a single Latin-1 byte.
    EXPECT_EQ(testsupport::readFile(conversation->logPath()),
              QByteArray("[14:05:09] Julie> salut\r\n[14:05:09] Moi> \xe7"
                         "a va ?\r\n"));
    // Turning EnregistreLog off stops further appends without touching earlier lines.
    host.cfg.EnregistreLog = false;
    conversation->ShowPrivateLine(u"0100encore"_s, false, true);
    EXPECT_FALSE(logText().contains(u"encore"_s));
}

TEST_F(PrivateConversationTest, AnsweringMachineAnswersAfterShowingAndLogging)
{
    // Mode 3 with RepType 0 answers with the general message prefixed by [Répondeur], sent after
    // the line is already in the log and the model.
    host.mode = 3;
    host.cfg.RepType = 0;
    host.cfg.RepMsgGeneral = u"Je suis absent"_s;
    conversation->ShowPrivateLine(u"0100tu es là ?"_s, false, true);
    ASSERT_EQ(host.sent, QStringList{u"72\t4711\t0102[Répondeur] Je suis absent"_s});
    EXPECT_TRUE(logText().contains(u"Julie> tu es l"_s));
    EXPECT_EQ(model.last().plainText(), u"[14:05:09] Julie> tu es là ?"_s);
    // The own echo is never answered.
    conversation->ShowPrivateLine(u"0100oui"_s, true, true);
    EXPECT_EQ(host.sent.size(), 1);
}

// One answering-machine case: the type, whether the sender counts as a friend, whether the
// personal list holds the sender, and the expected message, or nullopt for no answer.
struct MachineCase {
    const char *name;
    int type;
    bool isFriend;
    bool personal;
    std::optional<QString> message;
};

class AnsweringMessage : public ::testing::TestWithParam<MachineCase>
{
};

TEST_P(AnsweringMessage, ChosenByType)
{
    const MachineCase &c = GetParam();
    TConfig config;
    config.RepType = c.type;
    config.RepMsgGeneral = u"general"_s;
    config.RepMsgAmis = u"amis"_s;
    config.RepMsgPerso = u"perso"_s;
    if (c.personal)
        config.RepPerso = {u"Autre"_s, u"Julie"_s};
    // The friend test is passed in as a callback, so no host is needed for this helper.
    const auto message = PrivateConversation::answeringMessage(config, u"Julie"_s,
                                                               [&](const QString &) { return c.isFriend; });
    EXPECT_EQ(message, c.message);
}

// Type 0 always gives the general text. Type 1 gives the friends text to friends, type 2 gives the
// personal text to listed aliases, and type 3 tries personal, then friends, then general. Any
// other type, negative included, gives no message.
INSTANTIATE_TEST_SUITE_P(Types, AnsweringMessage,
                         ::testing::Values(MachineCase{"General", 0, true, true, u"general"_s},
                                           MachineCase{"FriendsToFriend", 1, true, false, u"amis"_s},
                                           MachineCase{"FriendsToStranger", 1, false, true, u"general"_s},
                                           MachineCase{"PersonalListed", 2, true, true, u"perso"_s},
                                           MachineCase{"PersonalNotListed", 2, true, false, u"general"_s},
                                           MachineCase{"AllPersonalFirst", 3, true, true, u"perso"_s},
                                           MachineCase{"AllThenFriend", 3, true, false, u"amis"_s},
                                           MachineCase{"AllThenGeneral", 3, false, false, u"general"_s},
                                           MachineCase{"OtherType", 7, true, true, std::nullopt},
                                           MachineCase{"NegativeType", -1, true, true, std::nullopt}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PrivateConversationTest, FirstIncomingLineAfterStartPlaysNoTextSound)
{
    // With the flag on, only the first incoming line is silent and the second plays. With no
    // sons.qel in the folder, the host's choices name Boink.wav.
    PrivateConversation::setSkipSound(true);
    conversation->ShowPrivateLine(u"0100un"_s, false, true);
    EXPECT_TRUE(host.sounds.isEmpty());
    conversation->ShowPrivateLine(u"0100deux"_s, false, true);
    EXPECT_EQ(host.sounds, QStringList{u"Boink.wav"_s});
    // Own lines play nothing.
    conversation->ShowPrivateLine(u"0100trois"_s, true, true);
    EXPECT_EQ(host.sounds.size(), 1);
}

// The text sound comes from the host's choices: sons.qel changed behind the program's back counts
// once the choices are reloaded (as the preferences save does), not at the next line.
TEST_F(PrivateConversationTest, TextSoundComesFromTheHostsChoicesNotTheFile)
{
    const QString sons = m_dir.filePath(u"sons.qel"_s);
    ASSERT_TRUE(testsupport::writeFile(sons, "[General]\r\nTextePrive=Ding.wav\r\n"));
    // This first line makes the host load its choices, after Ding.wav was written, so that name
    // stays in use for the next lines even though the file changes.
    conversation->ShowPrivateLine(u"0100un"_s, false, true);
    ASSERT_TRUE(testsupport::writeFile(sons, "[General]\r\nTextePrive=Gong.wav\r\n"));
    conversation->ShowPrivateLine(u"0100deux"_s, false, true);
    conversation->ShowPrivateLine(u"0100trois"_s, false, true);
    EXPECT_EQ(host.sounds, (QStringList{u"Ding.wav"_s, u"Ding.wav"_s, u"Ding.wav"_s}));
    // host.choices already exists here because the lines above asked for the choices.
    host.choices->load();
    conversation->ShowPrivateLine(u"0100quatre"_s, false, true);
    EXPECT_EQ(host.sounds.last(), u"Gong.wav"_s);
}

TEST_F(PrivateConversationTest, UnreadMarkAndAttentionOnlyWhenAway)
{
    // A false third argument marks the line unread; attention is requested only while the
    // application is inactive.
    EXPECT_FALSE(conversation->ShowPrivateLine(u"0100a"_s, false, true).unread);
    EXPECT_TRUE(conversation->ShowPrivateLine(u"0100b"_s, false, false).unread);
    EXPECT_EQ(host.attention, 0);
    host.appActive = false;
    conversation->ShowPrivateLine(u"0100c"_s, false, true);
    EXPECT_EQ(host.attention, 1);
}

TEST_F(PrivateConversationTest, OwnLineInTheNoNewPrivateModeKeepsTheConversation)
{
    // In mode 1, an own line sends one extra command naming the correspondent's identifier, while
    // an incoming line sends nothing.
    host.mode = 1;
    conversation->ShowPrivateLine(u"0100moi"_s, true, true);
    EXPECT_EQ(host.sent, QStringList{u"19\t0\t4711"_s});
    host.sent.clear();
    conversation->ShowPrivateLine(u"0100elle"_s, false, true);
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(PrivateConversationTest, ClientNoticesAreNeverShown)
{
    // Neither prefixed notice is shown, added to the model or logged.
    const int before = int(model.count());
    EXPECT_FALSE(conversation->ShowPrivateLine(u"0100::XZV.::x"_s, false, true).shown);
    EXPECT_FALSE(conversation->ShowPrivateLine(u"0100!rapJ'utilise Orbelia"_s, false, true).shown);
    EXPECT_EQ(int(model.count()), before);
    EXPECT_TRUE(logText().isEmpty());
}

TEST_F(PrivateConversationTest, ExtendedFunctionsAnnouncementRoundTrip)
{
    // Sends exactly one line; its start is the send header, codes 0102 and the announcement
    // marker.
    conversation->SendExtendedAnnouncement();
    ASSERT_EQ(host.sent.size(), 1);
    const QString line = host.sent.constFirst();
    ASSERT_TRUE(line.startsWith(u"72\t4711\t0102$!!!!%"_s));
    // Skipping those 18 characters (2 + tab + 4 + tab + 4 + 6) leaves the enciphered body, which
    // decipherAnnouncement opens with the key from the folder's settings into an address and a
    // port.
    const auto decoded = PrivateConversation::decipherAnnouncement(host.folder, line.mid(18));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->first, u"192.168.0.10"_s);
    EXPECT_EQ(decoded->second, 8002);

    // The correspondent's announcement is shown as its notice and nothing else happens.
    host.sent.clear();
    // mid(8) drops only the first field, the identifier and the two tabs, so the codes and body
    // arrive as if the correspondent had sent them.
    conversation->ShowPrivateLine(line.mid(8), false, true);
    EXPECT_EQ(model.last().plainText(), u"[INFO DCC] Julie a activé les fonctions étendues."_s);
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_TRUE(host.sounds.isEmpty());
    // The own echo of it is not shown.
    const int blocks = int(model.count());
    conversation->ShowPrivateLine(line.mid(8), true, true);
    EXPECT_EQ(int(model.count()), blocks);
}

TEST_F(PrivateConversationTest, ConfiguredAnnouncedAddressIsUsedWhenValid)
{
    IniFile ini(host.folder + u"config.qel"_s);
    // A valid address in AdrFonctionsEtendues is announced as written; a value that is not an
    // address falls back to the default one.
    ASSERT_TRUE(ini.writeString(u"General"_s, u"AdrFonctionsEtendues"_s, u"10.1.2.3"_s));
    EXPECT_EQ(PrivateConversation::announcedAddress(host.folder), u"10.1.2.3"_s);
    ASSERT_TRUE(ini.writeString(u"General"_s, u"AdrFonctionsEtendues"_s, u"evil;9999"_s));
    EXPECT_EQ(PrivateConversation::announcedAddress(host.folder), u"192.168.0.10"_s);
}

struct BadAnnouncement {
    const char *name;
    QString plain; // enciphered before the test; empty: the raw text below
    QString raw;
};

class UnreadableAnnouncement : public PrivateConversationTest,
                               public ::testing::WithParamInterface<BadAnnouncement>
{
};

TEST_P(UnreadableAnnouncement, ShowsNothingAndGoesToTheDebugConsole)
{
    const BadAnnouncement &c = GetParam();
    // Cases with plain text are enciphered with the key the conversation itself uses, so they fail
    // only after deciphering; the others are passed as raw body text.
    const QString body = c.plain.isEmpty()
                             ? c.raw
                             : PasswordCipher(PasswordCipher::keyFromSettings(host.folder)).encipher(c.plain);
    const int blocks = int(model.count());
    const auto result = conversation->ShowPrivateLine(u"0102$!!!!%"_s + body, false, true);
    EXPECT_FALSE(result.shown);
    EXPECT_EQ(int(model.count()), blocks);
    // Each failure leaves exactly one debug line and neither shows nor sends anything.
    EXPECT_EQ(host.debug.size(), 1);
    EXPECT_TRUE(host.sent.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Texts, UnreadableAnnouncement,
                         ::testing::Values(BadAnnouncement{"NotHex", {}, u"zzzz"_s},
                                           BadAnnouncement{"Empty", {}, u""_s},
                                           BadAnnouncement{"OddLength", {}, u"0123456789ABCDEF01"_s},
                                           BadAnnouncement{"NoSemicolon", u"192.168.0.1"_s, {}},
                                           BadAnnouncement{"PortNotNumeric", u"192.168.0.1;abc"_s, {}},
                                           BadAnnouncement{"PortTooLarge", u"192.168.0.1;70000"_s, {}},
                                           BadAnnouncement{"HostName", u"evil.example;8002"_s, {}}),
                         [](const auto &info) { return std::string(info.param.name); });

// One typed input, the lines expected out, and the word counts expected at CountPrivateLine.
struct SendCase {
    const char *name;
    QString typed;
    QStringList sent;
    QList<int> counted;
};

class SendInput : public PrivateConversationTest, public ::testing::WithParamInterface<SendCase>
{
};

TEST_P(SendInput, WhatGoesOut)
{
    const SendCase &c = GetParam();
    // The codes 02 and 05 go in front of plain text as 0205; macro replies use 0102 whatever is
    // passed.
    conversation->SendInput(c.typed, u"02"_s, u"05"_s);
    EXPECT_EQ(host.sent, c.sent);
    EXPECT_EQ(host.counted, c.counted);
}

// Counts come from the typed words, not the expansion: "!  BONJOUR  " counts 2 (bang and name) and
// "!rien du tout" counts 3. A blank before the bang sends the text as typed. Tabs and line breaks
// are removed, so "a\tb\r\nc" goes out as abc and counts 1. Blank or empty input sends and counts
// nothing, and 200 characters go out as 187.
INSTANTIATE_TEST_SUITE_P(
    Inputs, SendInput,
    ::testing::Values(
        SendCase{"LocalMacro", u"!bonjour"_s, {u"72\t4711\t0102Salut à toi !"_s}, {1}},
        SendCase{"LocalMacroCapitals", u"!DATE"_s, {u"72\t4711\t0102Nous sommes le 13/12/2026"_s}, {1}},
        SendCase{"LocalMacroBlanks", u"!  BONJOUR  "_s, {u"72\t4711\t0102Salut à toi !"_s}, {2}},
        SendCase{"BlankBeforeBang", u" !date"_s, {u"72\t4711\t0205 !date"_s}, {1}},
        SendCase{"UnknownMacro", u"!rien du tout"_s, {u"72\t4711\t0205!rien du tout"_s}, {3}},
        SendCase{"Plain", u"bonjour toi"_s, {u"72\t4711\t0205bonjour toi"_s}, {2}},
        SendCase{"TabsAndBreaks", u"a\tb\r\nc"_s, {u"72\t4711\t0205abc"_s}, {1}},
        SendCase{"Blanks", u"   "_s, {}, {}}, SendCase{"Empty", u""_s, {}, {}},
        SendCase{"LongCut", QString(200, u'x'), {u"72\t4711\t0205"_s + QString(187, u'x')}, {1}}),
    [](const auto &info) { return std::string(info.param.name); });

// Without an identifier of this connection for the correspondent nothing goes to anyone: not the
// typed line (nor is it counted), not the answer to a remote macro, not the announcement.
TEST_F(PrivateConversationTest, NothingGoesWhileTheCorrespondentIsNotKnown)
{
    host.idents.clear();
    // Without an identifier, SendInput reports Unreachable and SendPrivateText returns false.
    EXPECT_EQ(conversation->SendInput(u"Oui, un café !"_s, u"01"_s, u"00"_s),
              PrivateConversation::SendResult::Unreachable);
    conversation->ShowPrivateLine(u"0100#bonjour"_s, false, true);
    conversation->SendExtendedAnnouncement();
    EXPECT_FALSE(conversation->SendPrivateText(u"coucou"_s, u"01"_s, u"00"_s));
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_TRUE(host.counted.isEmpty());

    // Once the alias is known again, its new identifier appears in the header.
    host.idents.insert(u"Julie"_s, u"4720"_s);
    EXPECT_EQ(conversation->SendInput(u"Oui, un café !"_s, u"01"_s, u"00"_s), PrivateConversation::SendResult::Sent);
    EXPECT_EQ(host.sent, QStringList{u"72\t4720\t0100Oui, un café !"_s});
}

// What the service echoed arrived; the other lines sent are those a departure (74) left undelivered.
TEST_F(PrivateConversationTest, LinesNotEchoedAreTheUndeliveredOnes)
{
    // Three lines go out. Echoes come back for the second (as its macro expansion) and for the
    // third without its control character, so only the first is undelivered, and taking the list
    // empties it.
    conversation->SendInput(u"premier"_s, u"01"_s, u"00"_s);
    conversation->SendInput(u"!bonjour"_s, u"01"_s, u"00"_s);
    conversation->SendInput(u"troisième\x01"_s, u"01"_s, u"00"_s);
    conversation->ShowPrivateLine(u"0102Salut à toi !"_s, true, true);
    conversation->ShowPrivateLine(u"0100troisième"_s, true, true); // the service drops control characters
    EXPECT_EQ(conversation->takeUndelivered(), QStringList{u"premier"_s});
    EXPECT_TRUE(conversation->takeUndelivered().isEmpty());
}

TEST_F(PrivateConversationTest, SendingEndsTheAutomaticBusyMode)
{
    // One send calls ReturnFromAutoBusy on the host once.
    conversation->SendPrivateText(u"coucou"_s, u"01"_s, u"00"_s);
    EXPECT_EQ(host.activity, 1);
}

TEST_F(PrivateConversationTest, NoticesAreParagraphsInStyle38)
{
    // Each notice becomes a new timestamped block naming the correspondent, and its first run has
    // style 38.
    conversation->ShowBusyNotice(u"au téléphone"_s);
    EXPECT_EQ(model.last().plainText(),
              u"[14:05:09] Julie est actuellement occupé(e).  Raison: au téléphone"_s);
    ASSERT_FALSE(model.last().runs.isEmpty());
    EXPECT_EQ(model.last().runs.first().style, 38);
    conversation->ShowRefusalNotice(u"Julie"_s);
    EXPECT_EQ(model.last().plainText(), u"[14:05:09] Julie n'accèpte pas les privés"_s);
    conversation->ShowGoneNotice();
    EXPECT_EQ(model.last().plainText(), u"[14:05:09] Julie n'est plus connecté(e)"_s);
    conversation->ShowIgnoredNotice();
    EXPECT_EQ(model.last().plainText(), u"[14:05:09] Julie vous a ignoré"_s);
    conversation->ShowFriendGoneNotice();
    EXPECT_EQ(model.last().plainText(), u"[14:05:09] Votre ami(e) Julie n'est plus connecté(e)"_s);
}

TEST_F(PrivateConversationTest, StoredLogIsShownBeforeTheSessionLine)
{
    // Stored lines become blocks in file order, and the session line with the current time is
    // added after them.
    ASSERT_TRUE(testsupport::writeFile(conversation->logPath(), "ligne 1\r\nligne 2\r\n"));
    conversation->LoadStoredLog();
    ASSERT_GE(int(model.count()), 3);
    EXPECT_EQ(model.message(model.firstId()).plainText(), u"ligne 1"_s);
    EXPECT_EQ(model.message(model.firstId() + 1).plainText(), u"ligne 2"_s);
    EXPECT_TRUE(model.last().plainText().startsWith(u"** Session démarrée le "_s));
    EXPECT_TRUE(model.last().plainText().endsWith(u" à 14:05:09 **"_s));
}

// The log shown at opening is styled like the lines that come later: its addresses are links.
TEST_F(PrivateConversationTest, StoredLogGetsItsLinks)
{
    ASSERT_TRUE(testsupport::writeFile(conversation->logPath(),
                                       "[10:00:00] Julie> voir www.exemple.fr\r\n[10:00:01] Moi> ok\r\n"));
    conversation->LoadStoredLog();
    QStringList hrefs;
    model.pieces(model.message(model.firstId()), [&](const TChatPiece &p) {
        if (!p.href.isEmpty())
            hrefs << p.text + u' ' + p.href;
    });
    EXPECT_EQ(hrefs, QStringList{u"www.exemple.fr http://www.exemple.fr"_s});
}

// A long log: the window opens with its end, and the rest comes back a page at a time.
TEST_F(PrivateConversationTest, LongLogComesBackPageByPage)
{
    QByteArray log;
    for (int i = 1; i <= 1000; ++i)
        log += "[10:00:00] Julie> ligne " + QByteArray::number(i) + "\r\n";
    ASSERT_TRUE(testsupport::writeFile(conversation->logPath(), log));
    conversation->LoadStoredLog();
    EXPECT_EQ(model.count(), PrivateConversation::LogLinesAtOpening + 1);
    EXPECT_EQ(model.message(model.firstId()).plainText(),
              u"[10:00:00] Julie> ligne %1"_s.arg(1000 - PrivateConversation::LogLinesAtOpening + 1));
    while (model.hasOlder())
        ASSERT_GT(model.loadOlder(150), 0);
    EXPECT_EQ(model.count(), 1001);
    EXPECT_EQ(model.message(model.firstId()).plainText(), u"[10:00:00] Julie> ligne 1"_s);
}

// What a peer sends is cut where it is shown, and the log keeps what was shown.
TEST_F(PrivateConversationTest, HugeLineIsCutShownAndLoggedCut)
{
    // 500000 characters are cut so the shown block ends with " […]", and both the block and the
    // log stay under 2100 characters.
    const QString huge = u"0103"_s + QString(500000, u'a');
    EXPECT_TRUE(conversation->ShowPrivateLine(huge, false, true).shown);
    const QString shown = model.last().plainText();
    EXPECT_TRUE(shown.endsWith(u"a [\u2026]"_s));
    EXPECT_LT(shown.size(), 2100);
    EXPECT_LT(logText().size(), 2100);
}

struct HostileNick {
    const char *name;
    QString nick;
};

class HostileLogName : public PrivateConversationTest, public ::testing::WithParamInterface<HostileNick>
{
};

TEST_P(HostileLogName, LogStaysInsideTheLogsFolder)
{
    // Each nickname holds separators, dots, a leading colon or control characters; the log's
    // folder must still resolve to logs, and no file may appear at the top of the data folder.
    conversation->setPeer(TPrivatePeer::make(u"1"_s, GetParam().nick, {}, {}, {}));
    const QString logs = QDir(m_dir.path() + u"/logs"_s).canonicalPath();
    const QFileInfo info(conversation->logPath());
    EXPECT_EQ(QDir(info.absolutePath()).canonicalPath(), logs);
    conversation->ShowPrivateLine(u"0100x"_s, false, true);
    EXPECT_TRUE(QFileInfo::exists(conversation->logPath()));
    // Nothing was written anywhere else in the data folder.
    const QStringList top = QDir(m_dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    // Only files are listed, so the logs subfolder itself does not count.
    EXPECT_TRUE(top.isEmpty()) << top.join(u", "_s).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Names, HostileLogName,
                         ::testing::Values(HostileNick{"DotDotBashrc", u"../../.bashrc"_s},
                                           HostileNick{"Slash", u"a/b"_s}, HostileNick{"DotDot", u".."_s},
                                           HostileNick{"Control", u"a\nb\tc"_s},
                                           HostileNick{"Backslash", u"..\\..\\x"_s},
                                           HostileNick{"LeadingColon", u":-)Bob"_s}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PrivateLog, LineAfterALineCutByACrashStartsALineOfItsOwn)
{
    // A crash while a line was written leaves the file without its last line end: the next line must
    // not be glued to what was cut, or two lines would be lost instead of one.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Anne.log"_s);
    // The second line is missing its CRLF, as a crash mid-write would leave it.
    ASSERT_TRUE(testsupport::writeFile(path, "[10:00] Anne> premiere\r\n[10:01] Anne> deux"));
    ASSERT_TRUE(PrivateConversation::AppendLogLine(path, u"[10:02] Moi> trois"_s));
    EXPECT_EQ(testsupport::readFile(path),
              QByteArray("[10:00] Anne> premiere\r\n[10:01] Anne> deux\r\n[10:02] Moi> trois\r\n"));
    // A file that already ends with CRLF gets nothing extra before the new line.
    ASSERT_TRUE(PrivateConversation::AppendLogLine(path, u"[10:03] Moi> quatre"_s));
    EXPECT_TRUE(testsupport::readFile(path).endsWith("trois\r\n[10:03] Moi> quatre\r\n"));
}

TEST(PrivateLog, LineBreaksInsideALineAreWrittenAsBlanks)
{
    // One message, one line: a correspondent's text cannot add lines of its own making to the log.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Eve.log"_s);
    // Each CR and each LF becomes one blank, so "a\r\n[" is written as "a  [", and the message
    // stays a single line ending in CRLF.
    ASSERT_TRUE(PrivateConversation::AppendLogLine(path, u"[10:00] Eve> a\r\n[10:01] Anne> b"_s));
    EXPECT_EQ(testsupport::readFile(path), QByteArray("[10:00] Eve> a  [10:01] Anne> b\r\n"));
}

TEST_F(PrivateConversationTest, OrdinaryNicknameKeepsItsLogName)
{
    // An ordinary nickname is used as the file name with .log added.
    EXPECT_EQ(QFileInfo(conversation->logPath()).fileName(), u"Julie.log"_s);
}

TEST_F(PrivateConversationTest, StyleMemoryPerCorrespondent)
{
    // Nothing is stored yet, so the defaults passed in come back.
    auto c = PrivateConversation::loadStyle(host.folder, u"Julie"_s, 4, 2);
    EXPECT_EQ(c.color, 4);
    EXPECT_EQ(c.size, 2);
    // saveStyle stores by alias, and the next load for that alias returns the saved values instead
    // of the defaults.
    ASSERT_TRUE(PrivateConversation::saveStyle(host.folder, u"Julie"_s, 7, 0));
    c = PrivateConversation::loadStyle(host.folder, u"Julie"_s, 4, 2);
    EXPECT_EQ(c.color, 7);
    EXPECT_EQ(c.size, 0);
    // Another alias is unaffected by the save; its -1 default size comes back as 1.
    c = PrivateConversation::loadStyle(host.folder, u"Marc"_s, 3, -1);
    EXPECT_EQ(c.size, 1); // a size left unselected becomes "Parler"
}
