/*
 * Walks a folder tree depth-first on the calling thread. Execute resets the walk state and calls
 * walk on Dossier at depth 0, between OnExecute and OnFinExecute. walk reports the folder's
 * matching files through OnFichier, then each sub-folder through OnDossier, and descends into each
 * sub-folder when SousDossier is set. Handlers connected to these signals may read lastFile and
 * the rest of the walk state, or call Stop, which is checked before each entry.
 */
#include "ScruteDossier.h"

#include "TextUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

TScruteDossier::TScruteDossier(QObject *owner)
    : QObject(owner)
    , m_dossier(u"/"_s)
    , m_filtre(u"*.*"_s)
{
}

void TScruteDossier::Execute()
{
    emit OnExecute();
    // Stop affects only a walk under way: a new Execute clears it.
    m_stop = false;
    m_lastFile.clear();
    m_lastFileSize = 0;
    m_lastFileTime = {};
    m_lastFolder.clear();
    m_depth = 0;
    walk(m_dossier, 0);
    emit OnFinExecute();
}

void TScruteDossier::walk(QString folder, int depth)
{
    // A depth above MaxPenetration returns at once. With a limit of 0 the root's files and
    // sub-folders are still reported, but no sub-folder is entered.
    if (m_maxPenetration >= 0 && depth > m_maxPenetration)
        return;
    m_depth = depth;
    // Trailing slashes are dropped, so "/data//" becomes "/data", but "/" stays as it is.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';

    const QDir dir(folder);
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

    // Files, one pattern after the other, each in the order the file system gives.
    const QStringList patterns = m_filtre.split(u';');
    for (const QString &rawPattern : patterns) {
        const QString pattern = rawPattern.trimmed();
        if (pattern.isEmpty())
            continue;
        // "*.*" names every entry, with or without a dot, as it always did.
        const QString effective = pattern == u"*.*"_s ? u"*"_s : pattern;
        // The folder is listed again for each pattern, so a file matching two patterns is reported
        // twice.
        const QFileInfoList entries = dir.entryInfoList(all, QDir::Unsorted);
        for (const QFileInfo &entry : entries) {
            if (m_stop)
                return;
            if (!TextUtils::WildMatchNoCase(entry.fileName(), effective))
                continue;
            // Runs only for a matching entry; a handler may call Stop here, and the walk sees it
            // at the next entry.
            QCoreApplication::processEvents();
            if (entry.isDir())
                continue;
            m_lastFile = prefix + entry.fileName();
            m_lastFileSize = entry.size();
            m_lastFileTime = entry.lastModified();
            emit OnFichier(m_lastFile);
        }
    }

    // Sub-folders.
    const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System
                                                        | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                                    QDir::Unsorted);
    // Symbolic links to folders are left out of this listing, so a link to an enclosing folder
    // cannot make the walk loop.
    for (const QFileInfo &entry : folders) {
        if (m_stop)
            return;
        m_lastFolder = prefix + entry.fileName();
        emit OnDossier(m_lastFolder);
        if (m_sousDossier && !m_stop)
            walk(m_lastFolder, depth + 1);
        QCoreApplication::processEvents();
    }
}
