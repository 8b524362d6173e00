/*
 * Reads and edits INI-style files held in Windows-1252 with CRLF lines; section and key names are
 * matched without regard to case and stored with %XX escapes. Every read loads the whole file
 * again through readLines and searches it with findSection and findKey. Every change goes through
 * apply, which runs a Batch of writes, deletions and erasures on the lines in memory and saves
 * them all at once through QSaveFile. Failed saves set lastError and go to a process-wide error
 * handler. Listings of sections and keys are capped by a byte budget.
 */
#include "IniFile.h"

#include "CodePage.h"
#include "TextUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

IniFile::ErrorHandler &errorHandler()
{
    // One handler for all IniFile objects of the process; empty until setErrorHandler is called.
    static IniFile::ErrorHandler handler;
    return handler;
}

QStringList readLines(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty, so every read returns its default and the first
    // write creates the file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = CodePage::fromWindows1252(file.readAll());
    QStringList lines = text.split(u'\n');
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    // Drops the empty piece left by a final line break, so saving the lines back does not add a
    // blank line each time.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString trimmedBlanks(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b).toString();
}

// The stored name of a section header line, or nullopt when the line is not a header.
bool headerName(const QString &line, QString &name)
{
    const QString t = trimmedBlanks(line);
    if (!t.startsWith(u'['))
        return false;
    const qsizetype close = t.indexOf(u']', 1);
    // A header without ']' takes the rest of the line as its name, so "[abc" names "abc".
    name = trimmedBlanks(QStringView(t).mid(1, (close < 0 ? t.size() : close) - 1));
    return true;
}

// Splits a "key=value" line; false when the line holds no '=' or is a comment.
bool keyValue(const QString &line, QString &key, QString &value)
{
    // The '=' is sought in the raw line, so the key is everything before the first '=' and a value
    // may itself contain '='.
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    const QString t = trimmedBlanks(line);
    if (t.startsWith(u';'))
        return false;
    key = trimmedBlanks(QStringView(line).left(eq));
    value = trimmedBlanks(QStringView(line).mid(eq + 1));
    return true;
}

bool sameName(const QString &a, const QString &b)
{
    // The size check comes first, so names of different lengths never match even if folding would
    // make them equal.
    return a.size() == b.size() && TextUtils::foldText(a) == TextUtils::foldText(b);
}

// Line range of a section: header line index and one past its last line; -1 when absent.
struct Range {
    qsizetype header = -1;
    qsizetype end = -1;
};

Range findSection(const QStringList &lines, const QString &storedSection)
{
    Range r;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString name;
        if (!headerName(lines[i], name))
            continue;
        // The first matching header opens the range and the next header of any name closes it, so
        // of a section written twice only the first copy is read.
        if (r.header >= 0) {
            r.end = i;
            return r;
        }
        if (sameName(name, storedSection))
            r.header = i;
    }
    // A section that is last in the file runs to the end.
    if (r.header >= 0)
        r.end = lines.size();
    return r;
}

qsizetype findKey(const QStringList &lines, const Range &r, const QString &storedKey, QString *value)
{
    // Returns the first matching key of the section; later duplicates are never read or changed.
    for (qsizetype i = r.header + 1; i < r.end; ++i) {
        QString key;
        QString val;
        if (keyValue(lines[i], key, val) && sameName(key, storedKey)) {
            if (value)
                *value = val;
            return i;
        }
    }
    return -1;
}

bool needsEscape(QChar c)
{
    const char16_t u = c.unicode();
    // Control characters, '%', the INI syntax characters and anything the code page cannot hold
    // are escaped, so a stored name never breaks the structure of a line.
    return u < 0x20 || u == 0x7F || u == u'%' || u == u'[' || u == u']' || u == u'=' || u == u';' ||
           !CodePage::contains(c);
}

void appendListed(QStringList &out, int &bytes, const QString &name)
{
    // Each name costs its length plus one. A name that does not fit is skipped, but shorter names
    // after it may still be listed.
    const int cost = static_cast<int>(name.size()) + 1;
    if (bytes + cost > IniFile::MaxListingBytes)
        return;
    bytes += cost;
    out.append(name);
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
}

void IniFile::setErrorHandler(ErrorHandler handler)
{
    errorHandler() = std::move(handler);
}

