#pragma once

#include <QString>

// What a login chose for the chat: recorded by the validation page, carried by the temporary
// identifier to the chat connection.
struct ChatProfile {
    QString account;
    QString nickname;
    QChar sex = u'X'; // 'M', 'F' or 'X'
    QString age;
    QString city;
    QString room;
    QString status;
    bool invisible = false;
};
