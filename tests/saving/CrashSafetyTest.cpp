#include "SaveLoop.h"

#include "ConfigStore.h"
#include "DataFolder.h"
#include "IdentityStore.h"
#include "IniFile.h"
#include "SafeFileName.h"
#include "StatisticsStore.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <iostream>
#include <random>

#include <signal.h>

using namespace Qt::StringLiterals;

namespace {

// The data folder of the save loop, checked after every kill.
class SavedFolder
{
public:
    explicit SavedFolder(QString folder)
        : m_folder(std::move(folder))
    {
    }

    QString path(const QString &name) const { return DataFolder::resolve(m_folder, name); }

    // A file is one whole save: saving its own generation again over a copy of it changes no byte.
    template <typename Save>
    ::testing::AssertionResult wholeSave(const QString &name, const QString &section, const QString &key,
                                         const QString &prefix, Save save) const
    {
        const QByteArray bytes = testsupport::readFile(path(name));
        if (bytes.isEmpty())
            return ::testing::AssertionFailure() << name.toStdString() << " is empty or missing";
        const QString value = IniFile(path(name)).readString(section, key, QString());
        bool ok = false;
        const qint64 generation = value.mid(prefix.size()).toLongLong(&ok);
        if (!value.startsWith(prefix) || !ok)
            return ::testing::AssertionFailure()
                   << name.toStdString() << " does not parse: " << key.toStdString() << "="
                   << value.toStdString();
        QTemporaryDir copy;
        if (!testsupport::writeFile(copy.filePath(name), bytes))
            return ::testing::AssertionFailure() << "cannot copy " << name.toStdString();
        save(copy.path(), generation);
        const QByteArray again = testsupport::readFile(copy.filePath(name));
        if (again != bytes)
            return ::testing::AssertionFailure() << name.toStdString() << " mixes saves: generation "
                                                 << generation << " saved again changes it\n"
                                                 << bytes.toStdString();
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult configIsWhole() const
    {
        return wholeSave(u"config.qel"_s, u"General"_s, u"Police"_s, u"Police "_s,
                         [](const QString &folder, qint64 generation) {
                             ConfigStore(folder).SaveConfig(SaveLoop::preferences(generation));
                         });
    }

    ::testing::AssertionResult identityIsWhole() const
    {
        return wholeSave(u"ID.qel"_s, SaveLoop::kAlias, u"pseudo"_s, u"pseudo"_s,
                         [](const QString &folder, qint64 generation) {
                             IdentityStore(folder, PasswordCipher())
                                 .save(SaveLoop::identity(generation), true, SaveLoop::password(generation));
                         });
    }

    // The day's counters all went up together.
    ::testing::AssertionResult statsAreWhole() const
    {
        const QStringList values = IniFile(path(u"Stats.qel"_s)).readSectionValues(SaveLoop::kDay);
        if (values.size() != StatisticsStore::CounterCount)
            return ::testing::AssertionFailure() << "Stats.qel holds " << values.size() << " counters";
        QSet<QString> numbers;
        for (const QString &entry : values)
            numbers.insert(entry.section(u'=', 1));
        if (numbers.size() != 1)
            return ::testing::AssertionFailure()
                   << "Stats.qel mixes saves: " << values.join(u' ').toStdString();
        return ::testing::AssertionSuccess();
    }

    // The log is its lines in order; a line cut short by a kill stands alone, and only the last line
    // may be missing. nextLine becomes the number of the first line not yet written whole.
    ::testing::AssertionResult logIsWhole(qint64 &nextLine) const
    {
        const QString logPath =
            SafeFileName::pathInFolder(path(u"logs"_s), SaveLoop::kCorrespondent, u".log"_s);
        const QByteArray bytes = testsupport::readFile(logPath);
        QList<QByteArray> lines = bytes.split('\n');
        const QByteArray tail = lines.takeLast(); // after the last line end: a cut line, or nothing
        qint64 expected = 0;
        int cut = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QByteArray line = lines.at(i);
            if (!line.endsWith('\r'))
                return ::testing::AssertionFailure() << "line " << i << " does not end with CR LF";
            line.chop(1);
            const QByteArray whole = SaveLoop::logLine(expected).toLatin1();
            if (line == whole) {
                ++expected;
            } else if (line.size() < whole.size() && whole.startsWith(line)) {
                ++cut; // the line a kill interrupted, written again whole by the next run
            } else {
                return ::testing::AssertionFailure()
                       << "line " << i << " is neither line " << expected
                       << " nor the start of it: " << line.left(60).toStdString() << "... (" << line.size()
                       << " bytes)";
            }
        }
        if (!SaveLoop::logLine(expected).toLatin1().startsWith(tail))
            return ::testing::AssertionFailure() << "the last line is not the start of line " << expected;
        nextLine = expected;
        return ::testing::AssertionSuccess() << cut << " cut lines";
    }

