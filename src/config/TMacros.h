#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One user macro as stored in macros.qel.
struct TMacro {
    QString name;  // the key as stored in the file
    QString value; // the value as stored in the file
};

// A private line to send: the text and its two-digit size and colour codes.
struct TPrivateSend {
    QString text;
    QString sizeCode;
    QString colourCode;
    bool operator==(const TPrivateSend &o) const
    {
        return text == o.text && sizeCode == o.sizeCode && colourCode == o.colourCode;
    }
};

// The macros: short names that stand for a text, in private conversations only.
//
// "date", "time" and "version" are built in; the user's own macros live in the section "Macros" of
// macros.qel (key: the name, lower case without blanks; value: the text). The user types "!" and a
// name to send the macro's text (local macro); a correspondent's line made of "#" and a name is
// answered automatically with the text that name has here (remote macro).
//
// The table is rebuilt from the file at start-up and after every change; the file is the only
// lasting state. Names are compared after lower-casing through the Windows-1252 folding table, and
// names from the network reach the file only through IniFile, which escapes hostile characters.
class TMacros
{
public:
    using Clock = std::function<QDateTime()>;

    // The macros kept in the given file. The version text is what "version" answers after
    // "Orbelia v"; empty takes the program's version.
    explicit TMacros(QString path, QString versionText = QString());

    // Where "date" and "time" take the moment and their formats (tests fix both).
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setLocale(const QLocale &locale) { m_locale = locale; }

    // The program's version text ("1.4.2").
    static QString programVersion();

    // Empties the table and reads the keys of section "Macros" in file order.
    void LoadMacros();
    // Writes the name trimmed and lower-cased with the value (trimmed), then reloads. An existing
    // name has its value replaced. False for a name or value that trims to nothing, or when the
    // file cannot be written (lastError() names the file).
    [[nodiscard]] bool AddMacro(const QString &name, const QString &value);
    // Removes the name (nothing when absent), then reloads. False when the file cannot be written.
    [[nodiscard]] bool DeleteMacro(const QString &name);
    // The text of a macro, or an empty text: built-in names first, then the first entry whose stored
    // name equals the lower-cased name exactly, its value trimmed.
    QString ExpandMacro(const QString &name) const;

    const QList<TMacro> &macros() const { return m_macros; }
    QString lastError() const { return m_lastError; }
    const QString &fileName() const { return m_path; }

    // For the preferences page: the built-in names, then the table's names in order.
    QStringList listedNames() const;
    static QStringList builtInNames();
    // Whether the name is one of the built-in macros (they cannot be deleted).
    static bool isBuiltIn(const QString &name);
    // The name the add dialog keeps from what was typed: the part before the first blank, trimmed
    // ("my macro" gives "my"; "  x" gives nothing).
    static QString nameFromInput(const QString &typed);

    // How the private window expands a macro name (through its host, which asks this table).
    using Expand = std::function<QString(const QString &name)>;

    // Local macro: what the private window sends for the typed input with its chosen codes.
    // Nothing when the input is blank (QString::trimmed). An input whose first character is "!"
    // and whose name (the rest, trimmed and lower-cased) expands sends the expansion in size "01"
    // and colour "02"; anything else is sent as typed with the chosen codes.
    static std::optional<TPrivateSend> LocalSend(const QString &typed, const QString &sizeCode,
                                                 const QString &colourCode, const Expand &expand);
    // Remote macro: the answer to a correspondent's styled line (four code digits, then the
    // message): the expansion without tabs or line breaks; nothing when the message, trimmed and
    // lower-cased, does not begin with "#" or its name expands to nothing. The caller sends it
    // with ChatCommands::privateAutoReply (size "01", colour "02"), and only for the
    // correspondent's lines.
    static std::optional<QString> RemoteReply(const QString &styledText, const Expand &expand);

    // Blanks as the program trims them: every character up to the space.
    static QString trimBlanks(const QString &text);

private:
    QString m_path;
    QString m_version;
    QList<TMacro> m_macros;
    QString m_lastError;
    Clock m_clock;
    QLocale m_locale;
};
