// Saves the data folder's files in a loop until it is killed, the way the program saves them:
// config.qel (the preferences), ID.qel (an identity), Stats.qel (a day of statistics) and a private
// conversation's log. Before each save it writes "<file> <generation>" on its standard output, so
// the test can kill it in the middle of the save it chooses.
//
// Usage: orbelia-save-loop FOLDER FIRST_GENERATION FIRST_LOG_LINE

#include "SaveLoop.h"

#include "ConfigStore.h"
#include "DataFolder.h"
#include "PrivateConversation.h"
#include "SafeFileName.h"
#include "StatisticsStore.h"

#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

void announce(const char *what, qint64 number)
{
    std::printf("%s %lld\n", what, static_cast<long long>(number));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    // Never outlive the test that started it.
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent || argc != 4)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    qint64 generation = QByteArray(argv[2]).toLongLong();
    qint64 logLine = QByteArray(argv[3]).toLongLong();

    ConfigStore config(folder);
    IdentityStore identities(folder, PasswordCipher());
    StatisticsStore stats(folder);
    stats.setDayName([] { return SaveLoop::kDay; });
    stats.LoadTodayStats();
    const QString logs = DataFolder::resolve(folder, QStringLiteral("logs"));
    QDir().mkpath(logs);
    const QString log = SafeFileName::pathInFolder(logs, SaveLoop::kCorrespondent, QStringLiteral(".log"));

    // A loop the test forgot to kill still ends.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30000) {
        announce("config", generation);
        if (!config.SaveConfig(SaveLoop::preferences(generation)))
            return 1;
        announce("identity", generation);
        if (!identities.save(SaveLoop::identity(generation), true, SaveLoop::password(generation)))
            return 1;
        announce("stats", generation);
        for (int i = 0; i < StatisticsStore::CounterCount; ++i)
            stats.Increment(StatisticsStore::Counter(i));
        if (!stats.SaveStats())
            return 1;
        announce("log", logLine);
        if (!PrivateConversation::AppendLogLine(log, SaveLoop::logLine(logLine)))
            return 1;
        ++logLine;
        ++generation;
    }
    return 0;
}
