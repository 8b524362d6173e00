/*
 * Puts the application into French: sets French (France) as the default locale, then installs the
 * first of Qt's French catalogues that loads.
 */
#include "FrenchLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

bool FrenchLanguage::install(QCoreApplication *application)
{
    // Statics make a second call return the first call's result; a null application before the
    // first real call returns false without marking it done.
    static bool installed = false;
    static bool found = false;
    if (installed || !application)
        return found;
    installed = true;
    const QLocale french(QLocale::French, QLocale::France);
    QLocale::setDefault(french);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // qt_fr gathers the catalogues of Qt's modules; qtbase_fr alone serves when it is missing.
    for (const QString &name : {u"qt_fr"_s, u"qtbase_fr"_s}) {
        // Parented to the application, so the installed translator lives as long as it; one that
        // failed to load is deleted at once.
        auto *translator = new QTranslator(application);
        if (translator->load(name, folder)) {
            QCoreApplication::installTranslator(translator);
            found = true;
            break;
        }
        delete translator;
    }
    return found;
}
