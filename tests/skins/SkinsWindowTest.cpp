/*
 * Tests the main window's skin menu, the skin download dialog and the update check run at startup.
 * Each test builds a Tform_main over a temporary data folder whose config.qel points every server
 * address at a FakeWebServer. UiMessages is redirected so each shown text lands in m_messages
 * instead of a box. TearDown destroys the window, then clears the handler and the application
 * style sheet, because a skin restyles qApp as a whole and would otherwise carry over into later
 * tests.
 */
#include "CheckForUpdate.h"
#include "FakeWebServer.h"
#include "IniFile.h"
#include "SkinsDownload.h"
#include "TestSupport.h"
#include "Tform_main.h"
#include "UiMessages.h"
#include "WidgetLookup.h"
#include "ZipFixture.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QByteArray kBleuSheet = "QWidget { background-color: #102030; }";

class SkinsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_web.listen());
        // Every message returns false. The update test relies on this to decline the offered
        // version.
        UiMessages::setHandler([this](UiMessages::Kind, const QString &, const QString &text) {
            m_messages.append(text);
            return false;
        });
        // Every address of the maker's site points at the test server (nothing is found by default).
        writeConfig({});
    }
    void TearDown() override
    {
        // The window is destroyed while the handler is still set, so anything it shows while
        // closing is still captured.
        m_window.reset();
        UiMessages::setHandler({});
        qApp->setStyleSheet(QString());
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    void writeConfig(const QByteArray &more)
    {
        // url() with an empty path gives the server's base address, and each entry appends its own
        // path. SetUp has already called listen(), so the port is known. The whole file is
        // rewritten each time, with `more` (for example a [General] group) appended after
        // [Serveurs].
        const QByteArray url = m_web.url(QString()).toLatin1();
        ASSERT_TRUE(testsupport::writeFile(
            path(u"config.qel"_s),
            "[Serveurs]\r\nAdrMiseAJour=" + url + "/a/update.nfo\r\nAdrMiroir1=" + url +
                "/b/update.nfo\r\nAdrMiroir2=" + url + "/c/update.nfo\r\nAdrSkins=" + url +
                "/skins.zip\r\nAdrCompteur=" + url + "/fclick/fclick.php?fid=7\r\n" + more));
    }
    // Writes Skins/<name>/skin.ini, whose Name equals the folder name and whose StyleSheet is
    // style.qss, then writes that sheet beside it.
    void addSkin(const QString &name, const QByteArray &sheet)
    {
        ASSERT_TRUE(
            testsupport::writeFile(path(u"Skins/"_s + name + u"/skin.ini"_s),
                                   "[Skin]\r\nName=" + name.toLatin1() + "\r\nStyleSheet=style.qss\r\n"));
        ASSERT_TRUE(testsupport::writeFile(path(u"Skins/"_s + name + u"/style.qss"_s), sheet));
    }
    // Replacing m_window destroys any window an earlier open() created. No splash and no
    // maximising keep construction synchronous and small.
    Tform_main &open()
    {
        Tform_main::Options options;
        options.dataFolder = m_dir.path();
        options.showSplash = false;
        options.maximise = false;
        m_window = std::make_unique<Tform_main>(options);
        return *m_window;
    }
    // Returns -1 when config.qel holds no [General] skin key.
    int storedSkin() const { return IniFile(path(u"config.qel"_s)).readInteger(u"General"_s, u"skin"_s, -1); }

    QTemporaryDir m_dir;
    FakeWebServer m_web;
    QStringList m_messages;
    std::unique_ptr<Tform_main> m_window;
};

TEST_F(SkinsWindowTest, BuiltInSkinIsAppliedOnFirstRun)
{
    Tform_main &w = open();
    // With no stored choice the built-in MacPC, at menu index 1, is applied. Its sheet styles
    // QMenuBar.
    EXPECT_EQ(w.CurrentSkin(), 1);
    EXPECT_TRUE(qApp->styleSheet().contains(u"QMenuBar"_s));
}

