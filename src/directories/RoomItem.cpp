/*
 * Builds and reads the newline-terminated item strings of the room lists. MakeRoomItem writes six
 * fields, each followed by a line feed. ParseRoomItem reads fields 1, 4, 5 and 6 back by position,
 * and Search filters items on the display name that ParseRoomItem derives.
 */
#include "RoomItem.h"
#include "NameOrder.h"

#include "RoomNameDrawing.h"
#include "TextUtils.h"

using namespace Qt::StringLiterals;

QString RoomItem::WaitingItem()
{
    return u"Récupération des salons en cours ...\nnull\nnull\nnull\nnull\nnull\n"_s;
}

QString RoomItem::MakeRoomItem(const QString &key, const QString &mark, const QString &creator,
                               const QString &count)
{
    QString item;
    for (const QString &field :
         {key, u"jaune"_s, QString(u"Créateur : "_s + creator), mark, creator, count}) {
        item += field;
        item += u'\n';
    }
    return item;
}

QString RoomItem::FavouriteItem(const QString &name)
{
    return name + u"\n\n"_s + name + u'\n';
}

TSalonInfos RoomItem::ParseRoomItem(const QString &item)
{
    const QStringList fields = item.split(u'\n');
    // Fields are numbered from 1. A trailing line feed yields a last empty field, so "k\n" splits
    // into two fields and field(3) is empty.
    auto field = [&](int number) { return number <= fields.size() ? fields.at(number - 1) : QString(); };
    TSalonInfos info;
    info.Salon = field(1);
    info.Marque = field(4).left(255);
    info.Createur = field(5).left(255);
    info.Nombre = field(6).left(3);
    info.NomAffiche = RoomNameDrawing::displayName(info.Salon);
    return info;
}

QString RoomItem::Key(const QString &item)
{
    // An item without a line feed is returned whole.
    return item.section(u'\n', 0, 0);
}

void RoomItem::Sort(QStringList &items)
{
    NameOrder::sort(items);
}

QStringList RoomItem::Search(const QStringList &items, const QString &pattern)
{
    QStringList matches;
    for (const QString &item : items) {
        if (TextUtils::WildMatchNoCase(ParseRoomItem(item).NomAffiche, pattern))
            matches.append(item);
    }
    return matches;
}
