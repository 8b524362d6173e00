/*
 * Moves blocks of messages out of memory into one temporary file and reads them back. write
 * appends a compressed block made by encode and records it as a chunk (first id, count, offset,
 * size) in m_chunks, which is kept sorted by first id. chunkOf finds the chunk whose id range
 * holds a given id, and read reloads that whole chunk through decode. The file is created on the
 * first write that has messages, and goes away with clear or with the object.
 */
#include "MessageSpill.h"

#include <QDataStream>
#include <QDir>
#include <QTemporaryFile>

#include <algorithm>

namespace {
constexpr quint32 kMagic = 0x4F524253; // "ORBS"
}

MessageSpill::MessageSpill(QString folder)
    : m_folder(folder.isEmpty() ? QDir::tempPath() : std::move(folder))
{
}

MessageSpill::~MessageSpill() = default;

QString MessageSpill::fileName() const
{
    return m_file ? m_file->fileName() : QString();
}

QByteArray MessageSpill::encode(const std::vector<TChatMessage> &messages)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // A header of the magic number and the message count comes first; each message is followed by
    // its run count and then its runs, field by field.
    out << kMagic << quint32(messages.size());
    for (const TChatMessage &m : messages) {
        out << m.time << m.sender << m.text << m.paragraphStyle << quint32(m.runs.size());
        for (const TChatRun &r : m.runs)
            out << r.kind << r.effectFlags << r.colourStep << r.sizeStep << r.style << r.length << r.index;
    }
    return qCompress(bytes, 3);
}

bool MessageSpill::decode(const QByteArray &compressed, std::vector<TChatMessage> &messages)
{
    // Corrupt input decompresses to an empty array, so reading magic fails and it stays 0, which
    // decode rejects.
    const QByteArray bytes = qUncompress(compressed);
    QDataStream in(bytes);
    quint32 magic = 0;
    quint32 count = 0;
    in >> magic >> count;
    if (magic != kMagic)
        return false;
    // messages is cleared only once the magic number matches. After a later failure, it can hold
    // the messages decoded so far.
    messages.clear();
    messages.reserve(count);
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        TChatMessage m;
        quint32 runs = 0;
        in >> m.time >> m.sender >> m.text >> m.paragraphStyle >> runs;
        // The declared run count is bounded by the text size plus 65536 before reserve, so a
        // damaged count cannot request a huge allocation.
        if (runs > quint32(m.text.size()) + 65536u)
            return false;
        m.runs.reserve(runs);
        for (quint32 k = 0; k < runs && in.status() == QDataStream::Ok; ++k) {
            TChatRun r;
            in >> r.kind >> r.effectFlags >> r.colourStep >> r.sizeStep >> r.style >> r.length >> r.index;
            m.runs.append(r);
        }
        messages.push_back(std::move(m));
    }
    // Success needs a clean stream and exactly count messages, because the loops stop early on the
    // first stream error.
    return in.status() == QDataStream::Ok && messages.size() == count;
}

bool MessageSpill::write(qint64 first, const std::vector<TChatMessage> &messages)
{
    if (messages.empty())
        return true;
    if (!m_file) {
        auto file = std::make_unique<QTemporaryFile>(
            QDir(m_folder).filePath(QStringLiteral("orbelia-conversation-XXXXXX")));
        if (!file->open())
            return false;
        m_file = std::move(file);
    }
    const QByteArray bytes = encode(messages);
    // Blocks are appended at m_bytes, the end of what has been written, so earlier chunks are
    // never overwritten.
    const qint64 offset = m_bytes;
    // On failure m_bytes is not advanced, so the next write overwrites any partly written bytes.
    if (!m_file->seek(offset) || m_file->write(bytes) != bytes.size())
        return false;
    m_bytes += bytes.size();
    const TChunk chunk{first, qint64(messages.size()), offset, bytes.size()};
    // Inserting at lower_bound keeps m_chunks sorted even when blocks are written out of id order:
    // with chunks starting at 100 and 300, a block at 200 goes between them.
    const auto at = std::lower_bound(m_chunks.begin(), m_chunks.end(), first,
                                     [](const TChunk &c, qint64 id) { return c.first < id; });
    m_chunks.insert(at, chunk);
    return true;
}

const MessageSpill::TChunk *MessageSpill::chunkOf(qint64 id) const
{
    // upper_bound finds the first chunk that starts after id, so only the chunk before it can hold
    // id. With chunks [100,150) and [300,350), id 120 finds the first, and id 200 finds none
    // because 200 is past 150.
    auto it = std::upper_bound(m_chunks.begin(), m_chunks.end(), id,
                               [](qint64 value, const TChunk &c) { return value < c.first; });
    if (it == m_chunks.begin())
        return nullptr;
    --it;
    return id < it->first + it->count ? &*it : nullptr;
}

bool MessageSpill::holds(qint64 id) const
{
    return chunkOf(id) != nullptr;
}

bool MessageSpill::read(qint64 id, qint64 &first, std::vector<TChatMessage> &messages) const
{
    const TChunk *chunk = chunkOf(id);
    // The whole chunk is read back, and first tells the caller which id messages[0] has.
    if (!chunk || !m_file || !m_file->seek(chunk->offset))
        return false;
    const QByteArray bytes = m_file->read(chunk->size);
    // A block that decodes to a different number of messages than was recorded is rejected.
    if (bytes.size() != chunk->size || !decode(bytes, messages) || qint64(messages.size()) != chunk->count)
        return false;
    first = chunk->first;
    return true;
}

void MessageSpill::clear()
{
    // Resetting closes and removes the temporary file, so the next write starts a new file at
    // offset 0.
    m_file.reset();
    m_chunks.clear();
    m_bytes = 0;
}
