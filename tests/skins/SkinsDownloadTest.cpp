/*
 * Drives SkinsDownload against a FakeWebServer inside a temporary folder. start() fetches the
 * archive into Skins/skins.zip, reports progress as a percentage, extracts into Skins, and then
 * emits finished with a success flag and a message. The fixture's run() records every progress
 * value and waits for that single signal. The failure suites check the message and that no archive
 * or partial content remains. The last test starts the built local server and loads the skin it
 * serves.
 */
#include "SkinsDownload.h"
#include "TestPaths.h"
#include "ArchiveExtractor.h"
#include "FakeWebServer.h"
#include "LocalServer.h"
#include "MakerAddresses.h"
#include "SkinFile.h"
#include "TestSupport.h"
#include "ZipFixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class SkinsDownloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_web.listen());
    }
    // With no name this is the Skins folder itself; otherwise it is a path inside that folder.
    QString skins(const QString &name = QString()) const
    {
        return m_dir.filePath(name.isEmpty() ? u"Skins"_s : u"Skins/"_s + name);
    }
    // Runs a download to its end; returns the arguments of its only finished() signal.
    QList<QVariant> run(SkinsDownload &download, const std::function<void(int)> &onProgress = {})
    {
        // The spy and the progress connection both exist before start(), so no early signal is
        // missed. The onProgress callback runs inside the progress slot, which is how a test can
        // cancel midway.
        QSignalSpy finished(&download, &SkinsDownload::finished);
        QObject::connect(&download, &SkinsDownload::progress, &download, [&](int percent) {
            m_progress.append(percent);
            if (onProgress)
                onProgress(percent);
        });
        download.start();
        // Waits at most 15 s and returns as soon as finished arrives.
        EXPECT_TRUE(finished.wait(15000));
        EXPECT_FALSE(download.isRunning()) << "finished once, nothing more to come";
        EXPECT_EQ(finished.count(), 1);
        return finished.value(0);
    }

    QTemporaryDir m_dir;
    FakeWebServer m_web;
    QList<int> m_progress;
};

// Builds a route that serves bytes as application/zip. Non-zero slice and pause fill sliceBytes
// and slicePauseMs, which the tests use to make the body arrive slowly enough to watch progress
// and to cancel part way.
FakeWebServer::Route archive(const QByteArray &bytes, int slice = 0, int pause = 0)
{
    FakeWebServer::Route r;
    r.contentType = "application/zip";
    r.body = bytes;
    r.sliceBytes = slice;
    r.slicePauseMs = pause;
    return r;
}

TEST_F(SkinsDownloadTest, DownloadsExtractsAndDeletesTheArchive)
{
    // The directory entry comes first, then the files inside it. On success the sheet is
    // extracted, skins.zip is gone, and progress ends at 100 without ever going down.
    m_web.route("/skins.zip", archive(zipfixture::zipBytes({{"Bleu/", {}},
                                                            {"Bleu/skin.ini", "[Skin]\r\nName=Bleu\r\n"},
                                                            {"Bleu/style.qss", "QWidget { color: blue; }"}}),
                                      64, 5));
    SkinsDownload download(m_dir.path(), m_web.url(u"/skins.zip"_s));
    const auto result = run(download);
    EXPECT_TRUE(result.value(0).toBool());
    EXPECT_EQ(result.value(1).toString(), u"Fichier transferé. Veuillez relancer Orbelia\n"
                                          u"Vous pourrez choisir votre interface dans le menu Skins"_s);
    EXPECT_EQ(testsupport::readFile(skins(u"Bleu/style.qss"_s)), "QWidget { color: blue; }");
    EXPECT_FALSE(QFile::exists(skins(u"skins.zip"_s)));
    ASSERT_FALSE(m_progress.isEmpty());
    EXPECT_EQ(m_progress.last(), 100);
    EXPECT_TRUE(std::is_sorted(m_progress.begin(), m_progress.end()));
}

TEST_F(SkinsDownloadTest, CancelAtFortyPercentFailsAndDeletesThePartialArchive)
{
    // A 200 KiB body whose bytes vary: byte i is (i*7919)%251, so byte 1 is 138. Sent as 4096-byte
    // slices with 20 ms pauses, that is 50 slices of roughly one second in all, so 40% is reached
    // while the download is still running.
    QByteArray bytes(200 * 1024, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7919) % 251);
    m_web.route("/skins.zip", archive(bytes, 4096, 20));
    SkinsDownload download(m_dir.path(), m_web.url(u"/skins.zip"_s));
    bool partialSeen = false;
    const auto result = run(download, [&](int percent) {
        // The isRunning check stops cancel being called again by any progress that arrives
        // afterwards. partialSeen proves the archive was already being written when the download
        // was cancelled.
        if (percent >= 40 && download.isRunning()) {
            partialSeen = QFile(skins(u"skins.zip"_s)).size() > 0;
            download.cancel();
        }
    });
    EXPECT_TRUE(partialSeen);
    EXPECT_FALSE(result.value(0).toBool());
    EXPECT_EQ(result.value(1).toString(),
              u"Problème lors du téléchargement.\nVeuillez re-éssayer plus tard."_s);
    // value() keeps the percentage reached at cancel, which must be 40 or more and below 100.
    EXPECT_GE(download.value(), 40);
    EXPECT_LT(download.value(), 100);
    EXPECT_FALSE(QFile::exists(skins(u"skins.zip"_s)));
    EXPECT_TRUE(QDir(skins()).isEmpty());
}

