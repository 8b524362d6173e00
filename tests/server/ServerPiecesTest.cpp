/*
 * Unit tests for the server's standalone pieces, run without starting a server process. They cover
 * the ZIP writer's CRC and byte layout, how the account store parses files and checks passwords,
 * the maker site's update text and news page, and how the identifier sequence persists across
 * restarts. They also cover buddy lists surviving a save and reload, and command-line option
 * parsing. Each test builds its object directly, often over a QTemporaryDir, and checks it only
 * through public calls. The option cases are a parameterised table whose names become the test
 * names.
 */
#include "AccountStore.h"
#include "TestPaths.h"
#include "HttpRequestParser.h"
#include "IdentifierSequence.h"
#include "MakerSite.h"
#include "ServerOptions.h"
#include "ServerState.h"
#include "TestSupport.h"
#include "ZipWriter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Reads four bytes starting at `at` as a little-endian 32-bit value, the byte order ZIP headers
// use. The loop starts from the highest byte so each shift moves earlier bytes up: bytes 50 4b 03
// 04 give 0x04034b50. The bytes at `at` through `at + 3` must lie inside `b`.
quint32 le32(const QByteArray &b, qsizetype at)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b.at(at + i));
    return v;
}

// "123456789" is the standard CRC-32 check string, whose value is 0xCBF43926. Empty input must
// give 0.
TEST(ZipWriterTest, Crc32OfTheCheckString)
{
    EXPECT_EQ(ZipWriter::crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(ZipWriter::crc32(QByteArray()), 0u);
}

TEST(ZipWriterTest, StoredEntriesWithCentralDirectory)
{
    ZipWriter zip;
    zip.addFolder(u"Skin"_s);
    zip.addFile(u"Skin/skin.ini"_s, "[Skin]\r\n");
    const QByteArray bytes = zip.finish();
    EXPECT_EQ(le32(bytes, 0), 0x04034b50u);
    // With no archive comment, the end-of-central-directory record is the last 22 bytes. Its total
    // entry count (two here, the folder and the file) sits at offset 10, and the central
    // directory's offset sits at offset 16.
    const qsizetype end = bytes.size() - 22;
    ASSERT_GT(end, 0);
    EXPECT_EQ(le32(bytes, end), 0x06054b50u);
    EXPECT_EQ(static_cast<unsigned char>(bytes.at(end + 10)), 2); // two entries
    const quint32 centralOffset = le32(bytes, end + 16);
    EXPECT_EQ(le32(bytes, centralOffset), 0x02014b50u);
    // The file's data is stored as is, after its local header.
    const qsizetype name = bytes.indexOf("Skin/skin.ini");
    // The local header is 30 bytes before the name. The 13-byte name is followed directly by the
    // uncompressed data, so no extra field is written. The header's CRC field is at offset 14.
    EXPECT_EQ(bytes.mid(name + 13, 8), "[Skin]\r\n");
    EXPECT_EQ(le32(bytes, name - 30 + 14), ZipWriter::crc32("[Skin]\r\n"));
}

TEST(AccountStoreTest, ReadsAFileAndChecksPasswords)
{
    QString error;
    // The text mixes a comment line, a non-ASCII section name, duplicated and space-padded
    // aliases, and a second account whose password is given only as a hash built by hashPassword.
    const auto store =
        AccountStore::fromText("; comment\n[Zoé]\npassword=secret\naliases=zozo, Zoé ,zozo\nage=27\n"
                               "sex=f\ncity=Nice\nbuddies=bob\nmoderator=1\n[bob]\n"
                               "passwordhash=" +
                                   AccountStore::hashPassword(u"sel"_s, u"bob"_s).toUtf8() + "\nbanned=yes\n",
                               &error);
    ASSERT_TRUE(store.has_value()) << error.toStdString();
    // Account lookup ignores case: "ZOÉ" finds the section "Zoé".
    const Account *z = store->find(u"ZOÉ"_s);
    ASSERT_NE(z, nullptr);
    // Aliases are trimmed and deduplicated, keeping the order of first occurrence.
    EXPECT_EQ(z->aliases, (QStringList{u"zozo"_s, u"Zoé"_s}));
    EXPECT_EQ(z->sex, u'F');
    EXPECT_TRUE(z->moderator);
    EXPECT_NE(store->authenticate(u"zoé"_s, u"secret"_s), nullptr);
    // Passwords compare case-sensitively, and an empty password is refused even for an existing
    // account.
    EXPECT_EQ(store->authenticate(u"zoé"_s, u"Secret"_s), nullptr);
    EXPECT_EQ(store->authenticate(u"zoé"_s, QString()), nullptr);
    EXPECT_NE(store->authenticate(u"bob"_s, u"bob"_s), nullptr);
    EXPECT_EQ(store->authenticate(u"bob"_s, u"bo"_s), nullptr);
    EXPECT_TRUE(store->find(u"bob"_s)->banned);
    // Nicknames match aliases regardless of case, and bob may not take an alias that belongs to
    // another account.
    EXPECT_EQ(store->findByNickname(u"ZOZO"_s), z);
    EXPECT_FALSE(store->nicknameAllowed(u"bob"_s, u"zozo"_s));
    EXPECT_TRUE(store->nicknameAllowed(u"bob"_s, u"quelquun"_s));
}

TEST(AccountStoreTest, ExampleFileLoads)
{
    QString error;
    const auto store =
        AccountStore::fromFile(testpaths::source(QStringLiteral("server/accounts.example.ini")), &error);
    ASSERT_TRUE(store.has_value()) << error.toStdString();
    EXPECT_EQ(store->size(), 4);
    const Account *modo = store->authenticate(u"modo"_s, u"modo"_s);
    ASSERT_NE(modo, nullptr);
    EXPECT_TRUE(modo->moderator);
    EXPECT_EQ(modo->aliases, QStringList{u"Modérateur"_s});
}

TEST(AccountStoreTest, BrokenFilesAreRefusedWithAReason)
{
    // Each text must be refused with a non-empty reason: a key before any section, an unclosed
    // section header, empty text, and a line without '='.
    for (const QByteArray &text : {QByteArray("password=x\n"), QByteArray("[a\npassword=x\n"), QByteArray(""),
                                   QByteArray("[a]\njunk\n")}) {
        QString error;
        EXPECT_FALSE(AccountStore::fromText(text, &error).has_value()) << text.constData();
        EXPECT_FALSE(error.isEmpty());
    }
    QString error;
    EXPECT_FALSE(AccountStore::fromFile(u"/nonexistent/accounts.ini"_s, &error).has_value());
}

TEST(MakerSiteTest, UpdateInformationEndsWithTheRoom)
{
    MakerSite site(u"France"_s, u"Bonjour"_s);
    // The update text must start with '#', carry the second constructor argument after INFOSORBE:,
    // and end with SALON: followed by the first argument.
    const QByteArray nfo = site.updateInfo();
    EXPECT_TRUE(nfo.startsWith('#'));
    EXPECT_TRUE(nfo.contains("INFOSORBE:Bonjour;"));
    EXPECT_TRUE(nfo.endsWith("SALON:France"));
    HttpRequestParser parser;
    // The whole request is fed in one piece; the empty line completes it. The news page must
    // HTML-escape the decoded action1 value, so %3Cscript%3E comes out as &lt;script&gt;, followed
    // by the action value in parentheses.
    ASSERT_EQ(parser.feed("GET /newsorbe.php?action=demo&action1=%3Cscript%3E HTTP/1.1\r\n\r\n"),
              HttpRequestParser::State::Complete);
    const QByteArray news = site.handle(parser.request()).body;
    EXPECT_TRUE(news.contains("Bonjour &lt;script&gt; (demo)"));
}

// Three runs of the service on one state folder: the second starts later, the third with a clock set
// back an hour. No identifier is handed out twice.
TEST(IdentifierSequenceTest, NoIdentifierRepeatsAcrossRestarts)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The clock counts microseconds, so adding 3,600,000,000 moves it by an hour.
    qint64 now = 1'800'000'000'000'000;
    const auto clock = [&now] { return now; };
    QList<quint64> given;
    // Each run builds a fresh IdentifierSequence over the same folder, as a restarted process
    // would. start is called before any next.
    const auto run = [&](const QString &folder, int count) {
        IdentifierSequence ids(folder, clock);
        QString warning;
        ids.start(&warning);
        EXPECT_TRUE(warning.isEmpty()) << warning.toStdString();
        for (int i = 0; i < count; ++i)
            given.append(ids.next());
    };
    // Taking Block + 3 identifiers pushes the first run past its first reservation. The second run
    // must therefore begin after what was reserved and saved, not just after what was handed out.
    run(dir.path(), int(IdentifierSequence::Block) + 3); // past one reserved block
    now += 1;                                            // restarted a microsecond later
    run(dir.path(), 5);
    now -= 3'600'000'000; // the clock set back an hour
    run(dir.path(), 5);
    QList<quint64> sorted = given;
    std::sort(sorted.begin(), sorted.end());
    // After sorting, no equal neighbours means no duplicates. Equality with the unsorted list then
    // shows that values only rose across all three runs.
    EXPECT_EQ(std::adjacent_find(sorted.cbegin(), sorted.cend()), sorted.cend()) << "an identifier repeats";
    EXPECT_EQ(sorted, given) << "each run's identifiers come after the last run's";

    // Without a folder the start time keeps a later run's identifiers new.
    given.clear();
    // Without a folder nothing is saved, so the second run stays ahead only because the clock
    // moved 10 microseconds between runs.
    now = 1'900'000'000'000'000;
    run(QString(), 3);
    now += 10;
    run(QString(), 3);
    EXPECT_LT(given.at(2), given.at(3));
}

