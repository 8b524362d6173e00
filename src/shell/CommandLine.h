#pragma once

#include <QString>
#include <QStringList>

// The options of the orbelia command: orbelia [--data-dir DIR] [--connect ALIAS] [--demo-identity PSEUDO]
// [--help] [--version]
struct CommandLine {
    QString dataDir;      // empty: the usual choice of the data folder
    QString connectAlias; // empty: no automatic connection
    // Saves an identity named after the account (password from ORBELIA_DEMO_PASSWORD) and connects
    // with it: the demo's way in.
    QString demoIdentity;
    QString error;        // French text of the first bad argument; empty when all were understood
    // -h/--help and --version: print the text and quit before any window (they need no display).
    bool showHelp = false;
    bool showVersion = false;

    bool ok() const { return error.isEmpty(); }

    // arguments: as QCoreApplication::arguments(), the program's name first.
    static CommandLine parse(const QStringList &arguments);
    static QString usage();
    // The French help of every option, ending with a line feed.
    static QString help();
    // What --version prints: the program's version and the Qt it runs on.
    static QString versionText(const QString &version);
};
