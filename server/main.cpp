/*
 * Runs the server process. It parses the options, loads the accounts, starts the server, and wires
 * SIGINT, SIGTERM and (with controlStdin) the end of standard input to quitting the event loop. It
 * exits with 2 for a bad argument or accounts file, 1 when the server fails to start, 0 for help
 * or version, and otherwise with exec()'s result.
 */
#include "OrbeliaServer.h"
#include "ServerControl.h"
#include "ServerLog.h"
#include "ServerOptions.h"
#include "SignalWatcher.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"orbelia-server"_s);

    QString error;
    const std::optional<ServerOptions> options = ServerOptions::parse(app.arguments().mid(1), &error);
    if (!options) {
        QTextStream err(stderr);
        err << "orbelia-server: " << error << '\n' << ServerOptions::usage();
        return 2;
    }
    if (options->showHelp || options->showVersion) {
        QTextStream out(stdout);
        out << (options->showHelp ? ServerOptions::help()
                                  : ServerOptions::versionText(QStringLiteral(ORBELIA_VERSION)));
        return 0;
    }
    ServerLog::setLevel(options->logLevel);

    // The built-in accounts apply unless an accounts file is given. A given file replaces them
    // entirely, and if it fails to load the process stops.
    std::optional<AccountStore> accounts = AccountStore::builtIn();
    if (!options->accountsFile.isEmpty()) {
        accounts = AccountStore::fromFile(options->accountsFile, &error);
        if (!accounts) {
            ServerLog::error(u"accounts"_s, error);
            return 2;
        }
    }
    ServerLog::info(u"accounts"_s, u"%1 account(s)"_s.arg(accounts->size()));

    OrbeliaServer server(*options, std::move(*accounts));
    if (!server.start(&error)) {
        ServerLog::error(u"server"_s, error);
        return 1;
    }
    SignalWatcher watcher;
    watcher.install();
    QObject::connect(&watcher, &SignalWatcher::terminationRequested, &app, [](int signal) {
        ServerLog::info(u"server"_s, u"signal %1: stopping"_s.arg(signal));
        QCoreApplication::quit();
    });

    ServerControl control(*server.hub(), server.accounts());
    if (options->controlStdin) {
        QObject::connect(&control, &ServerControl::inputClosed, &app, [] {
            ServerLog::info(u"server"_s, u"end of the control input: stopping"_s);
            QCoreApplication::quit();
        });
        control.listen();
    }

    // The ports line goes to stdout and is flushed at once. A piped stdout is block-buffered, so
    // without the flush a process reading it would wait.
    const QByteArray line = server.portsLine().toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fflush(stdout);
    const int rc = app.exec();
    ServerLog::info(u"server"_s, u"stopped"_s);
    return rc;
}
