/*
 * Keeps favourite room names as keys of one INI section in salons.qel, and the last texts of the
 * room list window's create and search inputs in session.qel. Each call builds its own IniFile, so
 * nothing is held between calls.
 */
#include "RoomFavourites.h"

#include "DataFolder.h"
#include "IniFile.h"
#include "RoomItem.h"

using namespace Qt::StringLiterals;

namespace {
const QString kSection = u"Salons"_s;
} // namespace

RoomFavourites::RoomFavourites(QString folder)
    : m_folder(std::move(folder))
{
}

QString RoomFavourites::fileName() const
{
    return DataFolder::resolve(m_folder, u"salons.qel"_s);
}

QString RoomFavourites::sessionFileName() const
{
    return DataFolder::resolve(m_folder, u"session.qel"_s);
}

QString RoomFavourites::keyOf(const QString &name)
{
    // Add and Remove pass names through keyOf and Load passes keys through nameOf, so "a=b" is
    // stored as "a^b" and read back as "a=b"; a "^" already in a name is also read back as "=".
    return QString(name).replace(u'=', u'^');
}

QString RoomFavourites::nameOf(const QString &key)
{
    return QString(key).replace(u'^', u'=');
}

QStringList RoomFavourites::Load() const
{
    QStringList names;
    for (const QString &key : IniFile(fileName()).readSection(kSection))
        names.append(nameOf(key));
    // Sorting puts equal names side by side; removeDuplicates then keeps the first of each.
    RoomItem::Sort(names);
    names.removeDuplicates();
    return names;
}

bool RoomFavourites::Add(const QString &name)
{
    // An empty name writes nothing and still counts as success.
    if (name.isEmpty())
        return true;
    IniFile ini(fileName());
    return ini.writeString(kSection, keyOf(name), u"null"_s);
}

bool RoomFavourites::Remove(const QString &name)
{
    IniFile ini(fileName());
    return ini.deleteKey(kSection, keyOf(name));
}

QString RoomFavourites::CreateText() const
{
    return IniFile(sessionFileName()).readString(u"Creer_Salon"_s, u"Text"_s, QString());
}

bool RoomFavourites::SetCreateText(const QString &text)
{
    IniFile ini(sessionFileName());
    return ini.writeString(u"Creer_Salon"_s, u"Text"_s, text);
}

QString RoomFavourites::SearchText() const
{
    return IniFile(sessionFileName()).readString(u"Chercher_Salon"_s, u"Text"_s, QString());
}

bool RoomFavourites::SetSearchText(const QString &text)
{
    IniFile ini(sessionFileName());
    return ini.writeString(u"Chercher_Salon"_s, u"Text"_s, text);
}
