/*
 * Keeps each room's colour and size choices as integers in an INI file in the data folder. Reading
 * falls back to the given defaults, and writing stores both keys.
 */
#include "RoomStyleMemory.h"

#include <DataFolder.h>
#include <IniFile.h>

using namespace Qt::StringLiterals;

RoomStyleMemory::RoomStyleMemory(QString folder)
    : m_folder(std::move(folder))
{
}

QString RoomStyleMemory::fileName() const
{
    return DataFolder::resolve(m_folder, u"session.qel"_s);
}

QString RoomStyleMemory::section(const QString &room)
{
    return u"Salon_"_s + room;
}

RoomStyleMemory::TChoice RoomStyleMemory::load(const QString &room, int defColor, int defSize) const
{
    const IniFile ini(fileName());
    const QString s = section(room);
    TChoice c;
    c.color = ini.readInteger(s, u"Combo_Color"_s, defColor);
    // The existence of the section decides the size default: a room saved before but lacking
    // Combo_Taille gets 0, not defSize.
    c.size = ini.sectionExists(s) ? ini.readInteger(s, u"Combo_Taille"_s, 0) : defSize;
    if (c.size < 0)
        c.size = 1;
    return c;
}

bool RoomStyleMemory::save(const QString &room, int color, int size)
{
    IniFile ini(fileName());
    // The && stops at the first failed write, so a failed colour write leaves the size unwritten.
    return ini.writeInteger(section(room), u"Combo_Color"_s, color) &&
           ini.writeInteger(section(room), u"Combo_Taille"_s, size);
}