TEST_F(SkinsWindowTest, ChoosingTheCheckedSkinWritesNothing)
{
    writeConfig("[General]\r\nskin=1\r\n");
    Tform_main &w = open();
    const QByteArray before = testsupport::readFile(path(u"config.qel"_s));
    // Dated a minute back: a write now would change the date.
    {
        QFile file(path(u"config.qel"_s));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }
    const QDateTime modified = QFileInfo(path(u"config.qel"_s)).lastModified();
    // Clicking the skin already in use must leave config.qel byte for byte the same, with its
    // back-dated modification time unchanged.
    w.Skins1Click(1);
    EXPECT_EQ(testsupport::readFile(path(u"config.qel"_s)), before);
    EXPECT_EQ(QFileInfo(path(u"config.qel"_s)).lastModified(), modified);
    EXPECT_EQ(w.CurrentSkin(), 1);
}

TEST_F(SkinsWindowTest, EachItemRestylesTheWholeApplicationAndIsStored)
{
    addSkin(u"Bleu"_s, kBleuSheet);
    Tform_main &w = open();
    // Menu order is "Sans" at 0, "MacPC" at 1, then the folders under Skins, then "Nuit" last, so
    // index 2 here is Bleu.
    ASSERT_EQ(w.SkinCaptions(), (QStringList{u"Sans"_s, u"MacPC"_s, u"Bleu"_s, u"Nuit"_s}));
    w.Skins1Click(2);
    EXPECT_TRUE(qApp->styleSheet().contains(u"#102030"_s));
    EXPECT_EQ(storedSkin(), 2);
    EXPECT_TRUE(testui::child<QMenu>(&w, "Skins1")->actions().at(2)->isChecked());
    // Index 0 applies no sheet at all, and the choice is still stored and checked in the menu.
    w.Skins1Click(0);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_EQ(storedSkin(), 0);
    EXPECT_TRUE(testui::child<QMenu>(&w, "Skins1")->actions().at(0)->isChecked());
    w.Skins1Click(1);
    EXPECT_TRUE(qApp->styleSheet().contains(u"QMenuBar"_s));
    EXPECT_EQ(storedSkin(), 1);
}

TEST_F(SkinsWindowTest, StoredSkinIsAppliedAtStartUp)
{
    addSkin(u"Bleu"_s, kBleuSheet);
    writeConfig("[General]\r\nskin=2\r\n");
    Tform_main &w = open();
    EXPECT_EQ(w.CurrentSkin(), 2);
    EXPECT_TRUE(qApp->styleSheet().contains(u"#102030"_s));
}

TEST_F(SkinsWindowTest, FolderWithoutSkinIniGivesThePlatformLookAndIsStored)
{
    // An empty folder still gets menu index 2. Choosing it clears the sheet and stores 2.
    ASSERT_TRUE(QDir().mkpath(path(u"Skins/Vide"_s)));
    Tform_main &w = open();
    w.Skins1Click(2);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_EQ(storedSkin(), 2);
}

TEST_F(SkinsWindowTest, CancellingTheDownloadAtFortyPercentShowsTheFailure)
{
    // 200 KiB of 'z' is not a zip, but the test cancels before extraction. Fifty 4096-byte slices
    // with 20 ms pauses keep the download running past 40%.
    QByteArray bytes(200 * 1024, 'z');
    FakeWebServer::Route slow;
    slow.contentType = "application/zip";
    slow.body = bytes;
    slow.sliceBytes = 4096;
    slow.slicePauseMs = 20;
    m_web.route("/skins.zip", slow);
    Tform_main &w = open();
    w.action(u"lchargerlesskins1"_s)->trigger();
    auto *dialog = testui::child<QProgressDialog>(&w, "bsSkinProgressDialog1");
    EXPECT_EQ(dialog->windowTitle(), u"Téléchargement des skins"_s);
    EXPECT_EQ(dialog->labelText(), u"Etat du téléchargement :"_s);
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->value() >= 40, 10000);
    EXPECT_TRUE(QFileInfo::exists(path(u"Skins/skins.zip"_s)));
    // Cancelling through the dialog gives exactly one failure message and removes the partial
    // archive. The dialog is then deleted, so findChild eventually returns null.
    dialog->cancel();
    QTRY_COMPARE_WITH_TIMEOUT(m_messages.size(), 1, 10000);
    EXPECT_EQ(m_messages.at(0), u"Problème lors du téléchargement.\nVeuillez re-éssayer plus tard."_s);
    EXPECT_FALSE(QFileInfo::exists(path(u"Skins/skins.zip"_s)));
    QTRY_VERIFY_WITH_TIMEOUT(w.findChild<QProgressDialog *>(u"bsSkinProgressDialog1"_s) == nullptr, 5000);
}

