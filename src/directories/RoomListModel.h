#pragma once

#include "TSalonInfos.h"

#include <QAbstractListModel>
#include <QCollatorSortKey>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// The rooms of the room list window: the service's answer (90 the public rooms, 94 the permanent
// ones) in the program's name order of the room keys, or the one waiting item while a list is
// asked for.
//
// A list is one change for its views: one layout change, after which the rooms that stayed keep
// their persistent indexes (a view's selection follows its room, a room that left takes its
// selection along); a list that holds exactly the rooms shown changes nothing. Each room key is
// collated once while it stays listed.
class RoomListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // What a row gives besides Qt::DisplayRole (the display name, France#2 -> "France 2"; the
    // waiting item's text).
    enum Role {
        ItemTextRole = Qt::UserRole + 1, // the LF-separated item text (RoomItem), for hints and searches
        KeyRole,                         // the room key, used to join
        CountRole,                       // the member count, at most 3 characters
        WaitingRole,                     // bool: the waiting item, which is no room
    };

    explicit RoomListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A room list answer: its complete groups of five fields (key, mark, creator, count, unused),
    // line breaks inside a field made blanks. An answer without one complete group empties the
    // list.
    void setRooms(const QStringList &params);
    // The waiting item alone (RoomItem::WaitingItem()).
    void setWaiting();

    // The number of rooms listed (the waiting item is none).
    int roomCount() const;
    // The room of a row, as RoomItem::ParseRoomItem reads its item; empty outside the rows.
    TSalonInfos room(int row) const;
    // The item text of a row (empty outside the rows), and of every row in order.
    QString itemText(int row) const;
    QStringList itemTexts() const;

private:
    // A room as the service lists it.
    struct Fields {
        QString key;
        QString mark;
        QString creator;
        QString count;
        bool operator==(const Fields &other) const;
    };
    struct Entry {
        Fields fields;
        QString shown;
        QCollatorSortKey sortKey;
        bool waiting;
    };

    // Whether the rooms are exactly the rooms listed now, whatever their order.
    bool sameRooms(const std::vector<Fields> &incoming) const;
    // Puts the entries in place of the rows inside one layout change.
    void replaceRows(std::vector<Entry> entries);

    std::vector<Entry> m_rows;
    // Row of each key listed (the first of a key listed twice).
    QHash<QString, int> m_rowOfKey;
};
