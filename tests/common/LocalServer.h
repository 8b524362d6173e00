#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The real orbelia-server on loopback for end-to-end tests: free ports at the first start, the same
// ports after a restart; what it logs on stderr is kept. Stopped when destroyed, and it stops by
// itself when the test process ends (its console input closes).
class LocalServer
{
public:
    // The orbelia-server of this build.
    LocalServer();
    explicit LocalServer(QString program);
    ~LocalServer();

    // Starts the server; with no ports known yet it picks free ones. extra: more options.
    bool start(QString *error, const QStringList &extra = {});
    // An operator command on the server's console ("kick demo", "send demo 77 texte"...); what it did
    // shows in the log.
    void control(const QString &command);
    // Waits until the log holds everything the server wrote before now (a mark it is asked to log
    // comes back); false when it does not within the time.
    bool catchUpWithLog(int timeoutMs = 10000);
    // Ends the server at once, as a crash would.
    void kill();
    void stop();

    // Everything logged on stderr so far (all the server's runs).
    QString log();
    // How many times the log matches the expression (for QTRY_ waits).
    int countMatches(const QString &pattern);
    // A config.qel that points a client at this server.
    QByteArray clientConfig() const;
    // Points a session component at this server: the login pages, the identification and the chat,
    // all on loopback.
    template <class Session>
    void pointAt(Session &session) const
    {
        session.setLoginHost(QStringLiteral("127.0.0.1"));
        session.setAuthHost(QStringLiteral("127.0.0.1"));
        session.setIDAddress(QStringLiteral("127.0.0.1"));
        session.setIDPort(httpPort.toInt());
        session.setChatAddress(QStringLiteral("127.0.0.1"));
        session.setChatPort(chatPort.toInt());
    }

    QString httpPort;
    QString chatPort;
    QString makerPort;

private:
    QString m_program;
    QTemporaryDir m_state;
    QProcess m_process;
    QByteArray m_log;
    bool m_started = false;
    int m_marks = 0;
};
