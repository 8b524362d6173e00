#pragma once

#include <QSet>
#include <QString>

class ChatSink;

// One person connected to the chat.
struct ChatUser {
    QString id;      // identifier on the chat
    QString account; // account name; empty for simulated users without an account
    QString alias;
    QString age;
    QChar sex = u'X'; // 'M', 'F' or 'X'
    QString city;
    QString status;
    int mode = 0; // 0 normal, 2 no new private conversations, 64 busy
    bool moderator = false;
    bool invisible = false;
    bool simulated = false;
    QString roomKey;       // current room, empty when in none
    QSet<QString> ignored; // folded aliases this user ignores
    QSet<QString> kept;    // identifiers whose private conversations are kept in mode 2
    int missedPings = 0;
    // Joined a room and has not asked for its member list yet: the list it will get covers the
    // arrivals and departures until then, so they are not sent one by one.
    bool awaitingMemberList = false;
    ChatSink *sink = nullptr;

    // "1" man, "0" woman, "-1" unknown.
    QString sexCode() const
    {
        return sex == u'M' ? QStringLiteral("1") : sex == u'F' ? QStringLiteral("0") : QStringLiteral("-1");
    }
    // "64" busy, "4" no new private conversations, "0" available.
    QString statusCode() const
    {
        return mode == 64 ? QStringLiteral("64") : mode == 2 ? QStringLiteral("4") : QStringLiteral("0");
    }
};
