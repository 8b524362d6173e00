#pragma once

#include <QString>
#include <QStringList>

// One account of the service.
struct Account {
    QString pseudo;       // account name, also the INI section
    QString password;     // clear text (demo files) ...
    QString passwordHash; // ... or "sha256:<salt>:<hex of sha256(salt + password)>"
    QStringList aliases;  // nicknames the account may use in the chat
    QString age;
    QChar sex = u'X'; // 'M', 'F' or 'X'
    QString city;
    QStringList buddies; // account names
    bool moderator = false;
    bool banned = false;
    int mails = 1; // unread mails in the inbox at start (the welcome mail first)
};
