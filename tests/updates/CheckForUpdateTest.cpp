/*
 * Checks CheckForUpdate, which fetches an update information text from each address in turn and
 * reads from it a default room, a welcome message, a version and a download link. A local fake web
 * server plays each address with a chosen body, content type, status, redirect, dropped connection
 * or silence. run() starts the check, waits for its single finished signal and records the OnDebug
 * lines. HTML, missing, oversized or unreachable answers are passed over. The first accepted
 * answer ends the walk, and when none is accepted the room still comes from the last text fetched.
 */
#include "CheckForUpdate.h"
#include "TestPaths.h"
#include "FakeWebServer.h"
#include "LocalServer.h"
#include "MakerAddresses.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The room is read after "SALON:" and the welcome message after "INFOSORBE:" up to ';'.
const QByteArray kInfo = "#Orbelia - informations de mise \xe0 jour\r\n[Orbelia]\r\nVersion=1.4.2\r\n"
                         "INFOSORBE:Bienvenue \xe0 tous;\r\nSALON:Paris";
const QByteArray kHtml = "<html><body><h1>Erreur</h1></body></html>";

// Builds a route that answers with the given body and content type, plain text unless told
// otherwise.
FakeWebServer::Route text(const QByteArray &body, const QByteArray &type = "text/plain")
{
    FakeWebServer::Route r;
    r.body = body;
    r.contentType = type;
    return r;
}

class CheckForUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_web.listen()); }

    // Runs a check over three addresses of the fake server and waits for its end.
    void run(CheckForUpdate &check, const QStringList &paths)
    {
        QStringList addresses;
        for (const QString &path : paths)
            addresses.append(path.startsWith(u"http"_s) ? path : m_web.url(path));
        check.setAddresses(addresses);
        // The spies are created before start so no signal is missed, and are replaced on each run.
        m_finished = std::make_unique<QSignalSpy>(&check, &CheckForUpdate::finished);
        m_debug = std::make_unique<QSignalSpy>(&check, &CheckForUpdate::OnDebug);
        check.start();
        ASSERT_TRUE(m_finished->wait(10000));
        // Exactly one end: once finished, the check waits for nothing more.
        EXPECT_FALSE(check.isRunning());
        EXPECT_EQ(m_finished->count(), 1);
    }
    QStringList debugLines() const
    {
        QStringList out;
        for (const auto &args : *m_debug)
            out.append(args.at(0).toString());
        return out;
    }

    FakeWebServer m_web;
    std::unique_ptr<QSignalSpy> m_finished;
    std::unique_ptr<QSignalSpy> m_debug;
};

TEST_F(CheckForUpdateTest, HtmlFirstThenInformationMakesTheSecondTheInformationAddress)
{
    m_web.route("/a/update.nfo", text(kHtml, "text/html"));
    m_web.route("/b/update.nfo", text(kInfo));
    m_web.route("/c/update.nfo", text("#autre\r\nSALON:Lille"));
    CheckForUpdate check;
    run(check, {u"/a/update.nfo"_s, u"/b/update.nfo"_s, u"/c/update.nfo"_s});
    // The HTML answer at /a is skipped and /b is accepted, so /c is never fetched.
    EXPECT_EQ(check.informationAddress(), m_web.url(u"/b/update.nfo"_s));
    EXPECT_EQ(m_web.hits("/c/update.nfo"), 0);
    EXPECT_EQ(check.defaultRoom(), u"Paris"_s);
    EXPECT_EQ(check.infoMessage(), u"Bienvenue à tous"_s);
    // Every request carries this fixed user agent string.
    EXPECT_EQ(m_web.lastUserAgent(), "Mozilla/3.0 (compatible; Indy Library)");
}

TEST_F(CheckForUpdateTest, UnreachableAndMissingAddressesMoveOn)
{
    // A port that was free a moment ago refuses the connection.
    quint16 closed = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        // The port is read while the probe listens and freed when the probe goes out of scope, so
        // the first address gets a refused connection.
        closed = probe.serverPort();
    }
    m_web.route("/c/update.nfo", text(kInfo));
    CheckForUpdate check;
    run(check,
        {u"http://127.0.0.1:%1/update.nfo"_s.arg(closed), u"/absent/update.nfo"_s, u"/c/update.nfo"_s});
    EXPECT_EQ(check.informationAddress(), m_web.url(u"/c/update.nfo"_s));
    EXPECT_EQ(check.defaultRoom(), u"Paris"_s);
    // A refused connection is logged as "Host Unreachable" and the check moves on, as it also does
    // past the missing /absent path.
    EXPECT_TRUE(debugLines().contains(u"[Upgrade] Host Unreachable"_s));
}

