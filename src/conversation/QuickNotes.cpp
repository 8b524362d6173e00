/*
 * Reads and writes quick notes in quicknotes.qel under the data folder, opening the INI file
 * afresh on every call. A saved note goes through joinLines, so every line ends in CR LF, and then
 * through escape, so the value stays on one INI line with no "=". quickNoteText applies unescape
 * on the way back. A failed write or erase keeps the INI file's error for lastError.
 */
#include "QuickNotes.h"

#include <DataFolder.h>
#include <IniFile.h>

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {
const QString kKey = u"msg"_s;
const QString kEgal = u"[pcEGAL]"_s;
const QString kCrlf = u"[pcCRLF]"_s;
} // namespace

QuickNotes::QuickNotes(QString folder)
    : m_folder(std::move(folder))
{
}

QString QuickNotes::fileName() const
{
    return DataFolder::resolve(m_folder, u"quicknotes.qel"_s);
}

bool QuickNotes::HasQuickNote(const QString &pseudo) const
{
    return IniFile(fileName()).sectionExists(pseudo);
}

QString QuickNotes::GetQuickNote(const QString &pseudo) const
{
    return IniFile(fileName()).readString(pseudo, kKey, QString());
}

QString QuickNotes::quickNoteText(const QString &pseudo) const
{
    return unescape(GetQuickNote(pseudo));
}

QString QuickNotes::escape(const QString &text)
{
    QString s = text;
    s.replace(u"="_s, kEgal);
    // The CR LF pair is replaced before lone CR and LF, so "a\r\nb" gives one "[pcCRLF]", not two.
    s.replace(u"\r\n"_s, kCrlf);
    // A lone CR or LF would end the INI line: written as a line break too.
    s.replace(u'\r', kCrlf);
    s.replace(u'\n', kCrlf);
    return s;
}

QString QuickNotes::unescape(const QString &stored)
{
    QString s = stored;
    s.replace(kEgal, u"="_s);
    s.replace(kCrlf, u"\r\n"_s);
    return s;
}

QString QuickNotes::joinLines(const QString &text)
{
    QString normal = text;
    normal.replace(u"\r\n"_s, u"\n"_s);
    normal.replace(u'\r', u'\n');
    QStringList lines = normal.split(u'\n');
    // The dialog's last line has no break after it in the editor; an empty editor has no line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString out;
    for (const QString &line : lines)
        out += line + u"\r\n"_s;
    return out;
}

bool QuickNotes::SetQuickNote(const QString &pseudo, const QString &text)
{
    IniFile ini(fileName());
    if (!ini.writeString(pseudo, kKey, escape(joinLines(text)))) {
        m_lastError = ini.lastError();
        return false;
    }
    return true;
}

bool QuickNotes::DeleteQuickNote(const QString &pseudo)
{
    IniFile ini(fileName());
    // Deleting a note that does not exist succeeds without writing the file.
    if (!ini.sectionExists(pseudo))
        return true;
    if (!ini.eraseSection(pseudo)) {
        m_lastError = ini.lastError();
        return false;
    }
    return true;
}
