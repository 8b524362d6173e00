/*
 * Keeps saved quick searches in an INI file inside the data folder, one section per search,
 * reopening the file on every call. load turns each section into a TFastRecherche, store writes
 * one SearchCriteria under its section name, and erase drops a section. htmlItem and sectionOfItem
 * must agree: the search's name is the first bold text of the item, escaped on the way in and
 * unescaped on the way out.
 */
#include "QuickSearches.h"

#include "IniFile.h"

using namespace Qt::StringLiterals;

QuickSearches::QuickSearches(QString folder)
    : m_folder(std::move(folder))
{
    // The trailing slash lets fileName append the file name directly; an empty folder stays empty,
    // so the path is relative to the working directory.
    if (!m_folder.isEmpty() && !m_folder.endsWith(u'/'))
        m_folder += u'/';
}

QString QuickSearches::fileName() const
{
    return m_folder + u"RECRAPIDE.qel"_s;
}

QList<TFastRecherche> QuickSearches::load() const
{
    const IniFile ini(fileName());
    QList<TFastRecherche> out;
    for (const QString &section : ini.readSections()) {
        TFastRecherche s;
        s.Nom = section;
        s.RecType = ini.readInteger(section, u"Rec_Type"_s, 1);
        s.Texte = ini.readString(section, u"Texte"_s, QString());
        s.Age = ini.readInteger(section, u"Age"_s, 1);
        s.Sexe = ini.readInteger(section, u"Sexe"_s, 1);
        out.append(s);
    }
    return out;
}

bool QuickSearches::store(const SearchCriteria &c)
{
    IniFile ini(fileName());
    const QString section = c.sectionName();
    // The writes short-circuit: the first failing write skips the rest and returns false, and any
    // keys already written stay in the file.
    return ini.writeInteger(section, u"Rec_Type"_s, c.type) && ini.writeString(section, u"Texte"_s, c.text) &&
           ini.writeInteger(section, u"Age"_s, c.age) && ini.writeInteger(section, u"Sexe"_s, c.sex);
}

bool QuickSearches::erase(const QString &section)
{
    IniFile ini(fileName());
    return ini.eraseSection(section);
}

QString QuickSearches::htmlItem(const TFastRecherche &s)
{
    return u"<FONT color=\"#0080C0\"><b>"_s + s.Nom.toHtmlEscaped() +
           u"</b></FONT><UL><LI>Type: <FONT color=\"#FF0000\" >"_s +
           SearchCriteria::choiceText(SearchCriteria::typeTexts(), s.RecType).toHtmlEscaped() +
           u"</FONT></UL><UL><LI>Recherche : <FONT color=\"#FF0000\" >"_s + s.Texte.toHtmlEscaped() +
           u"</FONT></UL><UL><LI>Age : <FONT color=\"#FF0000\" >"_s +
           SearchCriteria::choiceText(SearchCriteria::ageTexts(), s.Age).toHtmlEscaped() +
           u"</FONT> - Sexe : <FONT color=\"#FF0000\" >"_s +
           SearchCriteria::choiceText(SearchCriteria::sexTexts(), s.Sexe).toHtmlEscaped() + u"</FONT>"_s;
}

QString QuickSearches::sectionOfItem(const QString &html)
{
    const qsizetype start = html.indexOf(u"<b>"_s);
    const qsizetype end = html.indexOf(u"</b>"_s);
    // An item with no "<b>", or with "</b>" before the name's start, gives an empty name.
    if (start < 0 || end < start + 3)
        return {};
    QString name = html.mid(start + 3, end - start - 3);
    // The name was escaped when the item was built.
    name.replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s).replace(u"&quot;"_s, u"\""_s);
    // "&amp;" is decoded last, so a name holding a literal "&lt;" (escaped as "&amp;lt;") comes
    // back as "&lt;" and not as "<".
    name.replace(u"&amp;"_s, u"&"_s);
    return name;
}
