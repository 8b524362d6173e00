#pragma once

#include <QString>

#include <functional>

// The chat identifiers the service hands out, one per session. A client keeps a correspondent's
// identifier for as long as a private conversation is open, so an identifier must never name a
// second person, not even after a restart of the service:
// - the numbers start from the start time in microseconds: a restart comes later, and no service
//   opens more than one session per microsecond over its whole run;
// - with a state folder, the numbers reserved so far are kept in its file `identifiers` (a block
//   at a time, written before any number of the block is handed out), so that a clock set back
//   between two runs cannot bring old numbers back either.
class IdentifierSequence
{
public:
    using Clock = std::function<qint64()>; // microseconds since the epoch
    // Numbers reserved on disk at a time.
    static constexpr quint64 Block = 100000;

    // An empty folder keeps nothing on disk. The clock is the system's by default.
    explicit IdentifierSequence(QString stateFolder, Clock clock = {});

    // Reads what the last run reserved. A file that cannot be read or makes no sense is reported in
    // `warning` and ignored (the start time still keeps the numbers new).
    void start(QString *warning = nullptr);
    // The next identifier. A reservation that cannot be written is reported in the server log.
    quint64 next();

    QString path() const;

private:
    bool reserve(quint64 upTo, QString *error);

    QString m_folder;
    Clock m_clock;
    quint64 m_next = 0;
    quint64 m_reserved = 0;
    bool m_started = false;
};
