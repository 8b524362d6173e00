/*
 * Maps between conversations and their log files in the data folder: private logs lie directly in
 * the logs folder, room logs in its rooms subfolder. A log's key is its file name, or for a room,
 * the rooms folder's name, '/' and the file name. list enumerates both folders, describe
 * classifies one path, and pathOfKey turns a key back into a path, accepting only plain names in
 * those two folders. nameFromFileName undoes the %XX escapes of a file name.
 */
#include "LogFiles.h"

#include <CodePage.h>
#include <DataFolder.h>
#include <SafeFileName.h>

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const QString kExtension = u".log"_s;
const QString kRooms = u"salons"_s;

// Returns -1 for a non-hex character, so the caller leaves the '%' as written.
int hexValue(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// Paths are compared only after this, so relative paths and ".." segments match the same folder.
QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

QString LogFiles::logsFolder(const QString &dataFolder)
{
    return DataFolder::resolve(dataFolder, u"logs"_s);
}

QString LogFiles::roomsFolder(const QString &dataFolder)
{
    return DataFolder::resolve(logsFolder(dataFolder), kRooms);
}

QString LogFiles::roomLogPath(const QString &dataFolder, const QString &room)
{
    return SafeFileName::pathInFolder(roomsFolder(dataFolder), room, kExtension);
}

QString LogFiles::privateLogPath(const QString &dataFolder, const QString &nickname)
{
    return SafeFileName::pathInFolder(logsFolder(dataFolder), nickname, kExtension);
}

QString LogFiles::nameFromFileName(const QString &fileName)
{
    QString base = fileName;
    if (base.endsWith(kExtension, Qt::CaseInsensitive))
        base.chop(kExtension.size());
    // A base of exactly "%" gives a null name rather than "%".
    if (base == u"%"_s)
        return QString();
    QString name;
    name.reserve(base.size());
    for (qsizetype i = 0; i < base.size(); ++i) {
        // A '%' needs two characters after it: in "ab%4" the "%4" stays literal. In "a%41b", the
        // byte 4*16+1 = 65 goes through CodePage::fromByte, and the index skips the two digits.
        if (base.at(i) == u'%' && i + 2 < base.size()) {
            const int high = hexValue(base.at(i + 1));
            const int low = hexValue(base.at(i + 2));
            if (high >= 0 && low >= 0) {
                name += CodePage::fromByte(static_cast<unsigned char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        name += base.at(i);
    }
    return name;
}

QList<TLogFile> LogFiles::list(const QString &dataFolder)
{
    QList<TLogFile> result;
    const auto add = [&result](const QString &folder, TConversationKind kind, const QString &prefix) {
        const QDir dir(folder);
        // Hidden files are listed, but unreadable files and symlinks are not, and names are sorted
        // within each folder.
        const QFileInfoList entries = dir.entryInfoList(
            {u"*.log"_s}, QDir::Files | QDir::Hidden | QDir::Readable | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo &info : entries)
            result.append({kind, nameFromFileName(info.fileName()), prefix + info.fileName(),
                           cleanAbsolute(info.filePath())});
    };
    add(logsFolder(dataFolder), TConversationKind::Private, QString());
    // The prefix is the same form that describe and pathOfKey use for room keys.
    add(roomsFolder(dataFolder), TConversationKind::Room,
        QFileInfo(roomsFolder(dataFolder)).fileName() + u'/');
    return result;
}

std::optional<TLogFile> LogFiles::describe(const QString &dataFolder, const QString &path,
                                           const QString &name)
{
    const QFileInfo info(cleanAbsolute(path));
    if (!info.fileName().endsWith(kExtension, Qt::CaseInsensitive))
        return std::nullopt;
    const QString folder = QDir::cleanPath(info.absolutePath());
    TLogFile file;
    // Only these two exact folders match, so a log in any deeper subfolder gives nullopt.
    if (folder == cleanAbsolute(logsFolder(dataFolder))) {
        file.kind = TConversationKind::Private;
        file.key = info.fileName();
    } else if (folder == cleanAbsolute(roomsFolder(dataFolder))) {
        file.kind = TConversationKind::Room;
        file.key = QFileInfo(folder).fileName() + u'/' + info.fileName();
    } else {
        return std::nullopt;
    }
    // A null name is derived from the file name, but an empty non-null one is kept as given.
    file.name = name.isNull() ? nameFromFileName(info.fileName()) : name;
    file.path = info.absoluteFilePath();
    return file;
}

TLogFolders LogFiles::folders(const QString &dataFolder)
{
    return {cleanAbsolute(logsFolder(dataFolder)), cleanAbsolute(roomsFolder(dataFolder))};
}

std::optional<QString> LogFiles::pathOfKey(const QString &dataFolder, const QString &key)
{
    return pathOfKey(folders(dataFolder), key);
}

std::optional<QString> LogFiles::pathOfKey(const TLogFolders &folders, const QString &key)
{
    // A key is a plain file name, or the rooms folder's name, '/' and a plain file name.
    const qsizetype slash = key.indexOf(u'/');
    const QString name = slash < 0 ? key : key.mid(slash + 1);
    // For example, "x/b.log" with a rooms folder named otherwise gives nullopt. With a matching
    // prefix, a name of "b/c.log" is refused just below because it still contains '/'.
    if (slash >= 0 && key.left(slash) != QFileInfo(folders.rooms).fileName())
        return std::nullopt;
    if (name.isEmpty() || name == u"."_s || name == u".."_s || name.contains(u'/') ||
        name.contains(QChar(0)) || !name.endsWith(kExtension, Qt::CaseInsensitive))
        return std::nullopt;
    // The path is joined with '/' and not cleaned again. Both folders are already clean absolute
    // paths when they come from folders().
    return (slash < 0 ? folders.logs : folders.rooms) + u'/' + name;
}
