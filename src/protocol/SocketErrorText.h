#pragma once

#include <QAbstractSocket>
#include <QString>

// What a failed connection says to the user, in French: the socket's own texts are Qt's English
// ("Connection refused") and must not reach the debug console or a box.
class SocketErrorText
{
public:
    static QString french(QAbstractSocket::SocketError error);
};