TEST(IdentifierSequenceTest, ABrokenFileIsReportedAndIgnored)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(testsupport::writeFile(dir.path() + u"/identifiers"_s, "n'importe quoi\n"));
    // The clock is fixed at 5000. The unreadable file must produce a warning naming it, numbering
    // starts from the clock, and the file is rewritten with the end of the new reservation, 5000 +
    // Block.
    IdentifierSequence ids(dir.path(), [] { return qint64(5000); });
    QString warning;
    ids.start(&warning);
    EXPECT_TRUE(warning.contains(u"identifiers"_s)) << warning.toStdString();
    EXPECT_EQ(ids.next(), 5000u);
    EXPECT_EQ(testsupport::readFile(dir.path() + u"/identifiers"_s).trimmed(),
              QByteArray::number(5000 + IdentifierSequence::Block));
}

TEST(ServerStateTest, BuddiesSurviveARestart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ServerState state(dir.path() + u"/state"_s);
    // The built-in accounts include bob with buddies alice and demo, as the expectations below
    // show. carol is added so bob can list her.
    AccountStore before = AccountStore::builtIn();
    Account carol;
    carol.pseudo = u"carol"_s;
    before.add(carol);
    ASSERT_TRUE(before.addBuddy(u"bob"_s, u"carol"_s));
    QString error;
    ASSERT_TRUE(state.save(before, &error)) << error.toStdString();

    AccountStore after = AccountStore::builtIn();
    // carol must exist in the new store before loading, because loading drops lines that name
    // unknown accounts.
    after.add(carol);
    ASSERT_TRUE(state.load(&after, &error)) << error.toStdString();
    EXPECT_EQ(after.find(u"bob"_s)->buddies, (QStringList{u"alice"_s, u"demo"_s, u"carol"_s}));
    // A missing file, and lines naming unknown accounts, change nothing.
    testsupport::writeFile(state.buddiesPath(), "ghost\tbob\nbob\tnobody\n\n");
    AccountStore fresh = AccountStore::builtIn();
    ASSERT_TRUE(state.load(&fresh, &error));
    EXPECT_EQ(fresh.find(u"bob"_s)->buddies, (QStringList{u"alice"_s, u"demo"_s}));
    // A state folder with nothing saved in it still loads without error.
    EXPECT_TRUE(ServerState(dir.path() + u"/none"_s).load(&fresh, &error));
}

