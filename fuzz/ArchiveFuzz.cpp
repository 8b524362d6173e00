// Builds a zip archive from the entries of the input (names, contents, folders, symbolic links), or
// takes the input's bytes as the archive itself, and extracts it into a folder that already holds a
// protected file and links leading out of it. Checks that nothing outside the folder is created,
// changed or removed; that inside it every file and folder really lies inside (no new link, no file
// reached through a link); that the protected file is untouched; that every extracted path is a clean
// relative path holding the content of an entry of that name; that the byte limit holds; and that the
// entry name cleaner only ever answers clean relative paths.
//
// Input: a choice byte, then either the archive bytes (raw mode) or entries, each "flags byte, name
// \x1E content \x1E".

#include "ArchiveExtractor.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>

#include <zip.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Entry {
    QByteArray name;
    QByteArray content;
    bool folder = false;
    bool symlink = false;
};

const QByteArray kSentinel = "kept outside";
const QByteArray kProgram = "the program itself";

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Every path under a folder (links not followed) with what it is: file content, "<dir>" or the link's
// target.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        if (info.isSymLink())
            out.insert(path, "<link>" + info.symLinkTarget().toUtf8());
        else if (info.isDir())
            out.insert(path, "<dir>");
        else
            out.insert(path, readFile(path));
    }
    return out;
}

bool writeZip(const QString &path, const std::vector<Entry> &entries)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const Entry &e : entries) {
        const QByteArray name = e.name + (e.folder ? "/" : "");
        zip_int64_t index = -1;
        if (e.folder) {
            index = zip_dir_add(archive, name.constData(), ZIP_FL_ENC_RAW);
        } else {
            zip_source_t *source =
                zip_source_buffer(archive, e.content.constData(), zip_uint64_t(e.content.size()), 0);
            if (!source)
                continue;
            index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
            if (index < 0)
                zip_source_free(source);
        }
        if (index >= 0 && e.symlink)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, 0120777u << 16);
    }
    // The sources point into `entries`, which outlive the close.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return false;
    }
    return true;
}

// What the archive holds, read back as the extractor reads it: name and content by cleaned path.
QHash<QString, QList<QByteArray>> archiveContents(const QString &path)
{
    QHash<QString, QList<QByteArray>> out;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr);
    if (!archive)
        return out;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count && i < 64; ++i) {
        const char *name = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString relative =
            ArchiveExtractor::safeRelativePath(name ? QString::fromUtf8(name) : QString());
        zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (relative.isEmpty() || !file) {
            if (file)
                zip_fclose(file);
            continue;
        }
        QByteArray content;
        char buffer[4096];
        zip_int64_t n = 0;
        while ((n = zip_fread(file, buffer, sizeof buffer)) > 0 && content.size() < (1 << 20))
            content.append(buffer, n);
        zip_fclose(file);
        out[relative].append(content);
    }
    zip_discard(archive);
    return out;
}

void checkCleanPath(const QString &relative)
{
    FUZZ_CHECK(!relative.isEmpty());
    FUZZ_CHECK(!relative.startsWith(u'/') && !relative.contains(u'\\'));
    FUZZ_CHECK(!(relative.size() >= 2 && relative.at(1) == u':' && relative.at(0).isLetter()));
    for (const QString &part : relative.split(u'/')) {
        FUZZ_CHECK(!part.isEmpty() && part != u"."_s && part != u".."_s);
        for (const QChar c : part)
            FUZZ_CHECK(c.unicode() >= 0x20 && c.unicode() != 0x7F);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const uint8_t choice = input.byte();

    static int round = 0;
    const QString base = fuzzScratchFolder() + u"/round"_s + QString::number(round++ % 2);
    QDir(base).removeRecursively();
    const QString outside = base + u"/outside"_s;
    const QString target = base + u"/target"_s;
    FUZZ_CHECK(QDir().mkpath(outside) && QDir().mkpath(target));
    writeFile(outside + u"/sentinel.txt"_s, kSentinel);
    const QString program = target + u"/orbelia"_s;
    writeFile(program, kProgram);
    FUZZ_CHECK(QFile::link(u"../outside"_s, target + u"/dehors"_s));
    FUZZ_CHECK(QFile::link(u"../outside/sentinel.txt"_s, target + u"/lien.txt"_s));
    const QString archivePath = base + u"/archive.zip"_s;

    std::vector<Entry> entries;
    if (choice & 1) {
        writeFile(archivePath, input.rest());
    } else {
        while (!input.atEnd() && entries.size() < 32) {
            const uint8_t flags = input.byte();
            Entry e;
            e.name = input.piece();
            e.content = input.piece();
            e.folder = flags & 1;
            e.symlink = flags & 2;
            entries.push_back(e);
        }
        if (!writeZip(archivePath, entries))
            return 0;
    }
    const QMap<QString, QByteArray> outsideBefore = snapshot(outside);
    const QStringList baseBefore =
        QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

    ArchiveExtractor extractor(archivePath);
    const qint64 maxBytes = choice & 2 ? 64 : ArchiveExtractor::DefaultMaxTotalBytes;
    extractor.setMaxTotalBytes(maxBytes);
    extractor.setMaxEntries(choice & 4 ? 3 : ArchiveExtractor::DefaultMaxEntries);
    extractor.setProtectedFiles({program});
    const ArchiveExtractor::Result result = extractor.extractAll(target);

    // Nothing outside the folder changed, and nothing new sits beside it.
    FUZZ_CHECK(snapshot(outside) == outsideBefore);
    FUZZ_CHECK(QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot) ==
               baseBefore);
    FUZZ_CHECK(readFile(program) == kProgram);

    // Inside: our two links only, everything else really inside, and files hold an entry's content.
    const QString root = QFileInfo(target).canonicalFilePath();
    const QHash<QString, QList<QByteArray>> contents = archiveContents(archivePath);
    qint64 bytes = 0;
    const QMap<QString, QByteArray> inside = snapshot(target);
    for (auto it = inside.cbegin(); it != inside.cend(); ++it) {
        const QString &path = it.key();
        const QFileInfo info(path);
        if (info.isSymLink()) {
            FUZZ_CHECK(path == target + u"/dehors"_s || path == target + u"/lien.txt"_s);
            continue;
        }
        FUZZ_CHECK(info.canonicalFilePath().startsWith(root + u'/'));
        if (info.isFile() && path != program) {
            bytes += it.value().size();
            const QString relative = path.mid(target.size() + 1);
            FUZZ_CHECK(result.extracted.contains(relative));
            FUZZ_CHECK(contents.value(relative).contains(it.value()));
        }
    }
    FUZZ_CHECK(bytes <= maxBytes);
    FUZZ_CHECK(QFileInfo(target + u"/lien.txt"_s).symLinkTarget() ==
               QFileInfo(outside + u"/sentinel.txt"_s).absoluteFilePath());

    for (QString relative : result.extracted) {
        if (relative.endsWith(u'/'))
            relative.chop(1);
        checkCleanPath(relative);
        FUZZ_CHECK(QFileInfo::exists(target + u'/' + relative));
    }
    if (!result.opened)
        FUZZ_CHECK(result.extracted.isEmpty());

    // The name cleaner on its own.
    for (const Entry &e : entries) {
        QString reason;
        const QString relative = ArchiveExtractor::safeRelativePath(QString::fromUtf8(e.name), &reason);
        if (relative.isEmpty())
            FUZZ_CHECK(!reason.isEmpty());
        else
            checkCleanPath(relative);
    }
    return 0;
}
