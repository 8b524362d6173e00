#pragma once

#include "ChatMessage.h"

#include <QString>

#include <memory>
#include <vector>

class QTemporaryFile;

// Messages that left the memory of a conversation: chunks of consecutive messages, compressed and
// appended to a temporary file that only this process reads (created on the first chunk, removed
// with the conversation). A chunk is read back whole.
class MessageSpill
{
public:
    // folder: where the temporary file goes (the system's temporary folder by default).
    explicit MessageSpill(QString folder = QString());
    ~MessageSpill();
    MessageSpill(const MessageSpill &) = delete;
    MessageSpill &operator=(const MessageSpill &) = delete;

    // Writes the messages numbered first, first + 1 ...; false when the file cannot be written.
    bool write(qint64 first, const std::vector<TChatMessage> &messages);
    // The chunk holding a message: its first number and its messages; false when none holds it or
    // it cannot be read.
    bool read(qint64 id, qint64 &first, std::vector<TChatMessage> &messages) const;
    bool holds(qint64 id) const;
    void clear();

    // Bytes written to the file.
    qint64 bytes() const { return m_bytes; }
    QString fileName() const;

    static QByteArray encode(const std::vector<TChatMessage> &messages);
    static bool decode(const QByteArray &bytes, std::vector<TChatMessage> &messages);

private:
    struct TChunk {
        qint64 first;
        qint64 count;
        qint64 offset;
        qint64 size;
    };
    const TChunk *chunkOf(qint64 id) const;

    QString m_folder;
    std::unique_ptr<QTemporaryFile> m_file;
    std::vector<TChunk> m_chunks; // by first number
    qint64 m_bytes = 0;
};
