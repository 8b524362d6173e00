/*
 * Keeps each account's mails in memory, keyed by the folded account name so that names which fold
 * alike share one inbox. Every public call except setStartingMails creates the inbox on first use,
 * ids come from one counter shared by all inboxes, and the newest mails sit at the front.
 */
#include "MailStore.h"

#include "TextUtils.h"

using namespace Qt::StringLiterals;

void MailStore::ensureMailbox(const QString &account)
{
    const QString k = TextUtils::foldText(account);
    if (m_boxes.contains(k))
        return;
    Mail welcome;
    welcome.id = m_nextId++;
    welcome.from = u"L'équipe Orbelia"_s;
    welcome.subject = u"Bienvenue sur Orbelia !"_s;
    welcome.body =
        u"Bonjour "_s + account +
        u",\n\nVotre boîte aux lettres est prête. Bonne discussion sur le chat !\n\nL'équipe Orbelia"_s;
    welcome.date = QDateTime::currentDateTime();
    // With count 3 the welcome mail is appended, then n°2 and n°3 are prepended, giving n°3, n°2,
    // welcome; 0 or less gives an empty box.
    const int count = m_starting.value(k, 1);
    QList<Mail> box;
    if (count > 0)
        box.append(welcome);
    for (int i = 1; i < count; ++i) {
        Mail m = welcome;
        m.id = m_nextId++;
        m.subject = u"Message n°"_s + QString::number(i + 1);
        m.body = u"Un message de l'équipe Orbelia."_s;
        box.prepend(m);
    }
    m_boxes.insert(k, box);
}

void MailStore::setStartingMails(const QString &account, int count)
{
    // A count set after the inbox exists changes nothing, since ensureMailbox reads it only when
    // it creates the box.
    m_starting.insert(TextUtils::foldText(account), count);
}

bool MailStore::deliver(const QString &account, const QString &from, const QString &subject,
                        const QString &body)
{
    ensureMailbox(account);
    QList<Mail> &box = m_boxes[TextUtils::foldText(account)];
    // A box holding kMaxMailsPerBox mails refuses the new one and returns false; no older mail is
    // dropped.
    if (box.size() >= kMaxMailsPerBox)
        return false;
    Mail m;
    m.id = m_nextId++;
    m.from = from;
    m.subject = subject;
    m.body = body;
    m.date = QDateTime::currentDateTime();
    box.prepend(m);
    return true;
}

QList<MailStore::Mail> MailStore::inbox(const QString &account)
{
    ensureMailbox(account);
    return m_boxes.value(TextUtils::foldText(account));
}

int MailStore::unreadCount(const QString &account)
{
    int n = 0;
    for (const Mail &m : inbox(account))
        n += m.read ? 0 : 1;
    return n;
}

MailStore::Mail MailStore::open(const QString &account, int id)
{
    ensureMailbox(account);
    for (Mail &m : m_boxes[TextUtils::foldText(account)]) {
        if (m.id == id) {
            m.read = true;
            return m;
        }
    }
    return {};
}
