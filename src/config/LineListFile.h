#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// A list file of the data folder: one entry per line, each line ending with CR LF, Windows-1252,
// no header (the ban list BANS.qel, the anti-spam patterns AntiSpam.QEL, the notify list NOTIFY.qel).
//
// The list is read whole by load() and written whole by save(); nothing is cached between the two,
// so callers reload before each change as the other windows may have written the file. Reading
// accepts CR LF, LF or a lone CR as line ends and drops empty and blank lines. A missing file reads
// as an empty list. Saving replaces the file atomically, so a refused write leaves the old one.
class LineListFile
{
public:
    // The file at this path, used as given.
    explicit LineListFile(QString path);
    // A file of the data folder, found without regard to the case of its name.
    static LineListFile inDataFolder(const QString &name);

    const QString &fileName() const { return m_path; }

    // Reads the file; false (with an error naming the file) only when it exists and cannot be read,
    // in which case the list is left empty.
    bool load();
    // Writes the list; false when the file system refuses. The error names the file.
    [[nodiscard]] bool save();

    const QStringList &entries() const { return m_entries; }
    int count() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }

    // Entries compare exactly, or without regard to letter case (the Windows-1252 folding table).
    bool contains(const QString &entry, Qt::CaseSensitivity cs) const;
    int indexOf(const QString &entry, Qt::CaseSensitivity cs) const;

    // Whether a text can be an entry: not blank, no line break (it would become two entries).
    static bool isValidEntry(const QString &entry);
    // Appends an entry (characters outside the code page become '?'); false for an invalid entry.
    bool add(const QString &entry);
    // Appends an entry unless it is already there under the given comparison; true when added.
    bool addUnique(const QString &entry, Qt::CaseSensitivity cs);
    // Removes every entry equal to this one under the given comparison; the number removed.
    int remove(const QString &entry, Qt::CaseSensitivity cs);
    void clear() { m_entries.clear(); }

    // The French text of the last failure ("" when none).
    QString lastError() const { return m_lastError; }

    // Process-wide receiver of refused writes (the main window shows them in a message box).
    using ErrorHandler = std::function<void(const QString &fileName, const QString &message)>;
    static void setErrorHandler(ErrorHandler handler);

    // The entries of a file's text, and the text of entries (CR LF after each).
    static QStringList parse(const QString &text);
    static QString format(const QStringList &entries);

private:
    QString m_path;
    QStringList m_entries;
    QString m_lastError;
};
