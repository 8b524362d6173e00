#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One instance of a room: "Paris#2" is instance 2 of the room Paris.
struct ChatRoom {
    struct Message {
        QString senderId;
        QString flag;
        QString alias;
        QString text;
    };

    QString key;  // name + '#' + instance, as listed and joined
    QString name; // display name as first created
    int instance = 0;
    bool isPrivate = false;
    bool permanent = false;
    QString creator;
    QStringList members; // identifiers, in order of arrival
    QList<Message> history;
};
