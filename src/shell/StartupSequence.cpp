/*
 * Prepares the data folder at start-up and lists what it holds. It creates the working folders and
 * empty list files, writes a default set of sounds when none is present, unpacks and deletes a
 * pending scripts archive, and collects the skin folders. Every path is built by
 * DataFolder::resolve on m_folder. The skins menu places two fixed items first, then the found
 * folders, then the dark skin last, and chooseSkin, isDarkSkin and skinFile all index into that
 * layout.
 */
#include "StartupSequence.h"

#include "ArchiveExtractor.h"
#include "DataFolder.h"
#include "DefaultSounds.h"
#include "ScruteDossier.h"
#include "TextUtils.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

StartupSequence::StartupSequence(QString folder)
    : m_folder(std::move(folder))
{
    // The folder is normalised to end in one slash; a folder that already ends in one is kept as
    // given.
    if (!m_folder.endsWith(u'/'))
        m_folder += u'/';
}

QStringList StartupSequence::folderNames()
{
    return {u"logs"_s, u"Skins"_s, u"Downloads"_s, u"Scripts"_s};
}

QStringList StartupSequence::listFileNames()
{
    return {u"BANS.QEL"_s, u"RECRAPIDE.QEL"_s, u"NOTIFY.QEL"_s, u"AntiSpam.QEL"_s};
}

void StartupSequence::createFolders() const
{
    for (const QString &name : folderNames()) {
        const QString path = DataFolder::resolve(m_folder, name);
        // mkpath also creates any missing parent folders, and a failure is not reported.
        if (!QFileInfo(path).isDir())
            QDir().mkpath(path);
    }
}

void StartupSequence::createListFiles() const
{
    for (const QString &name : listFileNames())
        TextUtils::CreateEmptyFile(DataFolder::resolve(m_folder, name));
}

int StartupSequence::installDefaultSounds() const
{
    const QString sons = DataFolder::resolve(m_folder, u"sons"_s);
    // Any .wav already in sons counts as the user's own set, so nothing is written and 0 is
    // returned.
    if (!soundList().isEmpty())
        return 0;
    if (!QDir().mkpath(sons))
        return 0;
    int written = 0;
    for (const DefaultSounds::Sound &sound : DefaultSounds::all()) {
        const QString path = sons + u'/' + sound.fileName;
        // A file already present under a default name is never overwritten.
        if (QFileInfo::exists(path))
            continue;
        QFile file(path);
        // A file is counted only when it opens and at least one byte is written.
        if (file.open(QIODevice::WriteOnly) && file.write(DefaultSounds::wav(sound.kind)) > 0)
            ++written;
    }
    return written;
}

QStringList StartupSequence::soundList() const
{
    QDir dir(DataFolder::resolve(m_folder, u"sons"_s));
    if (!dir.exists())
        return {};
    // Only regular files matching *.wav directly in sons are listed; subfolders are not searched.
    QStringList names = dir.entryList({u"*.wav"_s}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    names.sort(Qt::CaseInsensitive);
    return names;
}

bool StartupSequence::extractScriptsArchive() const
{
    const QString archive = DataFolder::resolve(m_folder, u"AZScripts_temp.zip"_s);
    if (!QFileInfo(archive).isFile())
        return false;
    // The archive is deleted right after extraction, whatever the extractor did with its entries.
    ArchiveExtractor(archive).extractAll(m_folder);
    QFile::remove(archive);
    return true;
}

QStringList StartupSequence::scanSkins() const
{
    QStringList found;
    TScruteDossier scanner;
    scanner.setDossier(DataFolder::resolve(m_folder, u"Skins"_s));
    scanner.setFiltre(u"*.*"_s);
    scanner.setSousDossier(true);
    // The scanner reports each folder through OnDossier, and the lambda collects it into found.
    // Capturing found by reference works because Execute finishes before found is returned.
    QObject::connect(&scanner, &TScruteDossier::OnDossier, &scanner,
                     [&found](const QString &path) { found.append(path); });
    scanner.Execute();
    return found;
}

QStringList StartupSequence::skinCaptions(const QStringList &skinFolders)
{
    QStringList captions{u"Sans"_s, u"MacPC"_s};
    for (QString path : skinFolders) {
        while (path.endsWith(u'/'))
            path.chop(1);
        // lastIndexOf gives -1 when there is no slash, so the +1 keeps the whole name.
        captions.append(path.mid(path.lastIndexOf(u'/') + 1));
    }
    // The built-in dark skin closes the list (the folders keep their numbers).
    captions.append(darkSkinCaption());
    return captions;
}

QString StartupSequence::darkSkinCaption()
{
    return u"Nuit"_s;
}

bool StartupSequence::isDarkSkin(const QStringList &captions, int index)
{
    // Example: with captions "Sans", "MacPC", "A", "Nuit", index 3 is the dark skin. A found
    // folder that is also called Nuit is not, unless it sits at the last index.
    return index >= 2 && index == captions.size() - 1 && captions.value(index) == darkSkinCaption();
}

int StartupSequence::chooseSkin(int stored, int foundFolders)
{
    // Valid items run from 0 to foundFolders + 2: two fixed items, the folders, then the dark
    // skin. With 3 folders, a stored 5 is kept, while 6 or -1 falls back to 1.
    if (stored < 0 || stored > foundFolders + 2)
        return 1;
    return stored;
}

QString StartupSequence::skinFile(const QStringList &captions, int index) const
{
    // Indices 0 and 1, the dark skin and anything out of range have no description file.
    if (index < 2 || index >= captions.size() || isDarkSkin(captions, index))
        return {};
    const QString name = captions[index];
    // The caption comes from a folder name on disk; it never climbs out of "Skins".
    if (name.isEmpty() || name == u"."_s || name == u".."_s || name.contains(u'/'))
        return {};
    return DataFolder::resolve(DataFolder::resolve(m_folder, u"Skins"_s), name) + u"/skin.ini"_s;
}
