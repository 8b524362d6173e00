/*
 * Extracts the entries of a zip archive, read with libzip, into a target folder, and reports which
 * entries were written and which were refused and why. safeRelativePath turns an entry name into a
 * relative path or refuses it. extractAll checks the entry count and declared sizes before
 * writing, makes folders with makeFolders, checks the real parent with isInside, and writes each
 * file through QSaveFile while counting the bytes read. A refused entry is skipped; only an
 * unreadable archive, too many entries or too many bytes end the run with result.error.
 */
#include "ArchiveExtractor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zip.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct ZipCloser {
    // zip_discard closes without writing anything back; the archive is opened read-only.
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

// A symbolic link stored by a Unix archiver: the file type sits in the high half of the attributes.
bool isSymbolicLink(zip_t *archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    if (system != ZIP_OPSYS_UNIX)
        return false;
    // The POSIX file-type mask and symbolic-link type, applied to the Unix mode held in the upper
    // 16 bits.
    constexpr zip_uint32_t typeMask = 0170000;
    constexpr zip_uint32_t linkType = 0120000;
    return ((attributes >> 16) & typeMask) == linkType;
}

// Makes the folders of a relative path under root one at a time, never through a link: a link
// already in the folder could lead them out of it (checking only afterwards would leave the folders
// made out there). False with the reason when a folder cannot be made.
bool makeFolders(const QString &root, const QString &relative, QString &reason)
{
    QString path = root;
    // For root /t and relative a/b it checks /t/a, then /t/a/b, making each one that is missing.
    for (const QString &part : relative.split(u'/', Qt::SkipEmptyParts)) {
        path += u'/' + part;
        const QFileInfo info(path);
        if (info.isSymLink()) {
            reason = u"chemin qui sort du dossier"_s;
            return false;
        }
        if (info.isDir())
            continue;
        // A file or other non-folder already at that name stops the walk.
        if (info.exists() || !QDir().mkdir(path)) {
            reason = u"impossible de créer le dossier"_s;
            return false;
        }
    }
    return true;
}

// Whether path lies inside folder (both canonical, folder without a trailing '/').
bool isInside(const QString &path, const QString &folder)
{
    // The added '/' keeps /t/ab from counting as inside /t/a.
    return path == folder || path.startsWith(folder + u'/');
}

} // namespace

ArchiveExtractor::ArchiveExtractor(QString archivePath)
    : m_archive(std::move(archivePath))
{
}

QString ArchiveExtractor::safeRelativePath(const QString &entryName, QString *reason)
{
    const auto refuse = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return QString();
    };
    if (entryName.isEmpty())
        return refuse(u"nom vide"_s);
    for (const QChar ch : entryName) {
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
            return refuse(u"caractère de contrôle dans le nom"_s);
    }
    QString name = entryName;
    name.replace(u'\\', u'/');
    if (name.startsWith(u'/'))
        return refuse(u"chemin absolu"_s);
    // A drive letter such as C: makes the name absolute on Windows.
    if (name.size() >= 2 && name.at(1) == u':' && name.at(0).isLetter())
        return refuse(u"chemin absolu"_s);
    QStringList parts;
    // Empty and "." parts are dropped and any ".." is refused, even one that would stay inside:
    // "./docs//a.txt" gives "docs/a.txt", "a/../b" is refused, and "./" keeps no part and is
    // refused as empty.
    for (const QString &part : name.split(u'/')) {
        if (part.isEmpty() || part == u"."_s)
            continue;
        if (part == u".."_s)
            return refuse(u"chemin qui sort du dossier"_s);
        parts.append(part);
    }
    if (parts.isEmpty())
        return refuse(u"nom vide"_s);
    return parts.join(u'/');
}

