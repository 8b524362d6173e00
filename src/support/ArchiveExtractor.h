#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Extracts a zip archive that came from a server (the skins pack, the scripts archive) into a folder,
// keeping its sub-folders and overwriting existing files.
//
// An archive is outside input: an entry is refused when its name is absolute (a leading '/' or '\',
// a drive letter), climbs out of the folder (a ".." component), holds a control character, is a
// symbolic link, would be written through a link that already exists in the folder, or would
// replace one of the protected files (the program itself). A whole archive is refused when it holds
// more entries or more bytes than the limits allow, so a zip bomb fills no disk; the bytes actually
// written are counted as well, whatever the archive's directory claims. Every file is written to a
// temporary name and renamed, so a failed entry never leaves half a file behind.
class ArchiveExtractor
{
public:
    static constexpr qint64 DefaultMaxTotalBytes = qint64(256) * 1024 * 1024;
    static constexpr int DefaultMaxEntries = 20000;

    struct Refusal {
        QString entry;
        QString reason;
    };

    struct Result {
        bool opened = false;   // the archive could be read
        QString error;         // why nothing was extracted (empty when opened and within the limits)
        QStringList extracted; // relative paths of the files and folders written
        QList<Refusal> refused;
        bool ok() const { return opened && error.isEmpty(); }
    };

    explicit ArchiveExtractor(QString archivePath);

    void setMaxTotalBytes(qint64 bytes) { m_maxTotalBytes = bytes; }
    void setMaxEntries(int entries) { m_maxEntries = entries; }
    // Files never overwritten. By default the running program's own file.
    void setProtectedFiles(const QStringList &paths)
    {
        m_protected = paths;
        m_protectedSet = true;
    }

    // Extracts every acceptable entry into the folder (created when missing).
    Result extractAll(const QString &targetFolder) const;

    // The cleaned relative path of an entry name ('\' read as '/', "." and empty components dropped),
    // or an empty string with the reason when the name is not acceptable.
    static QString safeRelativePath(const QString &entryName, QString *reason = nullptr);

private:
    QString m_archive;
    qint64 m_maxTotalBytes = DefaultMaxTotalBytes;
    int m_maxEntries = DefaultMaxEntries;
    QStringList m_protected;
    bool m_protectedSet = false;
};
