/*
 * Loads and saves the ban and anti-spam lists as line files in the data folder, and edits the
 * in-memory lists the caller owns. Each edit changes the list first, then rewrites the whole file
 * from it. save() keeps the last failure in m_lastError and clears it on success.
 */
#include "ProtectionListFiles.h"

#include "DataFolder.h"
#include "LineListFile.h"

using namespace Qt::StringLiterals;

ProtectionListFiles::ProtectionListFiles(QString folder)
    : m_folder(std::move(folder))
{
}

QString ProtectionListFiles::bansFile() const
{
    return DataFolder::resolve(m_folder, u"BANS.qel"_s);
}

QString ProtectionListFiles::antiSpamFile() const
{
    return DataFolder::resolve(m_folder, u"AntiSpam.QEL"_s);
}

QStringList ProtectionListFiles::LoadBans() const
{
    LineListFile file(bansFile());
    file.load();
    return file.entries();
}

QStringList ProtectionListFiles::LoadAntiSpam() const
{
    LineListFile file(antiSpamFile());
    file.load();
    return file.entries();
}

bool ProtectionListFiles::save(const QString &path, const QStringList &list)
{
    LineListFile file(path);
    for (const QString &entry : list)
        file.add(entry);
    if (!file.save()) {
        m_lastError = file.lastError();
        return false;
    }
    m_lastError.clear();
    return true;
}

bool ProtectionListFiles::AddSpamWord(QStringList &list, const QString &word)
{
    if (!LineListFile::isValidEntry(word))
        return false;
    // The probe is never loaded or saved; it only applies the line file's own case-insensitive
    // contains() test to the current list.
    LineListFile probe(antiSpamFile());
    for (const QString &entry : list)
        probe.add(entry);
    if (probe.contains(word, Qt::CaseInsensitive))
        return false;
    list.append(word);
    // True means the word is now in the list; whether the file was written shows only in
    // m_lastError.
    save(antiSpamFile(), list);
    return true;
}

QString ProtectionListFiles::RemoveSpamWord(QStringList &list, int row)
{
    // A row out of range gives an empty string and writes nothing.
    if (row < 0 || row >= list.size())
        return {};
    const QString removed = list.takeAt(row);
    save(antiSpamFile(), list);
    return removed;
}

QString ProtectionListFiles::RemoveBan(QStringList &list, int row)
{
    if (row < 0 || row >= list.size())
        return {};
    const QString removed = list.takeAt(row);
    save(bansFile(), list);
    return removed;
}