TEST_F(CheckForUpdateTest, NoInformationStillReadsTheLastText)
{
    m_web.route("/a/update.nfo", text(kHtml, "text/html"));
    m_web.route("/b/update.nfo", text(kHtml, "text/html"));
    m_web.route("/c/update.nfo", text("<p>Salon du jour</p>SALON:Nice"));
    CheckForUpdate check;
    // startFrom seeds the room and message that stand when nothing better is read.
    check.startFrom(u"france"_s, u"ancien"_s);
    run(check, {u"/a/update.nfo"_s, u"/b/update.nfo"_s, u"/c/update.nfo"_s});
    EXPECT_TRUE(check.informationAddress().isEmpty());
    EXPECT_FALSE(check.updateAvailable());
    // No answer was information, yet the room still comes from the last text fetched, while the
    // message ends up empty instead of keeping "ancien".
    EXPECT_EQ(check.defaultRoom(), u"Nice"_s);
    EXPECT_TRUE(check.infoMessage().isEmpty());
}

TEST_F(CheckForUpdateTest, FailedLastFetchKeepsTheValues)
{
    m_web.route("/a/update.nfo", text("pas un fichier SALON:Nice"));
    m_web.route("/c/update.nfo", [] {
        FakeWebServer::Route r;
        r.dropped = true;
        return r;
    }());
    CheckForUpdate check;
    check.startFrom(u"france"_s, u"ancien"_s);
    run(check, {u"/a/update.nfo"_s, u"/absent/update.nfo"_s, u"/c/update.nfo"_s});
    // The last fetch dropped its connection, so the seeded values stay; "SALON:Nice" in the first
    // answer, which was not information, is ignored, and lastText holds a single space.
    EXPECT_EQ(check.defaultRoom(), u"france"_s);
    EXPECT_EQ(check.infoMessage(), u"ancien"_s);
    EXPECT_EQ(check.lastText(), u" "_s);
}

TEST_F(CheckForUpdateTest, RedirectIsFollowed)
{
    FakeWebServer::Route moved;
    moved.status = 302;
    moved.location = m_web.url(u"/vrai/update.nfo"_s).toLatin1();
    m_web.route("/update.nfo", moved);
    m_web.route("/vrai/update.nfo", text(kInfo));
    CheckForUpdate check;
    run(check, {u"/update.nfo"_s, u"/b"_s, u"/c"_s});
    // The information address is the one requested, not the one the redirect led to.
    EXPECT_EQ(check.informationAddress(), m_web.url(u"/update.nfo"_s));
    EXPECT_EQ(check.defaultRoom(), u"Paris"_s);
}

TEST_F(CheckForUpdateTest, OversizedAnswerIsNotAnInformationFile)
{
    m_web.route("/a/update.nfo",
                text("#" + QByteArray(CheckForUpdate::MaxTextBytes + 10, 'x') + "SALON:Nice"));
    CheckForUpdate check;
    run(check, {u"/a/update.nfo"_s, u"/b"_s, u"/c"_s});
    EXPECT_TRUE(check.informationAddress().isEmpty());
    // Without startFrom, the room falls back to "france".
    EXPECT_EQ(check.defaultRoom(), u"france"_s);
}

TEST_F(CheckForUpdateTest, SilentServerEndsWithTheReadTimeOut)
{
    FakeWebServer::Route silent;
    silent.silent = true;
    m_web.route("/a/update.nfo", silent);
    m_web.route("/b/update.nfo", text(kInfo));
    CheckForUpdate check;
    // Each fetch waits at most 200 ms for data, so the silent /a is aborted and logged as
    // "Aborted", and /b is tried next.
    check.setReadTimeout(200);
    run(check, {u"/a/update.nfo"_s, u"/b/update.nfo"_s, u"/c"_s});
    EXPECT_EQ(check.informationAddress(), m_web.url(u"/b/update.nfo"_s));
    EXPECT_TRUE(debugLines().contains(u"[Upgrade] Aborted"_s));
}

TEST_F(CheckForUpdateTest, DeadlineEndsTheWholeCheck)
{
    FakeWebServer::Route silent;
    silent.silent = true;
    m_web.route("/a/update.nfo", silent);
    CheckForUpdate check;
    // The 300 ms deadline ends the whole check during the first silent fetch, so the address
    // listed three times is hit only once.
    check.setDeadline(300);
    run(check, {u"/a/update.nfo"_s, u"/a/update.nfo"_s, u"/a/update.nfo"_s});
    EXPECT_EQ(m_web.hits("/a/update.nfo"), 1);
    EXPECT_EQ(check.defaultRoom(), u"france"_s);
    // After the end, a wait of zero time returns true at once.
    EXPECT_TRUE(check.waitForFinished(0));
}

TEST_F(CheckForUpdateTest, WaitForFinishedRunsTheEventLoop)
{
    m_web.route("/a/update.nfo", text(kInfo));
    CheckForUpdate check;
    check.setAddresses({m_web.url(u"/a/update.nfo"_s)});
    // Before start there is nothing to wait for, so even a 10 ms wait succeeds.
    EXPECT_TRUE(check.waitForFinished(10)); // not started: nothing to wait for
    check.start();
    EXPECT_TRUE(check.isRunning());
    // waitForFinished runs the event loop itself, so the fetch completes without any signal spy.
    EXPECT_TRUE(check.waitForFinished(10000));
    EXPECT_EQ(check.defaultRoom(), u"Paris"_s);
}