ArchiveExtractor::Result ArchiveExtractor::extractAll(const QString &targetFolder) const
{
    Result result;
    int openError = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open(QFile::encodeName(m_archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &openError));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, openError);
        result.error = u"archive illisible : "_s + QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return result;
    }
    result.opened = true;

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0 || count > m_maxEntries) {
        result.error = u"trop d'entrées dans l'archive (%1, au plus %2)"_s.arg(count).arg(m_maxEntries);
        return result;
    }
    // The directory's sizes are checked first so that nothing of an oversized archive is written.
    qint64 declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
            // Each size is capped at the limit plus one, so the sum cannot overflow and one
            // oversized entry still trips the limit; entries without a known size are caught by
            // the byte count while writing.
            declared += qint64(std::min<zip_uint64_t>(stat.size, zip_uint64_t(m_maxTotalBytes) + 1));
            if (declared > m_maxTotalBytes) {
                result.error =
                    u"archive trop volumineuse (plus de %1 octets une fois extraite)"_s.arg(m_maxTotalBytes);
                return result;
            }
        }
    }

    if (!QDir().mkpath(targetFolder)) {
        result.error = u"impossible de créer le dossier "_s + targetFolder;
        return result;
    }
    // Resolves any link in the target folder itself, so the later comparisons are between real
    // paths.
    const QString root = QFileInfo(targetFolder).canonicalFilePath();
    QStringList protectedFiles = m_protected;
    // Unless m_protectedSet is true, the running program's own file is added to the files that may
    // not be replaced.
    if (!m_protectedSet && QCoreApplication::instance())
        protectedFiles.append(QCoreApplication::applicationFilePath());
    QStringList protectedCanonical;
    for (const QString &path : protectedFiles) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (!canonical.isEmpty())
            protectedCanonical.append(canonical);
    }

    qint64 written = 0;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (zip_int64_t i = 0; i < count; ++i) {
        const zip_uint64_t index = zip_uint64_t(i);
        const char *rawName = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        // A name libzip cannot give becomes empty and is refused by safeRelativePath.
        const QString entryName = rawName ? QString::fromUtf8(rawName) : QString();
        const auto refuse = [&](const QString &reason) { result.refused.append({entryName, reason}); };

        QString reason;
        const QString relative = safeRelativePath(entryName, &reason);
        if (relative.isEmpty()) {
            refuse(reason);
            continue;
        }
        if (isSymbolicLink(archive.get(), index)) {
            refuse(u"lien symbolique"_s);
            continue;
        }
        const bool isFolder = entryName.endsWith(u'/') || entryName.endsWith(u'\\');
        const QString destination = root + u'/' + relative;
        const QString parentPath = isFolder ? destination : QFileInfo(destination).path();
        const qsizetype slash = relative.lastIndexOf(u'/');
        // Only the folders above a file are made: "docs/img/a.png" makes docs/img and "a.txt"
        // makes none; a folder entry makes itself.
        if (!makeFolders(root, isFolder ? relative : (slash < 0 ? QString() : relative.left(slash)),
                         reason)) {
            refuse(reason);
            continue;
        }
        // A link already in the folder could lead the write elsewhere: the real folder must be ours.
        const QString parent = QFileInfo(parentPath).canonicalFilePath();
        if (parent.isEmpty() || !isInside(parent, root)) {
            refuse(u"chemin qui sort du dossier"_s);
            continue;
        }
        if (isFolder) {
            result.extracted.append(relative + u'/');
            continue;
        }
        const QFileInfo target(destination);
        if (target.isSymLink()) {
            refuse(u"un lien symbolique porte déjà ce nom"_s);
            continue;
        }
        if (target.isDir()) {
            refuse(u"un dossier porte déjà ce nom"_s);
            continue;
        }
        // Compared by canonical path, so a protected file reached through another name is caught
        // too.
        if (target.exists() && protectedCanonical.contains(target.canonicalFilePath())) {
            refuse(u"fichier du programme"_s);
            continue;
        }

        std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive.get(), index, 0));
        if (!file) {
            refuse(u"entrée illisible : "_s + QString::fromUtf8(zip_strerror(archive.get())));
            continue;
        }
        QSaveFile out(destination);
        if (!out.open(QIODevice::WriteOnly)) {
            refuse(u"écriture impossible : "_s + out.errorString());
            continue;
        }
        bool failed = false;
        bool tooBig = false;
        for (;;) {
            // written counts bytes over all entries, so the limit applies to the whole extraction,
            // not to each file.
            const zip_int64_t n = zip_fread(file.get(), buffer.data(), zip_uint64_t(buffer.size()));
            if (n < 0) {
                failed = true;
                break;
            }
            if (n == 0)
                break;
            written += n;
            if (written > m_maxTotalBytes) {
                tooBig = true;
                break;
            }
            if (out.write(buffer.constData(), n) != n) {
                failed = true;
                break;
            }
        }
        // Too many bytes ends the whole run: this file is discarded, and files already committed
        // stay.
        if (tooBig) {
            out.cancelWriting();
            result.error =
                u"archive trop volumineuse (plus de %1 octets une fois extraite)"_s.arg(m_maxTotalBytes);
            return result;
        }
        // A read or write error refuses only this entry; cancelWriting leaves any file already at
        // the destination as it was.
        if (failed) {
            out.cancelWriting();
            refuse(u"entrée endommagée"_s);
            continue;
        }
        // The file appears at its destination only on commit, which replaces any earlier file
        // there.
        if (!out.commit()) {
            refuse(u"écriture impossible : "_s + out.errorString());
            continue;
        }
        result.extracted.append(relative);
    }
    return result;
}
