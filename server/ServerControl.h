#pragma once

#include <QObject>
#include <QString>

class AccountStore;
class ChatHub;
class QSocketNotifier;

// The operator's console on standard input (`--control-stdin`), one command per line:
//   send NICK CODE [FIELD...]   a chat line to a connected user (fields separated by tabs or, when
//                               there is no tab, by single blanks)
//   kick NICK                   ends the session with 11 (connection error)
//   refuse NICK                 ends the session with 13 (access refused)
//   ban ACCOUNT / unban ACCOUNT the account's next chat sessions are refused with 13, or not
// Each command answers one line on stderr through the log. The end of the input stops the server,
// so a server started by a test ends with the test.
class ServerControl : public QObject
{
    Q_OBJECT
public:
    ServerControl(ChatHub &hub, AccountStore &accounts, QObject *parent = nullptr);

    // Starts reading standard input.
    void listen();
    // Runs one command; returns what it did (or why it did nothing).
    QString execute(const QString &command);

signals:
    void inputClosed();

private:
    void readInput();

    ChatHub &m_hub;
    AccountStore &m_accounts;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_pending;
};
