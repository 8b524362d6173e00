#pragma once

#include "TSalonInfos.h"

#include <QStringList>

// The item texts of the room list, its search results and its favourites: fields each followed by a
// line feed (room key, hint colour "jaune", hint "Créateur : " + creator, mark, creator, count).
class RoomItem
{
public:
    // The item shown while a list is awaited; its mark is "null", so it is no room.
    static QString WaitingItem();

    // The item of one room.
    static QString MakeRoomItem(const QString &key, const QString &mark, const QString &creator,
                                const QString &count);
    // The favourites item of a room name: name, an empty field, the name.
    static QString FavouriteItem(const QString &name);

    // Parses an item; a missing field is empty.
    static TSalonInfos ParseRoomItem(const QString &item);
    // The text before the first line feed.
    static QString Key(const QString &item);

    // The order of the sorted lists: by item text, letter case ignored, then exactly.
    static void Sort(QStringList &items);

    // The items whose display name matches a wildcard pattern ('*', '?', whole name, case folded),
    // in list order.
    static QStringList Search(const QStringList &items, const QString &pattern);
};