// One table row: the test name, the arguments, and whether parsing should succeed.
struct OptionCase {
    const char *name;
    QStringList args;
    bool ok;
};

class ServerOptionsTest : public ::testing::TestWithParam<OptionCase>
{
};

TEST_P(ServerOptionsTest, Parses)
{
    QString error;
    EXPECT_EQ(ServerOptions::parse(GetParam().args, &error).has_value(), GetParam().ok)
        << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Options, ServerOptionsTest,
    ::testing::Values(OptionCase{"Defaults", {}, true},
                      OptionCase{"FreePorts", {u"--http-port"_s, u"0"_s, u"--chat-port"_s, u"0"_s}, true},
                      OptionCase{"PortTooLarge", {u"--chat-port"_s, u"70000"_s}, false},
                      OptionCase{"MissingValue", {u"--bots"_s}, false},
                      OptionCase{"HostWithPath", {u"--host"_s, u"a/b"_s}, false},
                      OptionCase{"BadListen", {u"--listen"_s, u"nowhere"_s}, false},
                      OptionCase{"Unknown", {u"--frobnicate"_s}, false},
                      OptionCase{"LogLevel", {u"--log-level"_s, u"debug"_s, u"--down"_s}, true},
                      OptionCase{"Help", {u"--help"_s}, true},
                      OptionCase{"Version", {u"--bots"_s, u"0"_s, u"--version"_s}, true},
                      OptionCase{"VersionWithValue", {u"--version=2"_s}, false}),
    [](const ::testing::TestParamInfo<OptionCase> &info) { return std::string(info.param.name); });

} // namespace
