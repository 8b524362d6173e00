/*
 * Parses the command line before any Qt application exists: a bad option prints the error and
 * usage and exits with 2, help or version text exits with 0. Otherwise it prepares the process,
 * builds the QApplication, configures it, opens the main window and runs the event loop.
 */
#include "AppStartup.h"
#include "CommandLine.h"
#include "Tform_main.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // The command line is checked first, so that a wrong option is reported even without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine line = CommandLine::parse(arguments);
    if (!line.ok()) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(line.error), qPrintable(CommandLine::usage()));
        return 2;
    }
    if (line.showHelp || line.showVersion) {
        const QString text =
            line.showHelp ? CommandLine::help() : CommandLine::versionText(QStringLiteral(ORBELIA_VERSION));
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }

    AppStartup::prepareProcess();
    QApplication app(argc, argv);
    AppStartup::configureApplication();
    // The unique_ptr keeps the main window alive until exec() returns.
    const std::unique_ptr<Tform_main> window = AppStartup::openMainWindow(line, arguments);
    return QApplication::exec();
}
