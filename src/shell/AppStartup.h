#pragma once

#include "CommandLine.h"

#include <QStringList>

#include <memory>

class Tform_main;

// How the program starts, in one place: main() runs it, and so do the tests that use the program as
// its users start it (same options, same maximised window).
class AppStartup
{
public:
    // Before the application object exists. The web engine refuses to run as root with its sandbox:
    // as root the sandbox is turned off, and stderr says so.
    static void prepareProcess();
    // Once the application object exists: its name, version and icon.
    static void configureApplication();
    // The main window the command line asks for, shown: the data folder, the demo's identity, the
    // automatic connection.
    static std::unique_ptr<Tform_main> openMainWindow(const CommandLine &line, const QStringList &arguments);
};
