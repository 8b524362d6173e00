/*
 * Keeps the five general sound file names of sons.qel in memory, and reads or writes per-nickname
 * private sounds directly in the file. Each call opens the file anew through IniFile, so changes
 * made by other windows are seen on the next read. Only load and saveGeneral fill the in-memory
 * names, which privateSound also uses as its fallback. Sound files are looked up in the sons
 * subfolder of the same data folder, and only plain file names there resolve to paths.
 */
#include "SoundChoices.h"

#include "DataFolder.h"
#include "IniFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
const QString kGeneral = u"General"_s;
const QString kDefault = u"Boink.wav"_s;
} // namespace

SoundChoices::SoundChoices(QString folder)
    : m_folder(std::move(folder))
{
}

QString SoundChoices::fileName() const
{
    return DataFolder::resolve(m_folder, u"sons.qel"_s);
}

QString SoundChoices::soundsFolder() const
{
    return DataFolder::resolve(m_folder, u"sons"_s);
}

void SoundChoices::load()
{
    const IniFile ini(fileName());
    // Each missing key falls back to the default sound file name.
    m_prive = ini.readString(kGeneral, u"Prive"_s, kDefault);
    m_salon = ini.readString(kGeneral, u"Salon"_s, kDefault);
    m_deconnexion = ini.readString(kGeneral, u"Deconnexion"_s, kDefault);
    m_notify = ini.readString(kGeneral, u"Notify"_s, kDefault);
    m_textePrive = ini.readString(kGeneral, u"TextePrive"_s, kDefault);
}

QString SoundChoices::privateSound(const QString &nickname) const
{
    // A nickname without its own entry in Prive_Perso gets the general private sound held in
    // memory.
    return IniFile(fileName()).readString(u"Prive_Perso"_s, nickname, m_prive);
}

bool SoundChoices::setPrivateSound(const QString &nickname, const QString &fileName)
{
    IniFile ini(this->fileName());
    if (!ini.writeString(u"Prive_Perso"_s, nickname, fileName)) {
        m_lastError = ini.lastError();
        return false;
    }
    return true;
}

bool SoundChoices::saveGeneral(const QString &prive, const QString &salon, const QString &deconnexion,
                               const QString &notify, const QString &textePrive)
{
    IniFile ini(fileName());
    // The && chain stops at the first refused write, so later keys are not attempted and lastError
    // is that write's error.
    const bool ok = ini.writeString(kGeneral, u"Prive"_s, prive) && ini.writeString(kGeneral, u"Salon"_s, salon)
                    && ini.writeString(kGeneral, u"Deconnexion"_s, deconnexion)
                    && ini.writeString(kGeneral, u"Notify"_s, notify)
                    && ini.writeString(kGeneral, u"TextePrive"_s, textePrive);
    if (!ok) {
        m_lastError = ini.lastError();
        return false;
    }
    // Reloads so the in-memory names match what the file now holds.
    load();
    return true;
}

QStringList SoundChoices::availableSounds() const
{
    // Hidden files are listed too, and QDir::Files leaves out directories.
    const QFileInfoList entries = QDir(soundsFolder()).entryInfoList(QDir::Files | QDir::Hidden);
    QStringList names;
    for (const QFileInfo &entry : entries) {
        if (entry.fileName().endsWith(u".wav"_s, Qt::CaseInsensitive))
            names.append(entry.fileName());
    }
    // Sorted without regard to case, so "a.wav" comes before "B.wav".
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QString SoundChoices::soundPath(const QString &fileName) const
{
    // Only a plain file name of the sounds folder is ever played.
    if (fileName.isEmpty() || fileName.contains(u'/') || fileName.contains(u'\\') || fileName == u".."_s)
        return QString();
    const QString path = DataFolder::resolve(soundsFolder(), fileName);
    // A name that passes the check but is not an existing regular file also gives an empty path.
    return QFileInfo(path).isFile() ? path : QString();
}
