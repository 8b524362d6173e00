#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Private conversations waiting for their correspondent's profile (82): a message from someone who
// has no window yet, or a conversation the user asked for. Each person waits on their own, so two
// people writing at once both get their window, and every line that came meanwhile is kept. The
// list is bounded: a flood of new correspondents drops the oldest waiting ones.
//
// A question or its answer can be lost (asked while the connection was being restored, an answer
// the service never sent): the profile is asked again when another line or request comes for a
// person still waiting, and by tick() when no answer came for a while, so a conversation never
// stays blocked. The clock is the caller's: tick() is one tenth of a second of the session's timer.
class PendingPrivates
{
public:
    struct Line {
        QString text;
        bool echo = false; // the user's own line coming back
    };
    struct Entry {
        QString ident; // 20
        QString alias; // 32
        bool userOpened = false;
        QList<Line> lines;
        int sinceAsked = 0; // ticks since the profile was last asked for
        int timedAsks = 0;  // questions tick() asked since the last line or request
    };

    static constexpr int MaxEntries = 32;
    static constexpr int MaxLinesPerEntry = 20;
    // Another line from a person still waiting asks again, but not more than once a second (a flood
    // of lines is not a flood of questions).
    static constexpr int LineRetryTicks = 10;
    // Without an answer, the profile is asked again every five seconds, five times; then only a new
    // line or request asks again.
    static constexpr int RetryTicks = 50;
    static constexpr int MaxTimedAsks = 5;

    // A line from (or to) someone without a window. True when the profile must be asked for (the
    // person was not waiting yet, or the last question is a second old).
    bool addLine(const QString &ident, const QString &alias, const QString &text, bool echo);
    // The user asks for a conversation: the profile is always asked for (again).
    void request(const QString &ident, const QString &alias);
    // One tick of the clock; the identifiers whose profile must be asked for again.
    QStringList tick();
    // The entry of that identifier, removed; none when nobody with it is waiting.
    std::optional<Entry> take(const QString &ident);

    int size() const { return static_cast<int>(m_entries.size()); }
    bool isWaiting(const QString &ident) const { return find(ident) >= 0; }
    void clear() { m_entries.clear(); }

private:
    qsizetype find(const QString &ident) const;
    Entry &entryFor(const QString &ident, const QString &alias, bool *added);
    static void asking(Entry &entry, bool timed);

    QList<Entry> m_entries; // oldest first
};
