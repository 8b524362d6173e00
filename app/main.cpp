#include "CommandLine.h"
#include "DataFolder.h"
#include "TabIcons.h"
#include "Tform_main.h"

#include <QApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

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

    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Orbelia"_s);
    QApplication::setApplicationVersion(QStringLiteral(ORBELIA_VERSION));
    QApplication::setWindowIcon(TabIcons::applicationIcon());

    Tform_main::Options options;
    options.dataFolder = DataFolder::initialise(arguments);
    options.connectAlias = line.connectAlias;
    Tform_main window(options);
    window.show();
    return QApplication::exec();
}
