// Makes file names from arbitrary names (in the program's code page, or any UTF-16 at all) and
// extensions, the way conversation logs are named after nicknames. Checks the promises: the name is
// one plain entry (never empty, ".", "..", no separator, no control character) that fits the file
// system's limit, its path lies directly in the folder and the file can be created there; an
// ordinary name is kept exactly; and two different names never share a file (for names without the
// substitute's '%', which a nickname could use to spell another one's substitute).
//
// Input: a choice byte, then "name \x1E other name \x1E extension".

#include "CodePage.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "SafeFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

QString nameFrom(const QByteArray &bytes, bool anyUtf16)
{
    if (!anyUtf16)
        return CodePage::fromWindows1252(bytes);
    QString out;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        out.append(QChar(char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8)));
    return out;
}

bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0);
}

QString checkedName(const QString &name, const QString &extension)
{
    const QString file = SafeFileName::fromName(name, extension);
    FUZZ_CHECK(!file.isEmpty() && file != u"."_s && file != u".."_s);
    for (const QChar c : file)
        FUZZ_CHECK(c != u'/' && c != u'\\' && !isControl(c));
    FUZZ_CHECK(QFile::encodeName(file).size() <= SafeFileName::MaxNameBytes);
    FUZZ_CHECK(SafeFileName::fromName(name, extension) == file);

    const QString whole = name + extension;
    bool plain = !name.isEmpty() && QFile::encodeName(whole).size() <= SafeFileName::MaxNameBytes &&
                 whole != u"."_s && whole != u".."_s;
    for (const QChar c : whole)
        plain = plain && !SafeFileName::isUnsafe(c);
    if (plain)
        FUZZ_CHECK(file == whole);
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const uint8_t choice = input.byte();
    const bool anyUtf16 = choice & 1;
    const QString name = nameFrom(input.piece(), anyUtf16);
    const QString other = nameFrom(input.piece(), anyUtf16);
    // Extensions come from the program: short ones, cleaned all the same.
    const QString extension = choice & 2 ? nameFrom(input.rest(), anyUtf16).left(16) : u".log"_s;

    const QString file = checkedName(name, extension);
    const QString otherFile = checkedName(other, extension);
    if (!anyUtf16 && name != other && !name.contains(u'%') && !other.contains(u'%'))
        FUZZ_CHECK(file != otherFile);

    // The path is one entry directly inside the folder, and the file can be made there.
    const QString folder = fuzzScratchFolder() + u"/logs"_s;
    FUZZ_CHECK(QDir().mkpath(folder));
    const QString path = SafeFileName::pathInFolder(folder, name, extension);
    FUZZ_CHECK(QFileInfo(path).absolutePath() == QDir(folder).absolutePath());
    FUZZ_CHECK(QFileInfo(path).fileName() == file);
    if (choice & 4) {
        QFile out(path);
        FUZZ_CHECK(out.open(QIODevice::WriteOnly));
        out.close();
        FUZZ_CHECK(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size() ==
                   1);
        FUZZ_CHECK(QFile::remove(path));
    }
    return 0;
}
