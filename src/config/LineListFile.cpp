/*
 * Keeps a line list file's entries in memory between a whole-file load and a whole-file save.
 * parse splits text into non-blank lines and format joins entries with CR LF after each. Text goes
 * through the Windows-1252 conversion both ways, so entries are kept in the code page's form.
 * Lookups, unique adds and removals share one comparison, either exact or case-folded. A refused
 * save is reported both in lastError and to the process-wide handler.
 */
#include "LineListFile.h"

#include "CodePage.h"
#include "DataFolder.h"
#include "TextUtils.h"

#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

// A function-local static, so the handler is built on first use.
LineListFile::ErrorHandler &errorHandler()
{
    static LineListFile::ErrorHandler handler;
    return handler;
}

// Empty text also counts as blank, since the loop never runs.
bool isBlankText(const QString &text)
{
    for (const QChar ch : text) {
        if (ch != u' ' && ch != u'\t')
            return false;
    }
    return true;
}

bool sameEntry(const QString &a, const QString &b, Qt::CaseSensitivity cs)
{
    // Texts of different lengths never match, so folding is only done on pairs of equal length.
    if (a.size() != b.size())
        return false;
    return cs == Qt::CaseSensitive ? a == b : TextUtils::foldText(a) == TextUtils::foldText(b);
}

} // namespace

LineListFile::LineListFile(QString path)
    : m_path(std::move(path))
{
}

void LineListFile::setErrorHandler(ErrorHandler handler)
{
    errorHandler() = std::move(handler);
}

LineListFile LineListFile::inDataFolder(const QString &name)
{
    return LineListFile(DataFolder::file(name));
}

QStringList LineListFile::parse(const QString &text)
{
    QStringList entries;
    qsizetype start = 0;
    const qsizetype n = text.size();
    // The loop runs one step past the end so that a last line without a line end is still taken.
    // Example: "a\r\n\r\nb" gives "a", then an empty line that is dropped, then "b".
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && text[i] != u'\r' && text[i] != u'\n')
            continue;
        const QString line = text.mid(start, i - start);
        if (!isBlankText(line))
            entries += line;
        // A CR directly followed by LF is one line end. A lone CR or a lone LF ends a line by
        // itself.
        if (i + 1 < n && text[i] == u'\r' && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    return entries;
}

QString LineListFile::format(const QStringList &entries)
{
    QString text;
    for (const QString &entry : entries) {
        text += entry;
        text += u"\r\n"_s;
    }
    return text;
}

bool LineListFile::load()
{
    // The list is cleared first, so a failed read leaves it empty.
    m_entries.clear();
    m_lastError.clear();
    QFile file(m_path);
    // A missing file is not an error, and the list stays empty.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = u"Impossible de lire le fichier %1 : %2"_s.arg(m_path, file.errorString());
        return false;
    }
    m_entries = parse(CodePage::fromWindows1252(file.readAll()));
    return true;
}

bool LineListFile::save()
{
    m_lastError.clear();
    const QByteArray bytes = CodePage::toWindows1252(format(m_entries));
    QSaveFile file(m_path);
    // QSaveFile writes to a temporary file and only commit replaces the target. A failure at any
    // of the three steps leaves the old file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        m_lastError = u"Impossible d'écrire dans le fichier %1 : %2"_s.arg(m_path, file.errorString());
        if (errorHandler())
            errorHandler()(m_path, m_lastError);
        return false;
    }
    return true;
}

int LineListFile::indexOf(const QString &entry, Qt::CaseSensitivity cs) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (sameEntry(m_entries[i], entry, cs))
            return int(i);
    }
    return -1;
}

bool LineListFile::contains(const QString &entry, Qt::CaseSensitivity cs) const
{
    return indexOf(entry, cs) >= 0;
}

bool LineListFile::isValidEntry(const QString &entry)
{
    return !isBlankText(entry) && !entry.contains(u'\r') && !entry.contains(u'\n');
}

bool LineListFile::add(const QString &entry)
{
    if (!isValidEntry(entry))
        return false;
    m_entries += CodePage::normalized(entry);
    return true;
}

bool LineListFile::addUnique(const QString &entry, Qt::CaseSensitivity cs)
{
    // The entry is normalized before the lookup, so it is compared in the form add would store.
    if (contains(CodePage::normalized(entry), cs))
        return false;
    return add(entry);
}

int LineListFile::remove(const QString &entry, Qt::CaseSensitivity cs)
{
    // removeIf returns the number of entries removed, which is zero when nothing matched.
    return int(m_entries.removeIf([&](const QString &e) { return sameEntry(e, entry, cs); }));
}
