/*
 * Turns a skin.ini into a TSkin. The [Skin] keys are read first. Then come the [Palette] colours,
 * kept only for known roles and only when written as #rrggbb. Last comes the style sheet the ini
 * names: it is vetted by ArchiveExtractor::safeRelativePath, size-capped, decoded, and its url()
 * references are rewritten into the skin's folder. load() stops at the first failure, sets error
 * and keeps the fields already read. The built-in skins are the same ini format read from a Qt
 * resource, which is registered once on first use.
 */
#include "SkinFile.h"

#include "ArchiveExtractor.h"
#include "CodePage.h"
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

bool isColour(const QString &value)
{
    // Exactly '#' and six hex digits: "#1a1a3c" passes, while "#abc", "red" or "#1a1a3c80" are
    // dropped.
    static const QRegularExpression colour(u"^#[0-9A-Fa-f]{6}$"_s);
    return colour.match(value).hasMatch();
}

} // namespace

QStringList SkinFile::paletteRoles()
{
    // load() walks this list in order, so a skin's palette entries come out in this order,
    // whatever their order in the file.
    return {u"Window"_s,
            u"WindowText"_s,
            u"Base"_s,
            u"AlternateBase"_s,
            u"Text"_s,
            u"Button"_s,
            u"ButtonText"_s,
            u"Highlight"_s,
            u"HighlightedText"_s,
            u"ToolTipBase"_s,
            u"ToolTipText"_s,
            u"Link"_s,
            u"PlaceholderText"_s,
            u"Light"_s,
            u"Midlight"_s,
            u"Mid"_s,
            u"Dark"_s,
            u"Shadow"_s,
            u"BrightText"_s,
            u"LinkVisited"_s};
}

TSkin SkinFile::builtIn()
{
    // The resource lives in a static library: it is registered on first use.
    static const bool registered = [] {
        Q_INIT_RESOURCE(skins);
        return true;
    }();
    Q_UNUSED(registered);
    return load(u":/skins/MacPC/skin.ini"_s);
}

TSkin SkinFile::builtInDark()
{
    builtIn(); // registers the resource
    return load(u":/skins/Nuit/skin.ini"_s);
}

QColor SkinFile::background(const TSkin &skin)
{
    QString window;
    // Base returns as soon as it is met, and Window is only remembered. {Window=#111111,
    // Base=#222222} gives #222222; Window alone gives #111111.
    for (const auto &[role, colour] : skin.palette) {
        if (role == u"Base"_s)
            return QColor(colour);
        if (role == u"Window"_s)
            window = colour;
    }
    return window.isEmpty() ? QColor() : QColor(window);
}

TSkin SkinFile::load(const QString &skinIni)
{
    TSkin skin;
    const QFileInfo info(skinIni);
    // Set before any check, so even a failed skin carries the folder of the path it was given.
    skin.folder = info.absolutePath();
    if (!info.isFile()) {
        skin.error = u"fichier introuvable : "_s + skinIni;
        return skin;
    }
    const IniFile ini(skinIni);
    const QString section = u"Skin"_s;
    // With no Name, ".../Skins/Bleu/skin.ini" is named "Bleu".
    skin.name = ini.readString(section, u"Name"_s, info.dir().dirName());
    skin.author = ini.readString(section, u"Author"_s, QString());
    skin.description = ini.readString(section, u"Description"_s, QString());
    skin.dark = ini.readBool(section, u"Dark"_s, false);
    // Only the listed roles are read: other [Palette] keys are ignored, and a missing or malformed
    // value leaves its role out.
    for (const QString &role : paletteRoles()) {
        const QString value = ini.readString(u"Palette"_s, role, QString()).trimmed();
        if (isColour(value))
            skin.palette.append({role, value});
    }

    const QString sheetName = ini.readString(section, u"StyleSheet"_s, u"style.qss"_s).trimmed();
    QString reason;
    // An empty result means the name was refused; reason is filled by the call.
    const QString relative = ArchiveExtractor::safeRelativePath(sheetName, &reason);
    if (relative.isEmpty()) {
        skin.error = u"feuille de style refusée (%1) : %2"_s.arg(reason, sheetName);
        return skin;
    }
    QFile sheet(skin.folder + u'/' + relative);
    if (!sheet.open(QIODevice::ReadOnly)) {
        skin.error = u"feuille de style illisible : "_s + sheet.fileName();
        return skin;
    }
    // The size is checked before reading, and the read is capped as well.
    if (sheet.size() > MaxStyleSheetBytes) {
        skin.error = u"feuille de style trop grande : "_s + sheet.fileName();
        return skin;
    }
    const QByteArray bytes = sheet.read(MaxStyleSheetBytes);
    // Style sheets are UTF-8 when they read as such, Windows-1252 otherwise.
    QString text = QString::fromUtf8(bytes);
    // Invalid UTF-8 decodes to U+FFFD, which triggers the Windows-1252 reading of the same bytes.
    if (text.contains(QChar::ReplacementCharacter))
        text = CodePage::fromWindows1252(bytes);
    skin.styleSheet = rebaseUrls(text, skin.folder);
    return skin;
}

QString SkinFile::rebaseUrls(const QString &styleSheet, const QString &folder)
{
    // Group 1 is an optional quote that group 2 must also close with. url('img/a.png') gives
    // "img/a.png", and url( x.png ) gives "x.png".
    static const QRegularExpression url(uR"(url\(\s*(["']?)([^"')]*)\1\s*\))"_s);
    QString out;
    qsizetype last = 0;
    auto it = url.globalMatch(styleSheet);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // The text between two references is copied unchanged.
        out += QStringView(styleSheet).mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        const QString target = m.captured(2).trimmed();
        // Resources and absolute paths stay; a relative path must stay inside the skin's folder.
        if (target.startsWith(u':') || target.startsWith(u'/')) {
            out += m.captured(0);
            continue;
        }
        const QString relative = ArchiveExtractor::safeRelativePath(target);
        // A reference refused by safeRelativePath, or one with a scheme, becomes url("") so the
        // rest of the sheet still parses.
        if (relative.isEmpty() || target.contains(u"://"_s)) {
            out += u"url(\"\")"_s;
            continue;
        }
        QString path = folder + u'/' + relative;
        // The path goes inside double quotes, so any quote in it is escaped.
        path.replace(u'"', u"\\\""_s);
        out += u"url(\""_s + path + u"\")"_s;
    }
    // The text after the last reference.
    out += QStringView(styleSheet).mid(last);
    return out;
}
