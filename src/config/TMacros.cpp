/*
 * Keeps the user's macros in a memory table that mirrors the "Macros" section of an ini file, and
 * answers macro names with their text. Every change goes to the file through IniFile first and is
 * then followed by LoadMacros(), so the table always shows what the file holds. ExpandMacro()
 * answers "date", "time" and "version" from the clock, the locale and the version text, and any
 * other name from the table. The static LocalSend() and RemoteReply() take the lookup as a
 * callback, so the private window can reach the table through its host.
 */
#include "TMacros.h"

#include "CodePage.h"
#include "IniFile.h"
#include "TextUtils.h"

#ifndef ORBELIA_VERSION
#define ORBELIA_VERSION "1.4.2"
#endif

using namespace Qt::StringLiterals;

namespace {

const QString macrosSection = u"Macros"_s;

// Control characters and the space count as blanks: code points U+0000 to U+0020.
bool isBlank(QChar ch)
{
    return ch.unicode() <= 0x20;
}

QString lowered(const QString &text)
{
    return TextUtils::foldText(text);
}

// A locale's format may use characters outside the code page: narrow no-break spaces become
// plain spaces; a text with other such characters (Japanese time units) is not used.
std::optional<QString> inCodePage(const QString &text)
{
    QString out = text;
    for (QChar &ch : out) {
        if (CodePage::contains(ch))
            continue;
        if (!ch.isSpace())
            return std::nullopt;
        ch = u' ';
    }
    return out;
}

// The locale's long time format, without the time zone it may name: the time of day alone.
QString longTimeFormat(const QLocale &locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    // Drops every unquoted 't' (the time zone field) and keeps the quotes themselves. For example,
    // "HH:mm:ss t" gives "HH:mm:ss ", which is trimmed to "HH:mm:ss".
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar ch = format[i];
        if (ch == u'\'')
            quoted = !quoted;
        if (!quoted && ch == u't')
            continue;
        out += ch;
    }
    return TMacros::trimBlanks(out);
}

} // namespace

// The clock and locale default to the real moment and the system locale; setClock() and
// setLocale() can replace both later.
TMacros::TMacros(QString path, QString versionText)
    : m_path(std::move(path))
    , m_version(versionText.isEmpty() ? programVersion() : std::move(versionText))
    , m_clock([] { return QDateTime::currentDateTime(); })
    , m_locale(QLocale::system())
{
}

QString TMacros::programVersion()
{
    return QStringLiteral(ORBELIA_VERSION);
}

QString TMacros::trimBlanks(const QString &text)
{
    // Trims from both ends. For example, "\t ab \n" gives "ab", and a text made only of blanks
    // gives "".
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    return text.mid(b, e - b);
}

void TMacros::LoadMacros()
{
    // The table is cleared first, so keys deleted from the file also disappear from it.
    m_macros.clear();
    const IniFile ini(m_path);
    const QStringList keys = ini.readSection(macrosSection);
    for (const QString &key : keys)
        m_macros.append(TMacro{key, ini.readString(macrosSection, key, QString())});
}

bool TMacros::AddMacro(const QString &name, const QString &value)
{
    m_lastError.clear();
    // The name is trimmed and folded before the empty check, so "  " is refused and " Salut" is
    // stored as the folded "salut".
    const QString key = lowered(trimBlanks(name));
    const QString text = trimBlanks(value);
    if (key.isEmpty() || text.isEmpty())
        return false;
    IniFile ini(m_path);
    const bool written = ini.writeString(macrosSection, key, CodePage::normalized(text));
    if (!written)
        m_lastError = ini.lastError();
    // The table is reloaded even after a failed write, so it still matches the file.
    LoadMacros();
    return written;
}

bool TMacros::DeleteMacro(const QString &name)
{
    m_lastError.clear();
    IniFile ini(m_path);
    bool written = true;
    // An absent name writes nothing, and `written` stays true.
    if (ini.valueExists(macrosSection, name)) {
        written = ini.deleteKey(macrosSection, name);
        if (!written)
            m_lastError = ini.lastError();
    }
    LoadMacros();
    return written;
}

QString TMacros::ExpandMacro(const QString &name) const
{
    const QString key = lowered(name);
    // Built-in names are checked before the table, so a stored key "date" or "time" is never
    // reached.
    if (key == u"date"_s) {
        const QDate date = m_clock().date();
        // If the locale's text has characters the code page lacks, the fixed "dd/MM/yyyy" form is
        // used instead.
        return u"Nous sommes le "_s + inCodePage(m_locale.toString(date, QLocale::ShortFormat))
                                          .value_or(date.toString(u"dd/MM/yyyy"_s));
    }
    if (key == u"time"_s) {
        const QTime time = m_clock().time();
        return u"Il est "_s + inCodePage(m_locale.toString(time, longTimeFormat(m_locale)))
                                  .value_or(time.toString(u"HH:mm:ss"_s));
    }
    if (key == u"version"_s)
        return u"Orbelia v"_s + m_version;
    // An empty name never matches, not even a key left empty by hand.
    if (key.isEmpty())
        return QString();
    for (const TMacro &macro : m_macros) {
        if (macro.name == key)
            return trimBlanks(macro.value);
    }
    return QString();
}

QStringList TMacros::builtInNames()
{
    return {u"date"_s, u"time"_s, u"version"_s};
}

bool TMacros::isBuiltIn(const QString &name)
{
    return builtInNames().contains(name);
}

QStringList TMacros::listedNames() const
{
    QStringList names = builtInNames();
    for (const TMacro &macro : m_macros)
        names += macro.name;
    return names;
}

QString TMacros::nameFromInput(const QString &typed)
{
    // `end` stops at the first blank. A leading blank leaves `end` at 0, so the result is "".
    qsizetype end = 0;
    while (end < typed.size() && !isBlank(typed[end]))
        ++end;
    return trimBlanks(typed.left(end));
}

std::optional<TPrivateSend> TMacros::LocalSend(const QString &typed, const QString &sizeCode,
                                               const QString &colourCode, const Expand &expand)
{
    if (typed.trimmed().isEmpty())
        return std::nullopt;
    if (typed.startsWith(u'!')) {
        // If the expansion is empty, the line falls through and is sent as typed, "!" included,
        // with the chosen codes.
        const QString expansion = expand(typed.mid(1).trimmed().toLower());
        if (!expansion.isEmpty())
            return TPrivateSend{expansion, u"01"_s, u"02"_s};
    }
    return TPrivateSend{typed, sizeCode, colourCode};
}

std::optional<QString> TMacros::RemoteReply(const QString &styledText, const Expand &expand)
{
    // Skips the four style code digits before the message.
    const QString message = styledText.mid(4).trimmed().toLower();
    if (!message.startsWith(u'#'))
        return std::nullopt;
    // A lone "#" passes an empty name to the lookup. Through ExpandMacro that name gives "", and
    // the next check then returns nothing.
    QString expansion = expand(message.mid(1));
    // The answer goes out as one field of one chat line.
    expansion.remove(u'\t');
    expansion.remove(u'\r');
    expansion.remove(u'\n');
    if (trimBlanks(expansion).isEmpty())
        return std::nullopt;
    return expansion;
}
