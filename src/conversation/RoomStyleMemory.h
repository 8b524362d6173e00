#pragma once

#include <QString>

// The colour and size chosen in each room, kept in session.qel, section "Salon_" + room name.
class RoomStyleMemory
{
public:
    // folder: the data folder.
    explicit RoomStyleMemory(QString folder);

    struct TChoice {
        int color = 0;
        int size = 1;
    };

    // Combo_Color (default defColor); Combo_Taille (default 0) when the section exists, else defSize;
    // a size below 0 becomes 1 ("Parler").
    TChoice load(const QString &room, int defColor, int defSize) const;
    [[nodiscard]] bool save(const QString &room, int color, int size);

    static QString section(const QString &room);
    QString fileName() const;

private:
    QString m_folder;
};
