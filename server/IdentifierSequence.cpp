/*
 * Hands out growing chat identifiers: start() begins at the clock time or the stored reservation,
 * whichever is larger, and reserves a block on disk; next() returns the numbers one by one and
 * reserves the next block each time the reservation is reached.
 */
#include "IdentifierSequence.h"

#include "ServerLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

// Without a clock, milliseconds since the epoch times 1000 give microseconds at millisecond
// resolution.
IdentifierSequence::IdentifierSequence(QString stateFolder, Clock clock)
    : m_folder(std::move(stateFolder))
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch() * 1000; }))
{
}

QString IdentifierSequence::path() const
{
    return m_folder.isEmpty() ? QString() : m_folder + u"/identifiers"_s;
}

void IdentifierSequence::start(QString *warning)
{
    m_started = true;
    // A clock at or below 1000 still starts the sequence at 1000.
    m_next = quint64(qMax<qint64>(m_clock(), 1000));
    if (m_folder.isEmpty())
        return;
    QFile file(path());
    if (file.exists()) {
        bool ok = false;
        quint64 stored = 0;
        // A file of 64 bytes or more is treated as unreadable, so it only gives a warning.
        if (file.open(QIODevice::ReadOnly) && file.size() < 64)
            stored = file.readAll().trimmed().toULongLong(&ok);
        if (ok)
            m_next = qMax(m_next, stored);
        else if (warning)
            *warning = path() + u" is not a number of the service: ignored"_s;
    }
    QString error;
    if (!reserve(m_next + Block, &error) && warning)
        *warning = error;
}

bool IdentifierSequence::reserve(quint64 upTo, QString *error)
{
    // Reserved in memory even when the disk fails: the numbers stay new in this run.
    m_reserved = upTo;
    if (m_folder.isEmpty())
        return true;
    if (!QDir().mkpath(m_folder)) {
        *error = u"cannot create "_s + m_folder;
        return false;
    }
    QSaveFile file(path());
    const QByteArray text = QByteArray::number(upTo) + '\n';
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        *error = u"cannot write "_s + path() + u": "_s + file.errorString();
        return false;
    }
    return true;
}

quint64 IdentifierSequence::next()
{
    if (!m_started)
        start();
    // Starting at 5000000 reserves up to 5000000 + Block = 5100000; when m_next reaches 5100000,
    // 5200000 is reserved before that number is returned, and a failed write still returns it.
    if (m_next >= m_reserved) {
        QString error;
        if (!reserve(m_next + Block, &error))
            ServerLog::error(u"state"_s, error);
    }
    return m_next++;
}