    // Nothing but the saved files. A kill between the atomic write's link of its temporary copy and
    // the rename over the file leaves that copy ("Stats.qel.yeHQXB", the new content, the file itself
    // intact): such copies are counted apart, not taken for stray files.
    QStringList strayFiles(int *temporaryCopies = nullptr) const
    {
        static const QRegularExpression copy(u"^(config|ID|Stats)\\.qel\\.[A-Za-z0-9]{6}$"_s);
        QStringList stray;
        const QDir dir(m_folder);
        for (const QString &name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (copy.match(name).hasMatch()) {
                if (temporaryCopies)
                    ++*temporaryCopies;
            } else if (name != u"config.qel"_s && name != u"ID.qel"_s && name != u"Stats.qel"_s &&
                       name != u"logs"_s) {
                stray.append(name);
            }
        }
        for (const QString &name :
             QDir(path(u"logs"_s)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (name != SaveLoop::kCorrespondent + u".log"_s)
                stray.append(u"logs/"_s + name);
        }
        return stray;
    }

private:
    QString m_folder;
};

// Runs the save loop until it announces the chosen save for the chosen time, then kills it in the
// middle of that save. Returns the last generation it announced (-1 when it never got there).
qint64 killDuringSave(const QString &folder, qint64 generation, qint64 logLine, const QByteArray &save,
                      int occurrence, int delayMicroseconds, QByteArray &announced)
{
    QProcess loop;
    loop.setProgram(QStringLiteral(ORBELIA_SAVE_LOOP));
    loop.setArguments({folder, QString::number(generation), QString::number(logLine)});
    loop.start();
    if (!loop.waitForStarted(10000))
        return -1;
    qint64 last = generation - 1;
    int seen = 0;
    QElapsedTimer clock;
    clock.start();
    QByteArray pending;
    while (seen < occurrence && clock.elapsed() < 20000 && loop.state() == QProcess::Running) {
        if (!loop.canReadLine())
            loop.waitForReadyRead(200);
        pending += loop.readAllStandardOutput();
        qsizetype end;
        while (seen < occurrence && (end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            announced += line + ' ';
            const QList<QByteArray> parts = line.split(' ');
            if (parts.value(0) != "log")
                last = parts.value(1).toLongLong();
            if (parts.value(0) == save)
                ++seen;
        }
    }
    if (seen < occurrence) {
        loop.kill();
        loop.waitForFinished(5000);
        return -1;
    }
    QThread::usleep(static_cast<unsigned long>(delayMicroseconds));
    ::kill(static_cast<pid_t>(loop.processId()), SIGKILL);
    loop.waitForFinished(5000);
    return last;
}

} // namespace

TEST(SavingUnderKill, EveryFileIsAWholeSaveAndTheLogLosesAtMostItsLastLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const SavedFolder folder(dir.path());
    // A fixed seed: a failure comes back the same way.
    std::mt19937 random(20);
    const QByteArray saves[] = {"config", "identity", "stats", "log"};
    qint64 generation = 1;
    qint64 nextLogLine = 0;
    int cutLines = 0;
    QElapsedTimer clock;
    clock.start();
    int rounds = 0;
    QByteArray everAnnounced;
    // Forty kills, four of each save at each point of its progress, within well under a minute.
    for (; rounds < 40 && clock.elapsed() < 40000; ++rounds) {
        const QByteArray &save = saves[rounds % 4];
        QByteArray announced;
        const qint64 last = killDuringSave(dir.path(), generation, nextLogLine, save, 1 + int(random() % 2),
                                           int(random() % 4000), announced);
        ASSERT_GE(last, 0) << "the save loop did not reach " << save.toStdString() << ": "
                           << announced.toStdString();
        SCOPED_TRACE("round " + std::to_string(rounds) + ", killed during " + save.toStdString() + " after " +
                     announced.toStdString());
        // A file may only be missing while its first save never ended (the next save started).
        everAnnounced += announced;
        for (const auto &[name, next] : {std::pair{u"config.qel"_s, "identity"},
                                         std::pair{u"ID.qel"_s, "stats"}, std::pair{u"Stats.qel"_s, "log"}}) {
            if (!QFile::exists(folder.path(name))) {
                ASSERT_FALSE(everAnnounced.contains(next)) << name.toStdString() << " is missing";
            }
        }
        if (QFile::exists(folder.path(u"config.qel"_s))) {
            ASSERT_TRUE(folder.configIsWhole());
        }
        if (QFile::exists(folder.path(u"ID.qel"_s))) {
            ASSERT_TRUE(folder.identityIsWhole());
        }
        if (QFile::exists(folder.path(u"Stats.qel"_s))) {
            ASSERT_TRUE(folder.statsAreWhole());
        }
        const ::testing::AssertionResult log = folder.logIsWhole(nextLogLine);
        ASSERT_TRUE(log);
        cutLines = QString::fromStdString(log.message()).section(u' ', 0, 0).toInt();
        ASSERT_EQ(folder.strayFiles(), QStringList());
        generation = last + 1;
    }
    EXPECT_GE(rounds, 20) << "too few kills within the time";
    int copies = 0;
    folder.strayFiles(&copies);
    std::cout << rounds << " kills, " << nextLogLine << " log lines, " << cutLines << " cut by a kill, "
              << copies << " temporary copies left" << std::endl;
}
