#pragma once

class QCoreApplication;

// The interface is French whatever the system's language: Qt's own dialogs (files, printing, the
// small input dialogs, colours and fonts) take Qt's French translations, and dates and numbers the
// program writes follow the French conventions.
class FrenchLanguage
{
public:
    // Once per application (a second call does nothing). False when Qt's French translations are
    // not installed (the dialogs then stay in Qt's English).
    static bool install(QCoreApplication *application);
};