TEST_F(CheckForUpdateTest, NewerVersionIsOfferedAndCountedWhenFollowed)
{
    m_web.route("/update.nfo", text("#Orbelia\r\nVersion=1.5.0\r\nLien=/telechargement/\r\nSALON:Paris"));
    m_web.route("/fclick/fclick.php", text("OK"));
    CheckForUpdate check;
    // 1.5.0 is newer than 1.4.2, so an offer is made; its relative link "/telechargement/" is
    // resolved against the server that answered.
    check.setCurrentVersion(u"1.4.2"_s);
    check.setCounterAddress(m_web.url(u"/fclick/fclick.php?fid=7"_s));
    run(check, {u"/update.nfo"_s, u"/b"_s, u"/c"_s});
    ASSERT_TRUE(check.updateAvailable());
    EXPECT_EQ(check.offer().link, m_web.url(u"/telechargement/"_s));

    // Only a finished download whose name equals the offer's own file name sends a request to the
    // counter address.
    check.auAutoUpgrader1FileDone(u"setup.exe"_s);
    EXPECT_EQ(check.counterRequests(), 0) << "only the program's own file is counted";
    check.auAutoUpgrader1FileDone(check.offer().fileName);
    EXPECT_EQ(check.counterRequests(), 1);
    // The counter request goes out asynchronously, so the test polls the server's hit count for up
    // to five seconds.
    QTRY_COMPARE_WITH_TIMEOUT(m_web.hits("/fclick/fclick.php?fid=7"), 1, 5000);
}

TEST_F(CheckForUpdateTest, SameVersionIsNotOffered)
{
    m_web.route("/update.nfo", text(kInfo));
    CheckForUpdate check;
    check.setCurrentVersion(u"1.4.2"_s);
    run(check, {u"/update.nfo"_s});
    // An equal version is not counted as an update.
    EXPECT_FALSE(check.updateAvailable());
}

TEST(CheckForUpdateServerTest, ReadsTheLocalServersInformation)
{
    // Runs the built server program with no bots, then points the maker host and port at it.
    LocalServer server(testpaths::built(QStringLiteral("server/orbelia-server")));
    QString error;
    ASSERT_TRUE(server.start(&error, {u"--bots"_s, u"0"_s})) << error.toStdString();
    TServiceHosts hosts;
    hosts.AdrEditeur = u"127.0.0.1"_s;
    hosts.PortEditeur = server.makerPort.toInt();
    const MakerAddresses addresses = MakerAddresses::defaults(hosts);
    // defaults builds three update addresses from the maker host and port.
    ASSERT_EQ(addresses.updateAddresses.size(), 3);

    CheckForUpdate check;
    check.setAddresses(addresses.updateAddresses);
    check.setCounterAddress(addresses.downloadCounter);
    QSignalSpy finished(&check, &CheckForUpdate::finished);
    check.start();
    ASSERT_TRUE(finished.wait(10000));
    // The first address answers with information, so it becomes the information address.
    EXPECT_EQ(check.informationAddress(), addresses.updateAddresses.at(0));
    EXPECT_EQ(check.defaultRoom(), u"France"_s);
    EXPECT_EQ(check.infoMessage(), u"Bienvenue sur le serveur local Orbelia !"_s);
    EXPECT_FALSE(check.updateAvailable());
    EXPECT_EQ(check.offer().link, u"http://127.0.0.1:%1/telechargement/"_s.arg(server.makerPort));
    // A mirror answers the same file.
    CheckForUpdate mirror;
    // The third address is tried alone to show that it serves the same file.
    mirror.setAddresses({addresses.updateAddresses.at(2)});
    QSignalSpy mirrorFinished(&mirror, &CheckForUpdate::finished);
    mirror.start();
    ASSERT_TRUE(mirrorFinished.wait(10000));
    EXPECT_EQ(mirror.informationAddress(), addresses.updateAddresses.at(2));
}

TEST(MakerAddressesTest, SettingsOverrideTheDefaults)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(testsupport::writeFile(dir.filePath(u"config.qel"_s),
                                       "[Serveurs]\r\nAdrMiroir2=http://miroir.example/update.nfo\r\n"
                                       "AdrSkins=https://skins.example/skins.zip\r\n"));
    TServiceHosts hosts;
    hosts.AdrEditeur = u"maker.example"_s;
    hosts.PortEditeur = 80;
    // The settings file overrides only the keys it names: AdrMiroir2 replaces the third update
    // address and AdrSkins the skins archive. The first two update addresses and the download
    // counter are still built from the maker host.
    const MakerAddresses a = MakerAddresses::load(dir.path(), hosts);
    EXPECT_EQ(a.updateAddresses,
              (QStringList{u"http://maker.example/update.nfo"_s, u"http://maker.example/miroir1/update.nfo"_s,
                           u"http://miroir.example/update.nfo"_s}));
    EXPECT_EQ(a.skinsArchive, u"https://skins.example/skins.zip"_s);
    EXPECT_EQ(a.downloadCounter, u"http://maker.example/fclick/fclick.php?fid=7"_s);
}

} // namespace
