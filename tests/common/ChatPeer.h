#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class LocalServer;
class TCaramail;

// Another user of the service, on a real chat connection: the session component logs in through the
// service's login pages, answers the welcome with the session start, answers pings, and keeps every
// line it receives.
class ChatPeer : public QObject
{
public:
    struct Line {
        QString command;
        QStringList params;
    };

    ChatPeer(const LocalServer &server, const QString &account, const QString &password);
    ~ChatPeer() override;

    // Logs in and waits for the identity (0); false on a login error or after the time-out.
    bool login(const QString &room = QStringLiteral("France"), int timeoutMs = 30000);
    // The chat identifier the service gave.
    QString ident() const { return m_ident; }
    // One line to the service ("70\t0100bonjour"...).
    void send(const QString &line);
    // Waits for a received line of that command whose parameters contain the text (any when empty).
    bool waitFor(const QString &command, const QString &containing = {}, int timeoutMs = 15000);
    // The member of the current room using that nickname (from the member lists received).
    QString identOf(const QString &alias) const;
    const QList<Line> &received() const { return m_received; }
    void disconnectFromService();

private:
    bool has(const QString &command, const QString &containing) const;

    std::unique_ptr<TCaramail> m_session;
    QList<Line> m_received;
    QString m_ident;
    bool m_failed = false;
};