TEST_F(SkinsWindowTest, DownloadedSkinsAreExtractedAndAnnounced)
{
    FakeWebServer::Route pack;
    pack.contentType = "application/zip";
    pack.body =
        zipfixture::zipBytes({{"Bleu/skin.ini", "[Skin]\r\nName=Bleu\r\n"}, {"Bleu/style.qss", kBleuSheet}});
    m_web.route("/skins.zip", pack);
    Tform_main &w = open();
    w.DownloadSkins();
    QTRY_COMPARE_WITH_TIMEOUT(m_messages.size(), 1, 10000);
    EXPECT_EQ(m_messages.at(0), SkinsDownload::successText());
    EXPECT_EQ(testsupport::readFile(path(u"Skins/Bleu/style.qss"_s)), kBleuSheet);
    EXPECT_FALSE(QFileInfo::exists(path(u"Skins/skins.zip"_s)));
    // The new skin appears in the menu at the next start (the built-in ones only until then).
    EXPECT_EQ(w.SkinCaptions(), (QStringList{u"Sans"_s, u"MacPC"_s, u"Nuit"_s}));
}

// The first update address answers with HTML, so the check moves on to the first mirror. That
// mirror's reply gives version 9.0, the info message (\xe9 must come back as é) and the default
// room.
TEST_F(SkinsWindowTest, UpdateCheckSettlesDefaultRoomAndMessageAndOffersANewerVersion)
{
    FakeWebServer::Route html;
    html.contentType = "text/html";
    html.body = "<html>Erreur</html>";
    m_web.route("/a/update.nfo", html);
    FakeWebServer::Route info;
    info.body = "#Orbelia\r\nVersion=9.0\r\nLien=/telechargement/\r\nINFOSORBE:Nouveaut\xe9s;\r\nSALON:Paris";
    m_web.route("/b/update.nfo", info);
    Tform_main &w = open();
    ASSERT_NE(w.UpdateCheck(), nullptr);
    QSignalSpy finished(w.UpdateCheck(), &CheckForUpdate::finished);
    // isFinished is checked first because the check may complete before the spy exists, and wait()
    // would then time out.
    ASSERT_TRUE(w.UpdateCheck()->isFinished() || finished.wait(10000));
    EXPECT_EQ(w.UpdateCheck()->informationAddress(), m_web.url(u"/b/update.nfo"_s));
    EXPECT_EQ(w.Dispatcher().defaultRoom(), u"Paris"_s);
    EXPECT_EQ(w.Dispatcher().infoMessage(), u"Nouveautés"_s);
    // The offer is a question; "Non" opens nothing and counts nothing.
    QTRY_COMPARE_WITH_TIMEOUT(m_messages.size(), 1, 5000);
    EXPECT_TRUE(m_messages.at(0).contains(u"9.0"_s));
    // The declined offer must neither request the counter address nor reach the server's counter
    // route.
    EXPECT_EQ(w.UpdateCheck()->counterRequests(), 0);
    EXPECT_EQ(m_web.hits("/fclick/fclick.php?fid=7"), 0);
}

} // namespace
