#pragma once

#include <QString>
#include <QStringList>

// The folder that holds everything the user keeps between runs.
//
// By default it is the folder of the executable when that folder is writable (portable use),
// otherwise $XDG_DATA_HOME/orbelia (~/.local/share/orbelia). The ORBELIA_DATA_DIR variable overrides
// both, and the --data-dir command-line option overrides all.
class DataFolder
{
public:
    // Chooses the folder from the command line and the environment, creates it when missing and
    // records it. Returns the chosen folder (with a trailing '/').
    static QString initialise(const QStringList &arguments);
    // The folder chosen by the rules above, without recording it.
    static QString choose(const QStringList &arguments);
    // Records a folder (tests use a temporary one).
    static void setPath(const QString &folder);
    // The recorded folder, ending with '/'.
    static QString path();

    // The full path of an entry of the data folder. File names are matched without regard to case:
    // an existing entry spelt in another case is used; otherwise the name is kept as given.
    static QString file(const QString &name);
    // The same inside a given folder.
    static QString resolve(const QString &folder, const QString &name);

private:
    static QString s_path;
};
