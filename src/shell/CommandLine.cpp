/*
 * Turns the argument list into a CommandLine value and provides the usage, help and version texts.
 * parse walks the arguments from the second one on. It skips the toolkit's own options, sets the
 * help and version flags, and fills the three value options through take. The first problem stops
 * the walk and stays as a French message in error. A value option given twice keeps its last
 * value.
 */
#include "CommandLine.h"

using namespace Qt::StringLiterals;

CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine line;
    // Accepts "--opt=value" or "--opt value". A different argument returns false with no error, so
    // the caller tries the next option. For ["orbelia","--connect","bob"], i moves from 1 to 2 and
    // the value is "bob".
    auto take = [&](qsizetype &i, const QString &option, QString &into) -> bool {
        const QString arg = arguments[i];
        if (arg.startsWith(option + u'=')) {
            // For "--connect=bob", the option's 9 characters plus the '=' are skipped, so mid(10)
            // gives "bob".
            into = arg.mid(option.size() + 1);
        } else if (arg == option) {
            // An option given as the last argument has no value to take.
            if (i + 1 >= arguments.size()) {
                line.error = u"L'option %1 demande une valeur."_s.arg(option);
                return false;
            }
            into = arguments[++i];
        } else {
            return false;
        }
        // An empty value, as in "--connect=", is refused like a missing one.
        if (into.isEmpty()) {
            line.error = u"L'option %1 demande une valeur."_s.arg(option);
            return false;
        }
        return true;
    };
    // Options of the toolkit itself (given before QApplication has taken them out).
    static const QStringList qtWithValue = {u"-platform"_s,        u"-platformpluginpath"_s,
                                            u"-platformtheme"_s,   u"-plugin"_s,
                                            u"-qwindowgeometry"_s, u"-qwindowicon"_s,
                                            u"-qwindowtitle"_s,    u"-style"_s,
                                            u"-stylesheet"_s,      u"-session"_s,
                                            u"-display"_s,         u"-geometry"_s,
                                            u"-title"_s,           u"-name"_s};
    static const QStringList qtAlone = {u"-reverse"_s, u"-nograb"_s, u"-dograb"_s, u"-sync"_s,
                                        u"-widgetcount"_s};
    // The loop ends as soon as an error is set, so only the first bad argument is reported.
    for (qsizetype i = 1; i < arguments.size() && line.ok(); ++i) {
        const QString arg = arguments[i];
        if (qtAlone.contains(arg))
            continue;
        if (qtWithValue.contains(arg)) {
            // The following argument is skipped unread, even if it looks like an option: "-style
            // --help" does not show help. After a final "-style", i passes the end and the loop
            // stops.
            ++i;
            continue;
        }
        // Covers the "-style=fusion" form by matching the part before '='. Arguments starting with
        // "--" never match here.
        if (arg.startsWith(u'-') && !arg.startsWith(u"--"_s) && qtWithValue.contains(arg.section(u'=', 0, 0)))
            continue;
        if (arg == u"--help"_s || arg == u"-h"_s) {
            line.showHelp = true;
            continue;
        }
        if (arg == u"--version"_s) {
            line.showVersion = true;
            continue;
        }
        // When take fails with an error, the loop moves on and its condition then stops the walk.
        // Without this, the unknown-option message below would replace the real error.
        if (take(i, u"--data-dir"_s, line.dataDir) || !line.ok())
            continue;
        if (take(i, u"--connect"_s, line.connectAlias) || !line.ok())
            continue;
        if (take(i, u"--demo-identity"_s, line.demoIdentity) || !line.ok())
            continue;
        // Anything left over is unknown, including a bare word that follows no option.
        line.error = u"Option inconnue : %1"_s.arg(arguments[i]);
    }
    return line;
}

QString CommandLine::usage()
{
    return u"Usage : orbelia [--data-dir DOSSIER] [--connect ALIAS] [--demo-identity PSEUDO] [--help] [--version]"_s;
}

QString CommandLine::help()
{
    // The help text is the usage line followed by the option descriptions, ending in a line feed.
    return usage() +
           u"\n"
           u"Client de chat Orbelia.\n"
           u"\n"
           u"Options :\n"
           u"  --data-dir DOSSIER      range les données dans DOSSIER (par défaut : le dossier du\n"
           u"                          programme s'il est accessible en écriture, sinon\n"
           u"                          $XDG_DATA_HOME/orbelia, soit ~/.local/share/orbelia)\n"
           u"  --connect ALIAS         se connecte dès l'ouverture avec l'identité enregistrée ALIAS\n"
           u"  --demo-identity PSEUDO  enregistre l'identité PSEUDO, avec le mot de passe de la\n"
           u"                          variable ORBELIA_DEMO_PASSWORD, et s'y connecte\n"
           u"  -h, --help              affiche cette aide et quitte\n"
           u"  --version               affiche la version et quitte\n"
           u"\n"
           u"Les options de Qt (-platform, -style, -display...) sont acceptées.\n"
           u"La variable ORBELIA_DATA_DIR choisit aussi le dossier des données.\n"
           u"Voir la page de manuel orbelia(1).\n"_s;
}

QString CommandLine::versionText(const QString &version)
{
    // qVersion() gives the version of the Qt library loaded at run time.
    return u"orbelia %1\nClient de chat Orbelia, avec Qt %2.\n"_s.arg(version,
                                                                      QString::fromLatin1(qVersion()));
}
