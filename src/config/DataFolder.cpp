/*
 * Picks the per-user data folder once at start-up and hands out paths inside it. choose tries
 * these in order: the --data-dir option, the ORBELIA_DATA_DIR variable, the executable's folder
 * when it is outside the system folders and writable, then XDG_DATA_HOME (or ~/.local/share) plus
 * "orbelia". initialise creates that folder and records it in s_path, which path and file then
 * read. Every folder returned ends with '/'.
 */
#include "DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

using namespace Qt::StringLiterals;

// Empty until initialise or setPath runs; shared by every caller in the process.
QString DataFolder::s_path;

namespace {

QString withSlash(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

bool isWritableFolder(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    // QTemporaryFile replaces XXXXXX with a unique suffix and deletes the probe when it goes out
    // of scope, so the test leaves nothing behind.
    QTemporaryFile probe(withSlash(folder) + u".orbelia-probe-XXXXXX"_s);
    return probe.open();
}

} // namespace

QString DataFolder::choose(const QStringList &arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        // A trailing "--data-dir" with no value after it is skipped, and the scan goes on.
        if (arg == u"--data-dir"_s && i + 1 < arguments.size())
            return withSlash(QDir(arguments[i + 1]).absolutePath());
        // 11 is the length of "--data-dir=", so "--data-dir=data" gives "data", made absolute
        // against the current directory.
        if (arg.startsWith(u"--data-dir="_s))
            return withSlash(QDir(arg.mid(11)).absolutePath());
    }
    const QString fromEnv = qEnvironmentVariable("ORBELIA_DATA_DIR");
    if (!fromEnv.isEmpty())
        return withSlash(QDir(fromEnv).absolutePath());
    const QString exeFolder = QCoreApplication::applicationDirPath();
    // A program installed in the system's folders never keeps user data beside itself, even when
    // run by root.
    const bool systemFolder = exeFolder.startsWith(u"/usr/"_s) || exeFolder.startsWith(u"/bin"_s)
                              || exeFolder.startsWith(u"/sbin"_s) || exeFolder.startsWith(u"/opt/"_s);
    if (!exeFolder.isEmpty() && !systemFolder && isWritableFolder(exeFolder))
        return withSlash(exeFolder);
    QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (xdg.isEmpty())
        xdg = QDir::homePath() + u"/.local/share"_s;
    return withSlash(xdg + u"/orbelia"_s);
}

QString DataFolder::initialise(const QStringList &arguments)
{
    const QString folder = choose(arguments);
    QDir().mkpath(folder);
    setPath(folder);
    return s_path;
}

void DataFolder::setPath(const QString &folder)
{
    s_path = withSlash(folder);
}

QString DataFolder::path()
{
    return s_path;
}

QString DataFolder::file(const QString &name)
{
    return resolve(s_path, name);
}

QString DataFolder::resolve(const QString &folder, const QString &name)
{
    const QString base = withSlash(folder);
    // Exact spelling first. Otherwise the first entry that is equal without regard to case, and
    // failing that the name as given, so a new file gets that spelling.
    if (QFileInfo::exists(base + name))
        return base + name;
    const QStringList entries = QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return base + entry;
    }
    return base + name;
}
