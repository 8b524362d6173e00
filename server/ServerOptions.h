#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <optional>

// Everything the command line can set. Defaults serve the local demo.
struct ServerOptions {
    QString host = QStringLiteral("127.0.0.1"); // name written into the pages
    QHostAddress listen = QHostAddress(QHostAddress::LocalHost);
    quint16 httpPort = 18080;
    quint16 chatPort = 6666;
    quint16 makerPort = 18081;
    QString accountsFile;
    QString stateDir;
    int bots = 12;
    quint32 seed = 1;
    int logLevel = 2; // 0 errors, 1 warnings, 2 info, 3 debug
    bool down = false;
    int roomCapacity = 50;
    int pingIntervalMs = 60000;
    int noRoomDelayMs = 10000;
    int historySize = 10;
    int tempIdLifetimeMs = 60000;
    int lineRateBurst = 40;     // lines a client may send at once
    int lineRatePerSecond = 10; // lines refilled every second
    int botTickMs = 1500;
    bool controlStdin = false; // operator commands on standard input; its end stops the server
    // -h/--help and --version: print the text and quit without starting.
    bool showHelp = false;
    bool showVersion = false;

    // Parses the arguments (without the program name). On error, returns nullopt and fills error.
    static std::optional<ServerOptions> parse(const QStringList &args, QString *error);
    // The short reminder printed after a wrong argument.
    static QString usage();
    // The French help of every option, ending with a line feed.
    static QString help();
    static QString versionText(const QString &version);
};
