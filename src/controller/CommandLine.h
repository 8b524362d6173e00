#pragma once

#include <QString>
#include <QStringList>

// The options of the orbelia command: orbelia [--data-dir DIR] [--connect ALIAS]
struct CommandLine {
    QString dataDir;      // empty: the usual choice of the data folder
    QString connectAlias; // empty: no automatic connection
    QString error;        // French text of the first bad argument; empty when all were understood

    bool ok() const { return error.isEmpty(); }

    // arguments: as QCoreApplication::arguments(), the program's name first.
    static CommandLine parse(const QStringList &arguments);
    static QString usage();
};
