#pragma once

#include <QObject>
#include <QString>

#include <functional>

class HttpExchange;
class IProtectionLists;
class QTimer;
class TCaramail;
struct TConfig;

// Watches the number of unread mails of the account: `TimerMails` starts a check on each tick
// unless one runs; a check reads the mail home page through four requests written by hand and,
// when the count changed, adds a line to the protection lists window. Asynchronous on the event
// loop, no thread.
class UnreadMailWatcher : public QObject
{
    Q_OBJECT

public:
    // config and session belong to the main window and outlive this object; protection gives the
    // protection lists window or nullptr when it does not exist.
    UnreadMailWatcher(const TConfig *config, TCaramail *session,
                      std::function<IProtectionLists *()> protection, QObject *parent = nullptr);
    ~UnreadMailWatcher() override;

    QTimer *TimerMails() const { return m_timer; }
    // Starts the timer at its first interval (the session is open) and stops it.
    void Start();
    void Stop();

    // One check; nothing when one runs or the protection lists window does not exist.
    void CheckUnreadMails();
    bool isRunning() const;
    qint32 LastUnreadCount() const { return m_lastCount; }

    // The time written at the start of the line ("hh:mm:ss" by default).
    void setClock(std::function<QString()> clock) { m_clock = std::move(clock); }
    void setExchangeTimeout(int ms) { m_exchangeTimeoutMs = ms; }

    static constexpr int FirstInterval = 20000;
    static constexpr int Interval = 300000;

signals:
    // A check ended (whatever its outcome).
    void CheckFinished();

private:
    void end();
    int webPort() const;

    const TConfig *m_config;
    TCaramail *m_session;
    std::function<IProtectionLists *()> m_protection;
    std::function<QString()> m_clock;
    QTimer *m_timer = nullptr;
    HttpExchange *m_exchange = nullptr;
    qint32 m_lastCount = 0;
    int m_exchangeTimeoutMs = 20000;
};