QString IniFile::encodeName(const QString &name)
{
    // A lone "%" stands for the empty name, which decodeName turns back into an empty string.
    if (name.isEmpty())
        return u"%"_s;
    bool plain = !isBlank(name.front()) && !isBlank(name.back());
    for (const QChar c : name) {
        if (needsEscape(c)) {
            plain = false;
            break;
        }
    }
    if (plain)
        return name;
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // Inner blanks stay as they are; only a leading or trailing blank is escaped, since
        // trimming on read would lose it.
        const bool outerBlank = isBlank(c) && (i == 0 || i == name.size() - 1);
        if (needsEscape(c) || outerBlank) {
            // A character outside the code page is written as the escape of '?'. The hex code is
            // upper case and padded to two digits, so byte 9 gives "%09".
            const unsigned byte = CodePage::contains(c) ? CodePage::toByte(c) : '?';
            out += u'%' + QString::number(byte, 16).toUpper().rightJustified(2, u'0');
        } else {
            out += c;
        }
    }
    return out;
}

QString IniFile::decodeName(const QString &stored)
{
    if (stored == u"%"_s)
        return QString();
    if (!stored.contains(u'%'))
        return stored;
    QString out;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        // A '%' needs two characters after it; without them, or when they are not hexadecimal, the
        // '%' is kept as literal text.
        if (stored[i] == u'%' && i + 2 < stored.size()) {
            bool ok = false;
            const uint byte = QStringView(stored).mid(i + 1, 2).toUInt(&ok, 16);
            if (ok) {
                out += CodePage::fromByte(static_cast<unsigned char>(byte));
                i += 2;
                continue;
            }
        }
        out += stored[i];
    }
    return out;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const QStringList lines = readLines(m_path);
    const Range r = findSection(lines, encodeName(section));
    if (r.header < 0)
        return def;
    QString value;
    // The key is sought under its escaped spelling; the value comes back as stored, without
    // decoding.
    if (findKey(lines, r, encodeName(key), &value) < 0)
        return def;
    return value.left(MaxValueLength);
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const QString text = readString(section, key, QString());
    if (text.isEmpty())
        return def;
    bool ok = false;
    qint64 value;
    // "0x" or "0X" followed by digits is read as hexadecimal; a bare "0x" falls to the decimal
    // parse and fails.
    if (text.size() > 2 && (text.startsWith(u"0x"_s) || text.startsWith(u"0X"_s)))
        value = QStringView(text).mid(2).toLongLong(&ok, 16);
    else
        value = text.toLongLong(&ok, 10);
    if (!ok || value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min()) {
        // Hexadecimal values may use all 32 bits.
        if (ok && value > 0 && value <= 0xFFFFFFFFLL && text.size() > 2 &&
            (text[1] == u'x' || text[1] == u'X'))
            return static_cast<int>(static_cast<quint32>(value));
        return def;
    }
    return static_cast<int>(value);
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    // Any non-zero integer is true; an unparsable value falls back to def.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::readFloat(const QString &section, const QString &key, double def) const
{
    const QString text = readString(section, key, QString());
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : def;
}

bool IniFile::sectionExists(const QString &section) const
{
    return findSection(readLines(m_path), encodeName(section)).header >= 0;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    const QStringList lines = readLines(m_path);
    const Range r = findSection(lines, encodeName(section));
    return r.header >= 0 && findKey(lines, r, encodeName(key), nullptr) >= 0;
}

QStringList IniFile::readSections() const
{
    QStringList out;
    // Names are decoded before they are counted against the budget.
    int bytes = 0;
    for (const QString &line : readLines(m_path)) {
        QString name;
        if (headerName(line, name))
            appendListed(out, bytes, decodeName(name));
    }
    return out;
}

QStringList IniFile::readSection(const QString &section) const
{
    const QStringList lines = readLines(m_path);
    const Range r = findSection(lines, encodeName(section));
    QStringList out;
    if (r.header < 0)
        return out;
    int bytes = 0;
    for (qsizetype i = r.header + 1; i < r.end; ++i) {
        QString key;
        QString value;
        if (keyValue(lines[i], key, value))
            appendListed(out, bytes, decodeName(key));
    }
    return out;
}

QStringList IniFile::readSectionValues(const QString &section) const
{
    const QStringList lines = readLines(m_path);
    const Range r = findSection(lines, encodeName(section));
    QStringList out;
    if (r.header < 0)
        return out;
    // Unlike readSection, these entries are not capped by the listing budget.
    for (qsizetype i = r.header + 1; i < r.end; ++i) {
        QString key;
        QString value;
        if (keyValue(lines[i], key, value))
            out.append(decodeName(key) + u'=' + value.left(MaxValueLength));
    }
    return out;
}

namespace {

bool saveLines(const QString &path, const QStringList &lines, QString &error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the old file whole.
    QSaveFile file(path);
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += CodePage::toWindows1252(line);
        bytes += "\r\n";
    }
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = u"Impossible d'écrire dans le fichier %1 : %2"_s.arg(path, file.errorString());
        return false;
    }
    return true;
}

// Values are single lines: line breaks inside a value would add entries to the file.
QString singleLine(const QString &value)
{
    QString out = value;
    for (QChar &c : out) {
        // Example: "a\r\nb" becomes "a  b".
        if (c == u'\r' || c == u'\n' || c == QChar(0))
            c = u' ';
    }
    return out;
}

} // namespace

