// Reads an arbitrary ".qel" file through IniFile, then writes one entry into it and reads everything
// back. Checks the reader's bounds (value length, listing size), that a name comes back from its
// stored form and the stored form cannot change the file's structure, that a written value reads
// back as written (one line, outer blanks dropped, cut at the value limit) whatever the file held,
// that the write leaves every other section and entry as it was, and that erasing really erases.
//
// Input: flags, then "file bytes \x1E section \x1E key \x1E value" (names and value in Windows-1252).

#include "CodePage.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "IniFile.h"
#include "TextUtils.h"

#include <QFile>

#include <algorithm>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// What a written value reads back as.
QString expectedValue(const QString &value)
{
    QString out = value;
    for (QChar &c : out) {
        if (c == u'\r' || c == u'\n' || c == QChar(0))
            c = u' ';
    }
    qsizetype b = 0;
    qsizetype e = out.size();
    while (b < e && isBlank(out[b]))
        ++b;
    while (e > b && isBlank(out[e - 1]))
        --e;
    return out.mid(b, e - b).left(IniFile::MaxValueLength);
}

void checkStoredName(const QString &name)
{
    const QString stored = IniFile::encodeName(name);
    FUZZ_CHECK(IniFile::decodeName(stored) == name);
    FUZZ_CHECK(!stored.isEmpty());
    FUZZ_CHECK(!isBlank(stored.front()) && !isBlank(stored.back()));
    for (const QChar c : stored) {
        FUZZ_CHECK(c != u'[' && c != u']' && c != u'=' && c != u';');
        FUZZ_CHECK(c.unicode() >= 0x20 && c.unicode() != 0x7F);
        FUZZ_CHECK(CodePage::contains(c));
    }
}

void checkListing(const QStringList &names)
{
    qsizetype bytes = 0;
    for (const QString &name : names)
        bytes += name.size() + 1;
    FUZZ_CHECK(bytes <= IniFile::MaxListingBytes);
}

bool sameName(const QString &a, const QString &b)
{
    const QString x = IniFile::encodeName(a);
    const QString y = IniFile::encodeName(b);
    return x.size() == y.size() && TextUtils::foldText(x) == TextUtils::foldText(y);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const uint8_t flags = input.byte();
    const QByteArray fileBytes = input.piece();
    const QString section = CodePage::fromWindows1252(input.piece());
    const QString key = CodePage::fromWindows1252(input.piece());
    const QString value = CodePage::fromWindows1252(input.rest());

    const QString path = fuzzScratchFolder() + QStringLiteral("/fuzz.qel");
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(fileBytes) == fileBytes.size());
    }
    IniFile ini(path);

    checkStoredName(section);
    checkStoredName(key);

    // Reading whatever the file holds stays within its bounds.
    const QStringList sections = ini.readSections();
    checkListing(sections);
    struct Snapshot {
        QString section;
        QStringList values;
    };
    QList<Snapshot> before;
    for (const QString &s : sections.mid(0, 16)) {
        checkListing(ini.readSection(s));
        const QStringList values = ini.readSectionValues(s);
        for (const QString &entry : values) {
            FUZZ_CHECK(!entry.contains(u'\n'));
            FUZZ_CHECK(entry.size() - entry.indexOf(u'=') - 1 <= IniFile::MaxValueLength);
        }
        before.append({s, values});
    }
    const QString read = ini.readString(section, key, QStringLiteral("\x01"));
    FUZZ_CHECK(read.size() <= IniFile::MaxValueLength);
    FUZZ_CHECK(!read.contains(u'\n'));
    // A key exists exactly when its default is not what comes back.
    FUZZ_CHECK(ini.valueExists(section, key) ==
               (read != QStringLiteral("\x01") ||
                ini.readString(section, key, QStringLiteral("\x02")) != QStringLiteral("\x02")));
    const QStringList targetBefore = ini.readSectionValues(section);

    // One write, and it reads back.
    if (flags & 1) {
        const int number = static_cast<int>(qHash(value));
        FUZZ_CHECK(ini.writeInteger(section, key, number));
        FUZZ_CHECK(ini.readInteger(section, key, number ^ 1) == number);
    } else {
        FUZZ_CHECK(ini.writeString(section, key, value));
        FUZZ_CHECK(ini.readString(section, key, QStringLiteral("\x01")) == expectedValue(value));
    }
    FUZZ_CHECK(ini.sectionExists(section));
    FUZZ_CHECK(ini.valueExists(section, key));
    FUZZ_CHECK(ini.readSections().size() >= sections.size()); // a write never loses a section

    // Everything else is as it was.
    for (const Snapshot &s : std::as_const(before)) {
        if (!sameName(s.section, section))
            FUZZ_CHECK(ini.readSectionValues(s.section) == s.values);
    }
    const QStringList targetAfter = ini.readSectionValues(section);
    FUZZ_CHECK(targetAfter.size() == targetBefore.size() || targetAfter.size() == targetBefore.size() + 1);
    qsizetype kept = 0;
    for (const QString &entry : targetBefore)
        kept += targetAfter.contains(entry) ? 1 : 0;
    FUZZ_CHECK(kept >= targetBefore.size() - 1);

    // Removing.
    if (flags & 2) {
        // One entry goes (a hand-made file may repeat the key: the first copy goes).
        FUZZ_CHECK(ini.deleteKey(section, key));
        FUZZ_CHECK(ini.readSectionValues(section).size() == targetAfter.size() - 1);
    }
    if (flags & 4) {
        FUZZ_CHECK(ini.eraseSection(section));
        FUZZ_CHECK(!ini.sectionExists(section));
        FUZZ_CHECK(!ini.valueExists(section, key));
    }
    return 0;
}
