#pragma once

#include <QString>
#include <QStringList>

// The file-system part of the main window's start-up, in a data folder.
class StartupSequence
{
public:
    explicit StartupSequence(QString folder);

    // The folders the program keeps its files in, created when missing.
    static QStringList folderNames();
    // The list files created empty when missing.
    static QStringList listFileNames();

    // Creates the missing folders; an existing one (in any case) is left alone.
    void createFolders() const;
    // Creates the missing list files; an existing one is left untouched.
    void createListFiles() const;
    // Installs the program's own sounds into "sons" when it holds no ".wav" file; returns how many
    // files were written.
    int installDefaultSounds() const;
    // The ".wav" files directly in "sons", sorted.
    QStringList soundList() const;

    // Extracts a waiting scripts archive "AZScripts_temp.zip" into the data folder (keeping its
    // sub-folders, overwriting) and deletes it. Entries that would leave the folder, links and the
    // program's own file are refused. Returns false when there was no archive.
    bool extractScriptsArchive() const;

    // Every folder under "Skins", at any depth, in the folder scanner's order. The walk lets the
    // event loop run between entries.
    QStringList scanSkins() const;

    // The items of the skins menu: "Sans", "MacPC", the last component of each found folder, then
    // the built-in dark skin "Nuit".
    static QStringList skinCaptions(const QStringList &skinFolders);
    // The skin to apply: the stored index (General/skin), or 1 when it is not an item of the menu.
    static int chooseSkin(int stored, int foundFolders);
    // The built-in dark skin: the last caption, after the folders.
    static QString darkSkinCaption();
    static bool isDarkSkin(const QStringList &captions, int index);
    // The skin description file of a menu item (2 and up): skin.ini in the folder named like the item
    // directly inside "Skins". Empty for 0 ("Sans") and 1 (the built-in skin).
    QString skinFile(const QStringList &captions, int index) const;

    QString folder() const { return m_folder; }

private:
    QString m_folder;
};
