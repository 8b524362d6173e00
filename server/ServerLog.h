#pragma once

#include <QString>

// One line per event on stderr: connections, logins, joins, errors. Never given a password.
class ServerLog
{
public:
    enum Level { Error = 0, Warning = 1, Info = 2, Debug = 3 };

    static void setLevel(int level);
    static int level();
    static void write(Level level, const QString &area, const QString &text);
    static void error(const QString &area, const QString &text) { write(Error, area, text); }
    static void warning(const QString &area, const QString &text) { write(Warning, area, text); }
    static void info(const QString &area, const QString &text) { write(Info, area, text); }
    static void debug(const QString &area, const QString &text) { write(Debug, area, text); }
};
