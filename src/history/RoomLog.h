#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>

class ConversationIndex;

// Keeps the lines of the rooms: logs/salons/<room>.log in the data folder, in the format of the
// private logs (LogFormat). The first line written to a room in a run, and the first of each new
// day, is preceded by a session line, so every line of a room log can be dated when read back.
// Writing is switched by [General] EnregistreLogSalons of config.qel (on by default).
class RoomLog
{
public:
    // index: told of every line written (may be null).
    explicit RoomLog(QString dataFolder, ConversationIndex *index = nullptr);

    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }
    // Where times come from (tests fix them), and the short date format of session lines.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    void setLocale(const QLocale &locale) { m_locale = locale; }

    // The log of a room; the name stays inside logs/salons whatever it holds.
    QString path(const QString &room) const;
    // Appends one message of a room (the text without its four style digits). Line breaks in the
    // nickname or the text become blanks: one message is one line. True when written or when room
    // logs are off; false when the file cannot be written.
    bool append(const QString &room, const QString &nick, const QString &text);
    // As append, but the line waits in memory until flush: a busy room's burst of lines is one write
    // per room log, not an open, a write and a close per line.
    void queue(const QString &room, const QString &nick, const QString &text);
    bool hasPending() const { return !m_pending.isEmpty(); }
    // Writes the waiting lines, in order, and tells the index once per log. False when a log could
    // not be written (its lines are dropped, the others are still written).
    bool flush();

private:
    struct TPending {
        QString room;
        QString text;
        QDateTime last;
    };

    QString m_dataFolder;
    ConversationIndex *m_index;
    bool m_enabled = true;
    std::function<QDateTime()> m_clock;
    QLocale m_locale;
    // The day of the last session line written to each room's log in this run.
    QHash<QString, QDate> m_sessionDay;
    // Lines waiting for flush, per log path, and the order in which the logs were first queued.
    QHash<QString, TPending> m_pending;
    QHash<QString, QString> m_paths; // room name -> log path
    QStringList m_pendingOrder;
};
