#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// One INI-style ".qel" file, in Windows-1252.
//
// Every call is one complete open, read or write, and close: nothing is cached, so what one window
// writes the next reader sees. Section and key names compare without regard to case. Reading a
// missing file, section or key gives the caller's default; writing creates the file and the section
// as needed. A write replaces the whole file atomically (temporary file renamed over the old one),
// so a crash or a full disk leaves the previous file intact.
//
// Names that come from outside (nicknames, room names) may hold characters that would change the
// meaning of the file: '[', ']', '=', ';', '%', line breaks, control characters, outer blanks, or be
// empty. Such names are stored with those characters written as '%' and two hexadecimal digits
// (an empty name as a lone '%'); every other name is stored exactly as it is, so ordinary names in
// existing files keep their meaning. Callers always pass and receive the plain names.
class IniFile
{
public:
    explicit IniFile(QString path);

    const QString &fileName() const { return m_path; }

    // Values read back are at most this many characters long.
    static constexpr int MaxValueLength = 2047;
    // Listings return at most this many bytes of names, each followed by one zero byte.
    static constexpr int MaxListingBytes = 16384;

    QString readString(const QString &section, const QString &key, const QString &def) const;
    // Decimal, or hexadecimal after "0x"/"0X" when longer than two characters; anything else that
    // is not a valid 32-bit integer gives the default.
    int readInteger(const QString &section, const QString &key, int def) const;
    // Read as an integer: non-zero is true.
    bool readBool(const QString &section, const QString &key, bool def) const;
    double readFloat(const QString &section, const QString &key, double def) const;

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    // Names of the sections of the file, in file order.
    QStringList readSections() const;
    // Key names of a section, in file order.
    QStringList readSection(const QString &section) const;
    // Every "key=value" line of a section, in file order.
    QStringList readSectionValues(const QString &section) const;

    // Writes return false when the file system refuses; the error names the file and is also
    // handed to the error handler, when one is installed.
    [[nodiscard]] bool writeString(const QString &section, const QString &key, const QString &value);
    [[nodiscard]] bool writeInteger(const QString &section, const QString &key, int value);
    [[nodiscard]] bool writeBool(const QString &section, const QString &key, bool value);
    [[nodiscard]] bool writeFloat(const QString &section, const QString &key, double value);
    [[nodiscard]] bool eraseSection(const QString &section);
    [[nodiscard]] bool deleteKey(const QString &section, const QString &key);

    // Several changes made in one read and one atomic replace of the file, in the order they were
    // added: whatever happens during the save (a crash, a refused write), the file holds all of them
    // or none. A save that writes many keys (the preferences, an identity, a day of statistics)
    // goes through one batch, so the file is never left half old and half new.
    class Batch
    {
    public:
        void writeString(const QString &section, const QString &key, const QString &value);
        void writeInteger(const QString &section, const QString &key, int value);
        void writeBool(const QString &section, const QString &key, bool value);
        void deleteKey(const QString &section, const QString &key);
        void eraseSection(const QString &section);
        bool isEmpty() const { return m_changes.isEmpty(); }

    private:
        friend class IniFile;
        struct Change {
            enum Kind { Write, Delete, Erase } kind;
            QString section;
            QString key;
            QString value;
        };
        QList<Change> m_changes;
    };
    // Applies a batch; false, with nothing changed, when the file system refuses.
    [[nodiscard]] bool apply(const Batch &batch);

    // The French text of the last refused write ("" when none).
    QString lastError() const { return m_lastError; }

    // Process-wide receiver of refused writes (the main window shows them in a message box).
    using ErrorHandler = std::function<void(const QString &fileName, const QString &message)>;
    static void setErrorHandler(ErrorHandler handler);

    // The stored form of a section or key name, and back.
    static QString encodeName(const QString &name);
    static QString decodeName(const QString &stored);

private:
    bool fail(const QString &message);

    QString m_path;
    QString m_lastError;
};
