/*
 * Checks how DataFolder chooses its folder from the command line or ORBELIA_DATA_DIR, and how it
 * finds a file whatever the case of its name.
 */
#include "DataFolder.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(DataFolder, CommandLineOverridesEnvironment)
{
    QTemporaryDir a;
    QTemporaryDir b;
    qputenv("ORBELIA_DATA_DIR", b.path().toUtf8());
    // Both the --data-dir DIR and --data-dir=DIR forms beat the environment, and each result ends
    // with a slash.
    EXPECT_EQ(DataFolder::choose({u"orbelia"_s, u"--data-dir"_s, a.path()}), a.path() + u"/"_s);
    EXPECT_EQ(DataFolder::choose({u"orbelia"_s, u"--data-dir="_s + a.path()}), a.path() + u"/"_s);
    EXPECT_EQ(DataFolder::choose({u"orbelia"_s}), b.path() + u"/"_s);
    // Unset so that later tests in the same process find no folder in the environment.
    qunsetenv("ORBELIA_DATA_DIR");
}

TEST(DataFolder, ExistingFileInAnotherCaseIsUsed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::writeFile(dir.filePath(u"BANS.QEL"_s), ""));
    DataFolder::setPath(dir.path());
    EXPECT_EQ(DataFolder::file(u"BANS.qel"_s), dir.path() + u"/BANS.QEL"_s);
    EXPECT_EQ(DataFolder::file(u"NOTIFY.qel"_s), dir.path() + u"/NOTIFY.qel"_s);
}
