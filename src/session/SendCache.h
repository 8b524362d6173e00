#pragma once

#include "IChatOutput.h"

#include <QString>
#include <QStringList>

#include <functional>

class ISessionPort;

// Pacing of the outgoing chat lines. After a connect or an identity command the first seven lines
// go straight to the session; later ones wait in a first-in first-out cache that tick() (called
// every 100 ms) drains at one line per nine ticks. tick() also notices a lost connection and then
// answers that the session must be reconnected; the cache is emptied by then.
class SendCache : public IChatOutput
{
public:
    static constexpr int DirectLines = 7;
    static constexpr int TicksPerLine = 9;

    enum class TickResult {
        Idle,      // nothing due
        Wrote,     // a cached line went out
        Reconnect, // the connection is lost: the caller reconnects (the cache is already empty)
    };

    explicit SendCache(ISessionPort &session);

    // Whether the session is outside the chat phase: lines are dropped and tick() does nothing.
    bool NotInChat() const { return m_notInChat; }
    void setNotInChat(bool on) { m_notInChat = on; }
    // At each connect of the session and at the identity command.
    void resetDirectCount() { m_directSendCount = 0; }
    int DirectSendCount() const { return m_directSendCount; }

    // Sends or caches one line (dropped while not in the chat).
    void SendLine(const QString &line) override;
    // Sends one line at once, past the waiting ones and outside the count of direct lines (dropped
    // while not in the chat): the answer to the service's ping, which keeps the session open only if
    // it comes soon, whatever else waits to go.
    void SendNow(const QString &line);
    // One 100 ms tick of the cache timer.
    TickResult tick();
    // The chat connection was reported lost without anybody asking for it: the next tick
    // reconnects, whether or not a line is due.
    void connectionLost() { m_lost = true; }
    bool lostPending() const { return m_lost; }
    // The loss concerned a connection that is over by choice (a disconnect, a new connect).
    void forgetLoss() { m_lost = false; }

    int size() const { return static_cast<int>(m_lines.size()); }
    const QStringList &lines() const { return m_lines; }
    bool isWaiting(const QString &line) const { return m_lines.contains(line); }
    // Takes back the waiting copies of a line that no longer has a purpose.
    void withdraw(const QString &line);
    void clear();
    // Called with the number of waiting lines after each cache write ("Cache : " n).
    void setSizeObserver(std::function<void(int)> observer) { m_observer = std::move(observer); }

private:
    ISessionPort &m_session;
    QStringList m_lines;
    int m_cacheTicks = 0;
    int m_directSendCount = 0;
    bool m_notInChat = true;
    bool m_lost = false;
    std::function<void(int)> m_observer;
};
