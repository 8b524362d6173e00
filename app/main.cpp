#include "CommandLine.h"
#include "DataFolder.h"
#include "IdentityStore.h"
#include "PasswordCipher.h"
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
    if (line.showHelp || line.showVersion) {
        const QString text =
            line.showHelp ? CommandLine::help() : CommandLine::versionText(QStringLiteral(ORBELIA_VERSION));
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Orbelia"_s);
    QApplication::setApplicationVersion(QStringLiteral(ORBELIA_VERSION));
    // Ties the windows to the installed desktop entry and its icon (the Wayland app id).
    QApplication::setDesktopFileName(QStringLiteral(ORBELIA_APP_ID));
    QApplication::setWindowIcon(TabIcons::applicationIcon());

    Tform_main::Options options;
    options.dataFolder = DataFolder::initialise(arguments);
    options.connectAlias = line.connectAlias;
    if (!line.demoIdentity.isEmpty()) {
        // The demo's identity on the local service, saved through the program's own store.
        QString folder = options.dataFolder;
        if (!folder.endsWith(u'/'))
            folder += u'/';
        IdentityStore store(folder, PasswordCipher(PasswordCipher::keyFromSettings(folder)));
        TSavedIdentity identity;
        identity.Alias = line.demoIdentity.left(32);
        identity.Pseudo = line.demoIdentity.left(32);
        identity.Sexe = u"Homme"_s;
        const QString password = qEnvironmentVariable("ORBELIA_DEMO_PASSWORD");
        if (!store.save(identity, !password.isEmpty(), password))
            std::fprintf(stderr, "orbelia: impossible d'enregistrer l'identité %s\n", qPrintable(identity.Alias));
        if (options.connectAlias.isEmpty())
            options.connectAlias = identity.Alias;
    }
    Tform_main window(options);
    window.show();
    return QApplication::exec();
}
