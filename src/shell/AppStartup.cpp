/*
 * Runs the program's start in three steps, in order: prepareProcess before the application object
 * exists, configureApplication after it, then openMainWindow. openMainWindow installs French,
 * settles the data folder from the arguments, optionally saves a demo identity there, and builds
 * the main window from these options. It shows the window and hands its ownership to the caller.
 */
#include "AppStartup.h"

#include "DataFolder.h"
#include "FrenchLanguage.h"
#include "IdentityStore.h"
#include "PasswordCipher.h"
#include "TabIcons.h"
#include "Tform_main.h"

#include <QApplication>

#include <cstdio>

#include <unistd.h>

using namespace Qt::StringLiterals;

void AppStartup::prepareProcess()
{
    // If the variable already says "1", nothing changes and nothing is printed. A non-root run
    // keeps the sandbox.
    if (::geteuid() == 0 && qEnvironmentVariable("QTWEBENGINE_DISABLE_SANDBOX") != u"1"_s) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        std::fprintf(stderr,
                     "orbelia : lancé en tant que root, le bac à sable du moteur web est désactivé.\n");
    }
}

void AppStartup::configureApplication()
{
    QApplication::setApplicationName(u"Orbelia"_s);
    QApplication::setApplicationVersion(QStringLiteral(ORBELIA_VERSION));
    // Ties the windows to the installed desktop entry and its icon (the Wayland app id).
    QApplication::setDesktopFileName(QStringLiteral(ORBELIA_APP_ID));
    QApplication::setWindowIcon(TabIcons::applicationIcon());
}

std::unique_ptr<Tform_main> AppStartup::openMainWindow(const CommandLine &line, const QStringList &arguments)
{
    // Qt's dialogs and the dates in French, whatever the system's language.
    FrenchLanguage::install(QCoreApplication::instance());
    Tform_main::Options options;
    // The folder returned here is both the window's data folder and the place where the demo
    // identity is saved below.
    options.dataFolder = DataFolder::initialise(arguments);
    options.connectAlias = line.connectAlias;
    if (!line.demoIdentity.isEmpty()) {
        // The demo's identity on the local service, saved through the program's own store.
        QString folder = options.dataFolder;
        // The store is always given the folder ending in '/', whatever form initialise returned.
        if (!folder.endsWith(u'/'))
            folder += u'/';
        IdentityStore store(folder, PasswordCipher(PasswordCipher::keyFromSettings(folder)));
        TSavedIdentity identity;
        // The account name and the nickname both take the first 32 characters of the given text.
        // For example, a 40-character name keeps its first 32.
        identity.Alias = line.demoIdentity.left(32);
        identity.Pseudo = line.demoIdentity.left(32);
        identity.Sexe = u"Homme"_s;
        const QString password = qEnvironmentVariable("ORBELIA_DEMO_PASSWORD");
        // The flag is true only when the environment variable holds a password. A failed save is
        // reported on stderr, but the window still opens.
        if (!store.save(identity, !password.isEmpty(), password))
            std::fprintf(stderr, "orbelia: impossible d'enregistrer l'identité %s\n",
                         qPrintable(identity.Alias));
        // An explicit --connect takes precedence over the demo identity.
        if (options.connectAlias.isEmpty())
            options.connectAlias = identity.Alias;
    }
    auto window = std::make_unique<Tform_main>(options);
    window->show();
    return window;
}
