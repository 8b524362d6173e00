/*
 * Unit tests for FriendList and NotifyList, fed with the field lists the chat protocol delivers. A
 * FakeFriendsHost records what NotifyList sends and logs. The FriendList tests pass a friend
 * array, then detail groups, then gone answers, and check the encoded items, the parsed fields and
 * the drawn runs. A parameterized suite checks how status strings turn into pictures and text. The
 * NotifyList tests work on NOTIFY.qel in a temporary folder: loading, adding and removing, polling
 * in turn and how host flags block it, and how poll answers change connection state, log lines and
 * drawing colours.
 */
#include "FakeFriendsHost.h"
#include "FriendList.h"
#include "NotifyList.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Items are newline-separated fields with the nickname first, so section 0 gives the key used to
// check order. For example, "b\nbleu\n..." gives "b".
QStringList keys(const QStringList &items)
{
    QStringList out;
    for (const QString &item : items)
        out.append(item.section(u'\n', 0, 0));
    return out;
}

// The detail group that updateFriends reads after its leading marker: ident, nickname, a third
// field, age, sex, town, room and status. The ident is "id_" plus the nickname, so the gone
// callback can be matched.
QStringList details(const QString &nick, const QString &sex, const QString &status = u"dispo"_s)
{
    return {u"id_"_s + nick, nick, u"x"_s, u"33"_s, sex, u"Nantes"_s, u"France#0"_s, status};
}

TEST(FriendList, ListedOnlyOnceTheirDetailsArrive)
{
    FriendList list;
    list.setFriends({u"-1"_s, u"a:0x"_s, u"b:1y"_s});
    ASSERT_EQ(list.friends().size(), 2);
    EXPECT_EQ(list.friends().at(0).Pseudo, u"a"_s);
    EXPECT_EQ(list.friends().at(0).Complement, u"x"_s);
    EXPECT_EQ(list.friends().at(1).Pseudo, u"b"_s);
    EXPECT_EQ(list.friends().at(1).Complement, QString());
    // Both friends are already known, but no item exists until a detail group for them arrives.
    EXPECT_TRUE(list.items().isEmpty());
    // The same entry again is skipped; -1 starts a new array.
    list.setFriends({u"0"_s, u"a:0x"_s, u"c"_s});
    EXPECT_EQ(list.friends().size(), 3);
    // After "-1" only d is left, so the earlier array was replaced, not extended.
    list.setFriends({u"-1"_s, u"d:0"_s});
    EXPECT_EQ(list.friends().size(), 1);
    EXPECT_TRUE(list.isFriend(u"d"_s));
    EXPECT_FALSE(list.isFriend(u"a"_s));
}

TEST(FriendList, DetailsMakeAFriendBlueAndGoneGrey)
{
    FriendList list;
    list.setFriends({u"-1"_s, u"a:0x"_s, u"b:1y"_s});
    QStringList p{u"0"_s};
    p += details(u"b"_s, u"1"_s);
    list.updateFriends(p);
    ASSERT_EQ(list.items().size(), 1);
    QString item = list.items().first();
    // The item shows the nickname, "bleu", and a line of age, sex and town, where sex "1" reads
    // "H".
    EXPECT_EQ(item.section(u'\n', 0, 2), u"b\nbleu\n33 ; H ; Nantes"_s);
    EXPECT_EQ(FriendList::parseItem(item).EtatTexte, u"dispo"_s);

    QStringList gone;
    // Only b is a known friend, so the callback fires once, with b's ident and nickname; "nobody"
    // matches no friend and changes nothing.
    list.friendsGone({u"1"_s, u"b"_s, u"0"_s, u"nobody"_s, u"0"_s},
                     [&gone](const QString &ident, const QString &pseudo) { gone << ident + u' ' + pseudo; });
    EXPECT_EQ(gone, QStringList{u"id_b b"_s});
    item = list.items().first();
    // The gone friend's item turns to "vert" and "non connecté", and its status text is replaced.
    EXPECT_EQ(item.section(u'\n', 1, 2), u"vert\nnon connecté"_s);
    EXPECT_EQ(FriendList::parseItem(item).EtatTexte, u"n'est plus connecté"_s);
    QFont font;
    const ItemDrawing d = FriendList::draw(item, QFontMetrics(font));
    // A gone friend is drawn in grey, with the first run starting at x 1.
    EXPECT_EQ(d.runs.first().color, QColor(128, 128, 128));
    EXPECT_EQ(d.runs.first().x, 1);
}

