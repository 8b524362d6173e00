/*
 * Checks TScruteDossier, a folder walker that reports each matching file through OnFichier and
 * each subfolder through OnDossier. Each Execute call is bracketed by one OnExecute and one
 * OnFinExecute. The fixture builds a fixed tree in a temporary folder, and run() connects
 * collectors to the four signals, calls Execute, and returns what was seen with paths relative to
 * the root. The tests cover pattern lists, recursion and its depth limit, a trailing slash on the
 * folder, Stop from inside a handler and a missing folder.
 */
#include "ScruteDossier.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct Walk {
    QStringList files;
    QStringList folders;
    int started = 0;
    int finished = 0;
};

class ScruteDossierTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // "sub.ini" is a folder whose name matches "*.ini", and the Skins tree goes four levels
        // deep for the depth tests.
        for (const char *path : {"a.ini", "b.txt", "c.dat", "sub.ini/inside.ini", "sub.ini/x.txt",
                                 "Skins/Blue/skin.ini", "Skins/Blue/images/pic.ini",
                                 "Skins/Blue/images/deep/deeper.ini"})
            ASSERT_TRUE(testsupport::writeFile(m_dir.filePath(QString::fromUtf8(path)), "x"));
    }

    Walk run(TScruteDossier &scan)
    {
        Walk w;
        QObject ctx; // ends the connections with this walk
        QObject::connect(&scan, &TScruteDossier::OnFichier, &ctx, [&](const QString &p) { w.files << rel(p); });
        QObject::connect(&scan, &TScruteDossier::OnDossier, &ctx, [&](const QString &p) { w.folders << rel(p); });
        QObject::connect(&scan, &TScruteDossier::OnExecute, &ctx, [&] { ++w.started; });
        QObject::connect(&scan, &TScruteDossier::OnFinExecute, &ctx, [&] { ++w.finished; });
        scan.Execute();
        return w;
    }

    // Drops the root path and the separator after it, so "<root>/a.ini" becomes "a.ini".
    QString rel(const QString &path) const { return path.mid(m_dir.path().size() + 1); }

    QTemporaryDir m_dir;
};

QStringList sorted(QStringList l)
{
    std::sort(l.begin(), l.end());
    return l;
}

} // namespace

TEST_F(ScruteDossierTest, TwoPatternsReportAllIniFilesFirstThenTxt)
{
    TScruteDossier scan;
    scan.setDossier(m_dir.path());
    scan.setFiltre(u"*.ini;*.txt"_s);
    scan.setSousDossier(false);
    const Walk w = run(scan);
    EXPECT_EQ(w.started, 1);
    EXPECT_EQ(w.finished, 1);
    // The folder "sub.ini" matches the pattern but is not a file.
    EXPECT_EQ(w.files, (QStringList{u"a.ini"_s, u"b.txt"_s}));
    EXPECT_EQ(sorted(w.folders), (QStringList{u"Skins"_s, u"sub.ini"_s}));
}

TEST_F(ScruteDossierTest, TrailingSlashGivesTheSamePaths)
{
    TScruteDossier a;
    a.setDossier(m_dir.path());
    TScruteDossier b;
    b.setDossier(m_dir.path() + u"/"_s);
    const Walk wa = run(a);
    const Walk wb = run(b);
    EXPECT_EQ(sorted(wa.files), sorted(wb.files));
    EXPECT_EQ(sorted(wa.folders), sorted(wb.folders));
    // The default settings walk into subfolders down to the deepest file.
    EXPECT_TRUE(wa.files.contains(u"Skins/Blue/images/deep/deeper.ini"_s));
}

TEST_F(ScruteDossierTest, DepthLimitReportsFoldersOneLevelBelow)
{
    TScruteDossier scan;
    scan.setDossier(m_dir.path() + u"/Skins"_s);
    scan.setFiltre(u"*.ini"_s);
    // At depth 0 the walk stays in Skins, which has no files of its own, only the folder Blue. At
    // depth 1 it enters Blue and finds skin.ini and the folder images, but not what images holds.
    scan.setMaxPenetration(0);
    Walk w = run(scan);
    EXPECT_TRUE(w.files.isEmpty());
    EXPECT_EQ(w.folders, QStringList{u"Skins/Blue"_s});

    scan.setMaxPenetration(1);
    w = run(scan);
    EXPECT_EQ(w.files, QStringList{u"Skins/Blue/skin.ini"_s});
    EXPECT_EQ(sorted(w.folders), (QStringList{u"Skins/Blue"_s, u"Skins/Blue/images"_s}));
}

TEST_F(ScruteDossierTest, StarDotStarNamesFilesWithoutDotAndStopEndsTheWalk)
{
    ASSERT_TRUE(testsupport::writeFile(m_dir.filePath(u"README"_s), "x"));
    TScruteDossier scan;
    scan.setDossier(m_dir.path());
    scan.setSousDossier(false);
    Walk w = run(scan);
    EXPECT_TRUE(w.files.contains(u"README"_s));

    QStringList seen;
    // The collectors from run() were disconnected when its context object was destroyed, so only
    // this handler sees files here; calling Stop in it ends the walk after the first file.
    QObject::connect(&scan, &TScruteDossier::OnFichier, [&](const QString &p) {
        seen << p;
        scan.Stop();
    });
    scan.Execute();
    EXPECT_EQ(seen.size(), 1);
}

TEST_F(ScruteDossierTest, MissingFolderReportsNothing)
{
    TScruteDossier scan;
    scan.setDossier(m_dir.filePath(u"nope"_s));
    const Walk w = run(scan);
    EXPECT_TRUE(w.files.isEmpty());
    EXPECT_TRUE(w.folders.isEmpty());
    // A folder that does not exist still ends the walk with one OnFinExecute.
    EXPECT_EQ(w.finished, 1);
}
