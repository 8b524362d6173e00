#include "HistoryFixture.h"
#include "TestPaths.h"

#include <IndexStore.h>
#include <LogFiles.h>

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kStep = 200;

// The indexing runs in a process of its own, killed without warning in the middle of its work (most
// of its time is spent inside a step's transaction); the next start goes on from the last step
// committed, and every line ends up in the index exactly once.
TEST(IndexKill, AKilledIndexingGoesOnWhereItStopped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.path() + u'/';
    const qint64 total = historytest::writeManyLogs(data, 6, 4, 5000);

    QProcess helper;
    helper.setProgram(testpaths::built(QStringLiteral("tests/history/orbelia-index-kill-helper")));
    helper.setArguments({data, QString::number(kStep)});
    helper.start();
    ASSERT_TRUE(helper.waitForStarted(10000));
    qint64 reported = 0;
    QByteArray pending;
    while (reported < 3 * kStep) {
        ASSERT_TRUE(helper.waitForReadyRead(30000)) << "the helper stopped before being killed";
        pending += helper.readAllStandardOutput();
        const qsizetype end = pending.lastIndexOf('\n');
        if (end < 0)
            continue;
        const QList<QByteArray> lines = pending.left(end).split('\n');
        ASSERT_NE(lines.last(), "end") << "the helper finished before being killed";
        reported = lines.last().toLongLong();
        pending = pending.mid(end + 1);
    }
    helper.kill();
    ASSERT_TRUE(helper.waitForFinished(10000));
    EXPECT_EQ(helper.exitStatus(), QProcess::CrashExit);

    IndexStore store(data, QLocale(QLocale::French, QLocale::France));
    ASSERT_EQ(store.open(), IndexStore::Opened::Existing);
    const qint64 kept = store.lineCount();
    // At most the step it was killed in is lost, and nothing of it half kept.
    EXPECT_GE(kept, reported);
    EXPECT_LT(kept, total);
    EXPECT_EQ(kept % kStep, 0);

    qint64 added = 0;
    for (const TLogFile &log : LogFiles::list(data)) {
        for (;;) {
            const IndexStore::TStep result = store.indexNext(log, 1000);
            ASSERT_TRUE(result.ok) << store.lastError().toStdString();
            added += result.lines;
            if (result.atEnd)
                break;
        }
    }
    EXPECT_EQ(added, total - kept);
    EXPECT_EQ(store.lineCount(), total);
    store.close();
    EXPECT_EQ(historytest::duplicateLines(IndexStore::databasePath(data)), 0);
}

} // namespace
