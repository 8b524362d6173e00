#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Reads a fuzz input as a few choices and pieces: byte() takes one byte (0 once the input is used
// up), piece() the bytes up to the next record separator (0x1E) or the end, rest() all that is left.
// Seed files stay easy to write by hand: "<choice bytes>text\x1Etext\x1E...".
class FuzzInput
{
public:
    static constexpr char Separator = '\x1E';

    FuzzInput(const uint8_t *data, size_t size)
        : m_data(reinterpret_cast<const char *>(data))
        , m_size(static_cast<qsizetype>(size))
    {
    }

    bool atEnd() const { return m_at >= m_size; }

    uint8_t byte() { return atEnd() ? 0 : static_cast<uint8_t>(m_data[m_at++]); }

    QByteArray piece()
    {
        qsizetype end = m_at;
        while (end < m_size && m_data[end] != Separator)
            ++end;
        const QByteArray out(m_data + m_at, end - m_at);
        m_at = end < m_size ? end + 1 : end;
        return out;
    }

    QByteArray rest()
    {
        const QByteArray out(m_data + m_at, m_size - m_at);
        m_at = m_size;
        return out;
    }

private:
    const char *m_data;
    qsizetype m_size;
    qsizetype m_at = 0;
};

// A folder of the process for the files a target writes, in memory when /dev/shm is there (the
// atomic writes synchronise the disk on every commit), removed at exit.
inline QString fuzzScratchFolder()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/orbelia-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/orbelia-fuzz-XXXXXX"));
    if (!dir.isValid())
        std::abort();
    return dir.path();
}
