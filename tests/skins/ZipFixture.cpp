/*
 * Builds zip archives with libzip for the tests. writeZip adds entries in list order: a name
 * ending in '/' becomes a directory, and any other name becomes a file holding its bytes,
 * optionally marked as a Unix symlink. Any failed step discards the archive and returns false.
 * zipBytes writes through a temporary folder and returns the file's bytes.
 */
#include "ZipFixture.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace zipfixture {

bool writeZip(const QString &path, const QList<Entry> &entries)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const Entry &entry : entries) {
        zip_int64_t index = -1;
        if (entry.name.endsWith('/')) {
            index = zip_dir_add(archive, entry.name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // The source frees its own copy of the bytes.
            void *copy = std::malloc(size_t(std::max<qsizetype>(entry.data.size(), 1)));
            std::memcpy(copy, entry.data.constData(), size_t(entry.data.size()));
            zip_source_t *source = zip_source_buffer(archive, copy, zip_uint64_t(entry.data.size()), 1);
            index =
                zip_file_add(archive, entry.name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            // When the add fails, the archive never took the source, so freeing it here also frees
            // copy.
            if (index < 0)
                zip_source_free(source);
        }
        if (index < 0) {
            zip_discard(archive);
            return false;
        }
        // 0120777 is the Unix mode of a symlink with all permission bits set, stored in the upper
        // 16 bits of the external attributes. The entry's data then acts as the link target.
        if (entry.symlink)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             (0120777u) << 16);
    }
    return zip_close(archive) == 0;
}

QByteArray zipBytes(const QList<Entry> &entries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    // Returns an empty array on any failure. The file is read before dir goes out of scope and
    // removes it.
    if (!writeZip(path, entries))
        return {};
    return testsupport::readFile(path);
}

} // namespace zipfixture