bool IniFile::fail(const QString &message)
{
    m_lastError = message;
    // The handler, when set, gets the path and the message; the failure is still returned as
    // false.
    if (errorHandler())
        errorHandler()(m_path, message);
    return false;
}

namespace {

// One change made to the lines of a file in memory; false when it changed nothing.
bool writeLine(QStringList &lines, const QString &section, const QString &key, const QString &value)
{
    const QString storedSection = IniFile::encodeName(section);
    const QString storedKey = IniFile::encodeName(key);
    const QString entry = storedKey + u'=' + singleLine(value);
    const Range r = findSection(lines, storedSection);
    if (r.header < 0) {
        // A new section is set off by one blank line unless the file is empty or already ends with
        // a blank line.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(u'[' + storedSection + u']');
        lines.append(entry);
        return true;
    }
    const qsizetype at = findKey(lines, r, storedKey, nullptr);
    if (at >= 0) {
        // The key keeps the spelling it already has in the file.
        QString existingKey;
        QString unused;
        keyValue(lines[at], existingKey, unused);
        lines[at] = existingKey + u'=' + singleLine(value);
    } else {
        // After the last non-blank line of the section.
        qsizetype insertAt = r.end;
        // Example: with "[a]", "x=1", "", "[b]" the range ends at 3. The loop steps back over the
        // blank line to 2, so "y=2" lands after "x=1" and the blank line stays before "[b]".
        while (insertAt > r.header + 1 && lines[insertAt - 1].trimmed().isEmpty())
            --insertAt;
        lines.insert(insertAt, entry);
    }
    // A write counts as a change even when the value is the same, so apply then saves the file.
    return true;
}

bool eraseLines(QStringList &lines, const QString &section)
{
    const QString stored = IniFile::encodeName(section);
    bool changed = false;
    // Every copy of the section goes, as a hand-edited file may repeat it.
    for (Range r = findSection(lines, stored); r.header >= 0; r = findSection(lines, stored)) {
        lines.erase(lines.begin() + r.header, lines.begin() + r.end);
        changed = true;
    }
    return changed;
}

bool deleteLine(QStringList &lines, const QString &section, const QString &key)
{
    const Range r = findSection(lines, IniFile::encodeName(section));
    if (r.header < 0)
        return false;
    const qsizetype at = findKey(lines, r, IniFile::encodeName(key), nullptr);
    if (at < 0)
        return false;
    // Only the first line with that key is removed.
    lines.removeAt(at);
    return true;
}

} // namespace

void IniFile::Batch::writeString(const QString &section, const QString &key, const QString &value)
{
    // Changes are only queued here; nothing touches the file until IniFile::apply.
    m_changes.append({Change::Write, section, key, value});
}

void IniFile::Batch::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::Batch::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? u"1"_s : u"0"_s);
}

void IniFile::Batch::deleteKey(const QString &section, const QString &key)
{
    m_changes.append({Change::Delete, section, key, QString()});
}

void IniFile::Batch::eraseSection(const QString &section)
{
    m_changes.append({Change::Erase, section, QString(), QString()});
}

bool IniFile::apply(const Batch &batch)
{
    QStringList lines = readLines(m_path);
    bool changed = false;
    for (const Batch::Change &c : batch.m_changes) {
        switch (c.kind) {
        case Batch::Change::Write:
            // Changes run in queue order on the same lines, so a later change sees the effect of
            // an earlier one.
            changed = writeLine(lines, c.section, c.key, c.value) || changed;
            break;
        case Batch::Change::Delete:
            changed = deleteLine(lines, c.section, c.key) || changed;
            break;
        case Batch::Change::Erase:
            changed = eraseLines(lines, c.section) || changed;
            break;
        }
    }
    // When nothing changed there is no save, and lastError keeps its previous value.
    if (!changed)
        return true;
    QString error;
    if (!saveLines(m_path, lines, error))
        return fail(error);
    m_lastError.clear();
    return true;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    Batch batch;
    batch.writeString(section, key, value);
    return apply(batch);
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? u"1"_s : u"0"_s);
}

bool IniFile::writeFloat(const QString &section, const QString &key, double value)
{
    // Fifteen significant digits in 'g' format, so 0.1 is stored as "0.1" rather than a longer
    // binary expansion.
    return writeString(section, key, QString::number(value, 'g', 15));
}

bool IniFile::eraseSection(const QString &section)
{
    Batch batch;
    batch.eraseSection(section);
    return apply(batch);
}

bool IniFile::deleteKey(const QString &section, const QString &key)
{
    Batch batch;
    batch.deleteKey(section, key);
    return apply(batch);
}
