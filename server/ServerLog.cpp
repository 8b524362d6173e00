/*
 * Writes filtered, one-line log events to stderr, with a level threshold shared by the whole
 * process.
 */
#include "ServerLog.h"

#include <QDateTime>

#include <cstdio>

namespace {
int g_level = ServerLog::Info;
}

void ServerLog::setLevel(int level)
{
    g_level = level;
}

int ServerLog::level()
{
    return g_level;
}

void ServerLog::write(Level level, const QString &area, const QString &text)
{
    // Lower numbers are more severe, so at Warning only Error and Warning lines pass.
    if (level > g_level)
        return;
    static const char *const names[] = {"error", "warning", "info", "debug"};
    QString clean = text;
    // Remote texts end up here: keep every event on one line.
    for (QChar &ch : clean) {
        if (ch.unicode() < 0x20)
            ch = u' ';
    }
    // A line looks like "12:03:45.678 info control: text", with the time in UTC.
    const QByteArray line =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("hh:mm:ss.zzz")).toUtf8() + ' ' +
        names[level] + ' ' + area.toUtf8() + ": " + clean.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
}
