#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

// The mailboxes of the web mail: one inbox per account, kept in memory.
class MailStore
{
public:
    struct Mail {
        int id = 0;
        QString from;
        QString subject;
        QString body;
        QDateTime date;
        bool read = false;
    };

    // Every account starts with one unread welcome mail, or the number of unread mails set here
    // (0: an empty inbox).
    void ensureMailbox(const QString &account);
    void setStartingMails(const QString &account, int count);
    bool deliver(const QString &account, const QString &from, const QString &subject, const QString &body);
    QList<Mail> inbox(const QString &account);
    int unreadCount(const QString &account);
    // The mail, marked read; nullopt-like empty id when unknown.
    Mail open(const QString &account, int id);

    static constexpr int kMaxMailsPerBox = 200;

private:
    QHash<QString, QList<Mail>> m_boxes; // by folded account name
    QHash<QString, int> m_starting;      // by folded account name
    int m_nextId = 1;
};
