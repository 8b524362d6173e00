#pragma once

#include <QString>
#include <QStringList>

// The favourite rooms of salons.qel: one key of section "Salons" per room, value "null". An INI key
// cannot hold "=", so every "=" of a name is stored as "^" (and read back as "="); other characters
// that would change the file are escaped by IniFile. Also the two inputs of the room list window
// remembered in session.qel.
class RoomFavourites
{
public:
    // folder: the data folder.
    explicit RoomFavourites(QString folder);

    // The favourite names, sorted.
    QStringList Load() const;
    // Adds a name (nothing for an empty one); false when the file cannot be written.
    bool Add(const QString &name);
    bool Remove(const QString &name);

    // The stored key of a name ("a=b" -> "a^b") and back.
    static QString keyOf(const QString &name);
    static QString nameOf(const QString &key);

    // session.qel: Creer_Salon/Text and Chercher_Salon/Text.
    QString CreateText() const;
    bool SetCreateText(const QString &text);
    QString SearchText() const;
    bool SetSearchText(const QString &text);

    QString fileName() const;
    QString sessionFileName() const;

private:
    QString m_folder;
};
