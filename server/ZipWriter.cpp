/*
 * Builds a zip archive in memory from entries queued by addFile or addFolder, each kept with its
 * UTF-8 name, its bytes and its CRC-32. For each entry, finish() writes a local header followed by
 * the raw data, and builds a matching central directory record on the side. It then appends that
 * directory and the end record, which gives the directory's size and offset. Nothing is
 * compressed, so compressed and uncompressed sizes are equal, and every entry has the same
 * timestamp.
 */
#include "ZipWriter.h"

#include <array>

namespace {

// Zip fields are little-endian: put16 of 0x0800 appends 0x00 and then 0x08.
void put16(QByteArray &out, quint16 v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}

void put32(QByteArray &out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

const std::array<quint32, 256> &crcTable()
{
    // Built once on first use: the standard reflected CRC-32 table that zip uses.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

// 2004-07-13 12:00:00 in MS-DOS form: archives come out the same on every start.
constexpr quint16 kDosTime = (12 << 11);
// MS-DOS date packing puts years since 1980 in bits 9–15, the month in bits 5–8 and the day in
// bits 0–4. The time keeps only the hour, in bits 11–15.
constexpr quint16 kDosDate = ((2004 - 1980) << 9) | (7 << 5) | 13;

} // namespace

quint32 ZipWriter::crc32(const QByteArray &data)
{
    const auto &table = crcTable();
    quint32 c = 0xFFFFFFFFu;
    for (const char ch : data)
        c = table[(c ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void ZipWriter::addFile(const QString &name, const QByteArray &data)
{
    // For a folder name any data is dropped and the CRC is stored as 0, which is the CRC of an
    // empty entry.
    m_entries.append(
        {name.toUtf8(), name.endsWith(u'/') ? QByteArray() : data, name.endsWith(u'/') ? 0u : crc32(data)});
}

void ZipWriter::addFolder(const QString &name)
{
    addFile(name.endsWith(u'/') ? name : name + u'/', {});
}

QByteArray ZipWriter::finish() const
{
    QByteArray out;
    QByteArray central;
    for (const Entry &e : m_entries) {
        // Offset of this entry's local header, recorded in its central directory record so readers
        // can seek straight to it.
        const auto offset = static_cast<quint32>(out.size());
        const auto size = static_cast<quint32>(e.data.size());
        // local file header
        put32(out, 0x04034b50);
        put16(out, 20);     // version needed
        put16(out, 0x0800); // names in UTF-8
        put16(out, 0);      // stored
        put16(out, kDosTime);
        put16(out, kDosDate);
        put32(out, e.crc);
        put32(out, size);
        put32(out, size);
        put16(out, static_cast<quint16>(e.name.size()));
        put16(out, 0);
        out += e.name;
        out += e.data;
        // central directory record
        put32(central, 0x02014b50);
        put16(central, 0x031E); // made by: Unix, 3.0
        put16(central, 20);
        put16(central, 0x0800);
        put16(central, 0);
        put16(central, kDosTime);
        put16(central, kDosDate);
        put32(central, e.crc);
        put32(central, size);
        put32(central, size);
        put16(central, static_cast<quint16>(e.name.size()));
        put16(central, 0); // extra
        put16(central, 0); // comment
        put16(central, 0); // disk
        put16(central, 0); // internal attributes
        const bool folder = e.name.endsWith('/');
        // The high 16 bits hold the Unix mode (a directory with 755, or a regular file with 644).
        // The low bits set the MS-DOS directory flag for folders.
        put32(central, (folder ? 040755u : 0100644u) << 16 | (folder ? 0x10u : 0u));
        put32(central, offset);
        central += e.name;
    }
    // The central directory starts right after the last entry's data, and the end record points
    // back to it with this offset.
    const auto centralOffset = static_cast<quint32>(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<quint16>(m_entries.size()));
    put16(out, static_cast<quint16>(m_entries.size()));
    put32(out, static_cast<quint32>(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}