struct FailureCase {
    const char *name;
    int status;
    QByteArray body;
    bool dropped;
};

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

// Reuses the fixture, server and run() helper, and adds one failure row per instance.
class SkinsDownloadFailureTest : public SkinsDownloadTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(SkinsDownloadFailureTest, ShowsTheFailureAndLeavesNoArchive)
{
    FakeWebServer::Route r = archive(GetParam().body);
    r.status = GetParam().status;
    r.dropped = GetParam().dropped;
    m_web.route("/skins.zip", r);
    SkinsDownload download(m_dir.path(), m_web.url(u"/skins.zip"_s));
    const auto result = run(download);
    EXPECT_FALSE(result.value(0).toBool());
    EXPECT_EQ(result.value(1).toString(), SkinsDownload::failureText());
    EXPECT_FALSE(QFile::exists(skins(u"skins.zip"_s)));
    EXPECT_TRUE(QDir(skins()).isEmpty());
}

// The four rows are a 404, HTML served with status 200 instead of a zip, an empty 200 body, and a
// connection the route drops. Each must produce failureText() and leave no archive.
INSTANTIATE_TEST_SUITE_P(Failures, SkinsDownloadFailureTest,
                         ::testing::Values(FailureCase{"NotFound", 404, "<html>absent</html>", false},
                                           FailureCase{"HtmlInsteadOfZip", 200, "<html>ok</html>", false},
                                           FailureCase{"EmptyAnswer", 200, QByteArray(""), false},
                                           FailureCase{"Dropped", 200, "x", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SkinsDownloadTest, UnreachableServerFails)
{
    // Loopback port 1, where nothing is expected to listen, so the request itself fails and no
    // archive is created.
    SkinsDownload download(m_dir.path(), u"http://127.0.0.1:1/skins.zip"_s);
    const auto result = run(download);
    EXPECT_FALSE(result.value(0).toBool());
    EXPECT_FALSE(QFile::exists(skins(u"skins.zip"_s)));
}

TEST_F(SkinsDownloadTest, HostileEntriesStayInsideSkins)
{
    const QString absolute = m_dir.filePath(u"absolu.txt"_s);
    // One entry climbs out with ".." and one uses an absolute path built with QFile::encodeName.
    // Both are counted in extraction().refused, while Bleu/skin.ini is installed and the run still
    // reports success.
    m_web.route("/skins.zip", archive(zipfixture::zipBytes({{"../evil", "x"},
                                                            {QFile::encodeName(absolute), "x"},
                                                            {"Bleu/skin.ini", "[Skin]\r\n"}})));
    SkinsDownload download(m_dir.path(), m_web.url(u"/skins.zip"_s));
    const auto result = run(download);
    EXPECT_TRUE(result.value(0).toBool());
    EXPECT_EQ(download.extraction().refused.size(), 2);
    EXPECT_FALSE(QFile::exists(m_dir.filePath(u"evil"_s)));
    EXPECT_FALSE(QFile::exists(absolute));
    EXPECT_TRUE(QFile::exists(skins(u"Bleu/skin.ini"_s)));
}

TEST_F(SkinsDownloadTest, ExistingArchiveLinkIsReplacedNotFollowed)
{
    ASSERT_TRUE(QDir().mkpath(skins()));
    const QString target = m_dir.filePath(u"cible"_s);
    ASSERT_TRUE(testsupport::writeFile(target, "garder"));
    // skins.zip already exists as a symlink to a file outside Skins. The download must replace the
    // link rather than write through it, so the target keeps its content.
    ASSERT_TRUE(QFile::link(target, skins(u"skins.zip"_s)));
    m_web.route("/skins.zip", archive(zipfixture::zipBytes({{"Bleu/skin.ini", "[Skin]\r\n"}})));
    SkinsDownload download(m_dir.path(), m_web.url(u"/skins.zip"_s));
    EXPECT_TRUE(run(download).value(0).toBool());
    EXPECT_EQ(testsupport::readFile(target), "garder");
}

TEST(SkinsDownloadServerTest, InstallsTheLocalServersSkins)
{
    // Starts the built server with "--bots 0". Its maker port, fed through
    // MakerAddresses::defaults, gives the archive address. The test expects the served pack to
    // contain a loadable "Bleu Nuit" skin.
    LocalServer server(testpaths::built(QStringLiteral("server/orbelia-server")));
    QString error;
    ASSERT_TRUE(server.start(&error, {u"--bots"_s, u"0"_s})) << error.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TServiceHosts hosts;
    hosts.AdrEditeur = u"127.0.0.1"_s;
    hosts.PortEditeur = server.makerPort.toInt();
    SkinsDownload download(dir.path(), MakerAddresses::defaults(hosts).skinsArchive);
    QSignalSpy finished(&download, &SkinsDownload::finished);
    download.start();
    ASSERT_TRUE(finished.wait(15000));
    // On failure, the extraction's error text is printed next to the assertion.
    ASSERT_TRUE(finished.value(0).value(0).toBool()) << download.extraction().error.toStdString();
    const TSkin skin = SkinFile::load(dir.filePath(u"Skins/Bleu Nuit/skin.ini"_s));
    EXPECT_TRUE(skin.error.isEmpty()) << skin.error.toStdString();
    EXPECT_EQ(skin.name, u"Bleu Nuit"_s);
    EXPECT_FALSE(skin.styleSheet.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(u"Skins/skins.zip"_s)));
}

} // namespace
