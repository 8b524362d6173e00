// Indexes the logs of a data folder step by step and prints, after each committed step, how many
// lines the index holds; the kill test stops it with SIGKILL in the middle of its work.
//
// orbelia-index-kill-helper <data folder> <lines per step>

#include <IndexStore.h>
#include <LogFiles.h>

#include <QCoreApplication>
#include <QLocale>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString data = QString::fromLocal8Bit(argv[1]);
    const int step = QByteArray(argv[2]).toInt();
    IndexStore store(data, QLocale(QLocale::French, QLocale::France));
    if (store.open() == IndexStore::Opened::Failed)
        return 3;
    qint64 lines = store.lineCount();
    for (const TLogFile &log : LogFiles::list(data)) {
        for (;;) {
            const IndexStore::TStep result = store.indexNext(log, step);
            if (!result.ok)
                return 4;
            lines += result.lines;
            std::printf("%lld\n", static_cast<long long>(lines));
            std::fflush(stdout);
            if (result.atEnd)
                break;
        }
    }
    std::printf("end\n");
    return 0;
}