TEST(FriendList, EveryFriendNamedInOneGoneAnswerTurnsGrey)
{
    FriendList list;
    list.setFriends({u"-1"_s, u"a:0"_s, u"b:0"_s, u"c:0"_s});
    QStringList p{u"-1"_s};
    p += details(u"a"_s, u"0"_s);
    p += details(u"b"_s, u"1"_s);
    p += details(u"c"_s, u"-1"_s);
    list.updateFriends(p);
    EXPECT_EQ(keys(list.items()), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    // An empty callback is accepted here.
    list.friendsGone({u"1"_s, u"a"_s, u"0"_s, u"c"_s}, {});
    const QStringList items = list.items();
    // b, still connected, moves to the front; a and c keep their earlier order and their ident
    // becomes "null".
    EXPECT_EQ(keys(items), (QStringList{u"b"_s, u"a"_s, u"c"_s}));
    EXPECT_EQ(FriendList::parseItem(items.at(1)).Ident, u"null"_s);
    EXPECT_EQ(FriendList::parseItem(items.at(2)).Ident, u"null"_s);
}

TEST(FriendList, ShortGroupsKeepTheStatusAndReadNothingPastTheEnd)
{
    FriendList list;
    list.setFriends({u"-1"_s, u"a:0"_s});
    QStringList p{u"0"_s};
    p += details(u"a"_s, u"0"_s, u"first"_s);
    list.updateFriends(p);
    // Seven fields only: the status text stays.
    list.updateFriends({u"0"_s, u"id2"_s, u"a"_s, u"x"_s, u"34"_s, u"0"_s, u"Brest"_s, u"Amis#0"_s});
    // The seven-field group still replaces the ident and the town.
    const TAmis a = list.friends().first();
    EXPECT_EQ(a.Ident, u"id2"_s);
    EXPECT_EQ(a.Ville, u"Brest"_s);
    EXPECT_EQ(a.EtatTexte, u"first"_s);
    // Groups shorter still (ident only, marker only, nothing at all) leave the entry as it was, so
    // the ident stays id2.
    list.updateFriends({u"0"_s, u"id3"_s});
    list.updateFriends({u"0"_s});
    list.updateFriends({});
    EXPECT_EQ(list.friends().first().Ident, u"id2"_s);
}

// name labels the generated test; pictures and text are the expected picture count and the plain
// text left after drawing status.
struct StatusCase {
    const char *name;
    const char *status;
    int pictures;
    const char *text;
};

class StatusDrawing : public ::testing::TestWithParam<StatusCase>
{
};

TEST_P(StatusDrawing, FacesPicturesAndText)
{
    const auto &c = GetParam();
    ItemDrawing d{QFontMetrics(QFont())};
    FriendList::drawStatus(d, 0, QString::fromUtf8(c.status), Qt::black);
    EXPECT_EQ(d.pictureCount(), c.pictures);
    EXPECT_EQ(d.plainText(), QString::fromUtf8(c.text));
}

// For example, ":-)5#ddok" gives one picture and the text "ok", while "@999" and ":)" draw no
// picture and stay as text.
INSTANTIATE_TEST_SUITE_P(FriendList, StatusDrawing,
                         ::testing::Values(StatusCase{"faceWithOneHand", ":-)#c", 1, ""},
                                           StatusCase{"faceWithHandsAndText", ":-)5#ddok", 1, "ok"},
                                           StatusCase{"paidPicture", "@007", 1, ""},
                                           StatusCase{"missingPaidPicture", "@999", 0, "@999"},
                                           StatusCase{"special", "#05", 1, ""},
                                           StatusCase{"text", "ok", 0, "ok"},
                                           StatusCase{"shortFaceIsText", ":)", 0, ":)"},
                                           StatusCase{"empty", "", 0, ""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(StatusDrawing, FaceWithHandsIsWiderThanWithout)
{
    ItemDrawing with{QFontMetrics(QFont())};
    ItemDrawing without{QFontMetrics(QFont())};
    FriendList::drawStatus(with, 0, u":-)#c"_s, Qt::black);
    FriendList::drawStatus(without, 0, u":-)"_s, Qt::black);
    ASSERT_EQ(with.runs.size(), 1);
    ASSERT_EQ(without.runs.size(), 1);
    // Both draw a single picture run; the "#c" suffix makes that picture wider.
    EXPECT_GT(with.runs.first().image.width(), without.runs.first().image.width());
}

class NotifyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        host.folder = dir.path() + u'/';
    }
    QString file() const { return dir.path() + u"/NOTIFY.qel"_s; }
    // A poll answer: the header "56:-2:-2", then nine fields per nickname, among them ident,
    // nickname, town "Lille" and room "Amis#2".
    static QStringList answer(const QStringList &nicks)
    {
        QStringList p{u"56:-2:-2"_s};
        for (const QString &n : nicks)
            p += QStringList{u"id_"_s + n, n,           u"64"_s, u"28"_s, u"0"_s,
                             u"Lille"_s,   u"Amis#2"_s, u"0"_s,  u"0"_s};
        return p;
    }
    QTemporaryDir dir;
    FakeFriendsHost host;
};

TEST_F(NotifyTest, NullLineLoadsAsAnEmptyList)
{
    ASSERT_TRUE(testsupport::writeFile(file(), "null\r\n"));
    NotifyList list(host, host);
    list.load();
    EXPECT_TRUE(list.entries().isEmpty());
    // A list loaded from "null" has nothing to poll, so nothing is sent.
    EXPECT_FALSE(list.pollNext());
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(NotifyTest, AddOnceWithoutRegardToCaseAndRemoveTheLast)
{
    NotifyList list(host, host);
    list.load();
    EXPECT_TRUE(list.add(u"Alice"_s));
    // Duplicates are refused without regard to case, as are empty and multi-line names; the file
    // is written with CRLF line ends.
    EXPECT_FALSE(list.add(u"alice"_s));
    EXPECT_FALSE(list.add(QString()));
    EXPECT_FALSE(list.add(u"two\r\nlines"_s));
    EXPECT_EQ(testsupport::readFile(file()), QByteArray("Alice\r\n"));
    ASSERT_EQ(list.entries().size(), 1);
    // A fresh entry has the nickname, eight "null" fields and "_NotConnected".
    EXPECT_EQ(list.items().first(),
              u"Alice\nnull\nnull\nnull\nnull\nnull\nnull\nnull\nnull\n_NotConnected\n"_s);
    list.remove({0});
    EXPECT_TRUE(list.entries().isEmpty());
    // Removing the last entry leaves the file in place, empty.
    EXPECT_TRUE(QFile::exists(file()));
    EXPECT_EQ(testsupport::readFile(file()), QByteArray());
}

TEST_F(NotifyTest, PollsInTurnAndNotWhileTheSearchTabIsSelected)
{
    ASSERT_TRUE(testsupport::writeFile(file(), "abc\r\nabcdef\r\n"));
    NotifyList list(host, host);
    list.load();
    host.searchTab = true;
    // A selected search tab, a pending search and a lost connection each block polling and send
    // nothing.
    EXPECT_FALSE(list.pollNext());
    host.searchTab = false;
    host.searchPending = true;
    EXPECT_FALSE(list.pollNext());
    host.searchPending = false;
    host.connected = false;
    EXPECT_FALSE(list.pollNext());
    EXPECT_TRUE(host.sent.isEmpty());
    host.connected = true;
    EXPECT_TRUE(list.pollNext());
    // State 2 follows a poll that was sent; after an answer is handled it is 1.
    EXPECT_EQ(list.pollState(), 2);
    EXPECT_TRUE(list.pollNext());
    EXPECT_TRUE(list.pollNext());
    // Polls go in turn and wrap around: abc, abcdef, then abc again, each as "56\tnick\t-2\t-2".
    EXPECT_EQ(host.sent, (QStringList{u"56\tabc\t-2\t-2"_s, u"56\tabcdef\t-2\t-2"_s, u"56\tabc\t-2\t-2"_s}));
}

TEST_F(NotifyTest, ConnectionAndDisconnectionOfTheExactNickname)
{
    ASSERT_TRUE(testsupport::writeFile(file(), "abc\r\nabcdef\r\n"));
    NotifyList list(host, host);
    // A fixed clock gives the log lines a known time and date.
    list.setClock([] { return QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9)); });
    list.load();

    // Polling abc finds only abcdef: nothing changes for abc.
    ASSERT_TRUE(list.pollNext());
    list.handlePollAnswer(answer({u"abcdef"_s}));
    EXPECT_EQ(list.pollState(), 1);
    EXPECT_FALSE(list.entries().at(0).connected());
    EXPECT_FALSE(list.entries().at(1).connected());
    EXPECT_TRUE(host.logs.isEmpty());

    // Polling abcdef finds it: connected, with its details and one log line with attention.
    ASSERT_TRUE(list.pollNext());
    list.handlePollAnswer(answer({u"abcdef"_s}));
    const TNotifys e = list.entries().at(1);
    EXPECT_TRUE(e.connected());
    EXPECT_EQ(e.Ident, u"id_abcdef"_s);
    EXPECT_EQ(e.Salon, u"Amis#2"_s);
    EXPECT_EQ(e.Etat, u"Occupé(e)"_s);
    EXPECT_EQ(e.Bulle, u"28 ; F ; Lille - Amis 2"_s);
    // Style 30 with attention, and the time and date come from the fixed clock.
    EXPECT_EQ(host.logs, QStringList{u"30!Connexion de abcdef à 14:05:09 - 13/12/2026"_s});
    // Found again: no new line.
    list.setNextIndex(1);
    ASSERT_TRUE(list.pollNext());
    list.handlePollAnswer(answer({u"abcdef"_s}));
    EXPECT_EQ(host.logs.size(), 1);
    // Nobody found: disconnected, other fields kept, a line without attention.
    list.setNextIndex(1);
    ASSERT_TRUE(list.pollNext());
    list.handlePollAnswer({u"56:-2:-2"_s});
    EXPECT_FALSE(list.entries().at(1).connected());
    EXPECT_EQ(list.entries().at(1).Salon, u"Amis#2"_s);
    EXPECT_EQ(host.logs.last(), u"30 Déconnexion de abcdef à 14:05:09 - 13/12/2026"_s);
}

TEST_F(NotifyTest, DrawingByState)
{
    NotifyList list(host, host);
    list.load();
    ASSERT_TRUE(list.add(u"zed"_s));
    QFont font;
    const QFontMetrics fm(font);
    ItemDrawing off = NotifyList::draw(list.items().first(), fm, false, Qt::blue, Qt::white);
    // Disconnected: a light red background and dark red text.
    EXPECT_EQ(off.background, QColor(255, 224, 224));
    EXPECT_EQ(off.plainText(), u"zed"_s);
    EXPECT_EQ(off.runs.first().color, QColor(204, 0, 0));
    ASSERT_TRUE(list.pollNext());
    list.handlePollAnswer(answer({u"zed"_s}));
    ItemDrawing on = NotifyList::draw(list.items().first(), fm, false, Qt::blue, Qt::white);
    EXPECT_EQ(on.background, QColor(224, 255, 224));
    EXPECT_EQ(on.runs.first().color, QColor(51, 102, 0));
    // Connected: green, with the room appended as "Amis 2".
    EXPECT_EQ(on.plainText(), u"zed (Amis 2)"_s);
    // When selected, the background takes the highlight colour passed in.
    EXPECT_EQ(NotifyList::draw(list.items().first(), fm, true, Qt::blue, Qt::white).background,
              QColor(Qt::blue));
}

} // namespace
