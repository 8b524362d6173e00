#include "CodePage.h"

#include <QtAlgorithms>

#include <array>
#include <cstring>

namespace {

// Unicode values of the bytes 0x80..0x9F; the undefined bytes keep their own value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int byteOf(char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return unit;
    for (int i = 0; i < 32; ++i) {
        if (kHigh[static_cast<size_t>(i)] == unit)
            return 0x80 + i;
    }
    return -1;
}

constexpr quint64 kHighBits = 0x8080808080808080ULL;

// Whether a code point of the basic plane is a character of the program's code page
// (Windows-1252, whose five undefined bytes stand for the C1 controls of the same value).
inline bool inCodePage(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    switch (c) {
    case 0x81:
    case 0x8D:
    case 0x8F:
    case 0x90:
    case 0x9D:
    case 0x20AC:
    case 0x201A:
    case 0x0192:
    case 0x201E:
    case 0x2026:
    case 0x2020:
    case 0x2021:
    case 0x02C6:
    case 0x2030:
    case 0x0160:
    case 0x2039:
    case 0x0152:
    case 0x017D:
    case 0x2018:
    case 0x2019:
    case 0x201C:
    case 0x201D:
    case 0x2022:
    case 0x2013:
    case 0x2014:
    case 0x02DC:
    case 0x2122:
    case 0x0161:
    case 0x203A:
    case 0x0153:
    case 0x017E:
    case 0x0178:
        return true;
    default:
        return false;
    }
}

// One field decoded leniently into `dst` (room for `size` characters): the length of a sequence
// comes from its lead byte alone and the following bytes are not checked. A sequence cut short by
// the end of the field is a failure (-1). Characters outside the code page become '?'.
qsizetype decodeUtf8Field(const unsigned char *p, qsizetype size, char16_t *dst)
{
    qsizetype n = 0;
    qsizetype i = 0;
    while (i < size) {
        // Runs of ASCII go eight bytes at a time, and the ASCII bytes before the first other one of
        // a block in one step (French text has an accent every few words).
        while (size - i >= 8) {
            quint64 block;
            std::memcpy(&block, p + i, 8);
            const quint64 high = block & kHighBits;
            if (high) {
                const int ascii = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? qCountTrailingZeroBits(high) / 8 : 0;
                for (int k = 0; k < ascii; ++k)
                    dst[n + k] = p[i + k];
                n += ascii;
                i += ascii;
                break;
            }
            for (int k = 0; k < 8; ++k)
                dst[n + k] = p[i + k];
            n += 8;
            i += 8;
        }
        if (i >= size)
            break;
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            dst[n++] = lead;
            ++i;
            continue;
        }
        if (lead < 0xC0) {
            // A stray continuation byte stands for the code point of the same value.
            dst[n++] = inCodePage(lead) ? lead : u'?';
            ++i;
            continue;
        }
        if (lead < 0xE0) {
            if (size - i < 2)
                return -1;
            const char32_t code = (char32_t(lead & 0x1Fu) << 6) | (p[i + 1] & 0x3Fu);
            dst[n++] = inCodePage(code) ? static_cast<char16_t>(code) : u'?';
            i += 2;
            continue;
        }
        int extra;
        char32_t code;
        if (lead < 0xF0) {
            extra = 2;
            code = lead & 0x0Fu;
        } else if (lead < 0xF8) {
            extra = 3;
            code = lead & 0x07u;
        } else if (lead < 0xFC) {
            extra = 4;
            code = lead & 0x03u;
        } else {
            extra = 5;
            code = lead & 0x01u;
        }
        if (size - i - 1 < extra)
            return -1;
        for (int k = 1; k <= extra; ++k)
            code = (code << 6) | (p[i + k] & 0x3Fu);
        i += 1 + extra;
        dst[n++] = (code <= 0xFFFF && inCodePage(code)) ? static_cast<char16_t>(code) : u'?';
    }
    return n;
}

} // namespace

namespace CodePage {

unsigned char toByte(QChar ch)
{
    const int byte = byteOf(ch.unicode());
    return byte < 0 ? '?' : static_cast<unsigned char>(byte);
}

QChar fromByte(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(kHigh[byte - 0x80]);
    return QChar(static_cast<char16_t>(byte));
}

bool contains(QChar ch)
{
    return byteOf(ch.unicode()) >= 0;
}

QByteArray toWindows1252(const QString &text)
{
    QByteArray out;
    out.resize(text.size());
    char *dst = out.data();
    for (const QChar ch : text)
        *dst++ = static_cast<char>(toByte(ch));
    return out;
}

QString fromWindows1252(const char *data, qsizetype size)
{
    QString out;
    out.resize(size);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < size; ++i)
        dst[i] = fromByte(static_cast<unsigned char>(data[i]));
    return out;
}

QString fromWindows1252(const QByteArray &bytes)
{
    return fromWindows1252(bytes.constData(), bytes.size());
}

QString normalized(const QString &text)
{
    QString out = text;
    for (QChar &ch : out) {
        if (!contains(ch))
            ch = QLatin1Char('?');
    }
    return out;
}

QByteArray toChatUtf8(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() + 8);
    for (const QChar qc : text) {
        // Program texts hold Windows-1252 characters only, all in the basic plane.
        const char16_t c = contains(qc) ? qc.unicode() : u'?';
        if (c < 0x80) {
            out.append(static_cast<char>(c));
        } else if (c < 0x800) {
            out.append(static_cast<char>(0xC0 | (c >> 6)));
            out.append(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.append(static_cast<char>(0xE0 | (c >> 12)));
            out.append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.append(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::optional<QString> fromChatUtf8(const char *data, qsizetype size)
{
    QString text(size, Qt::Uninitialized);
    const qsizetype n = decodeChatUtf8(data, size, reinterpret_cast<char16_t *>(text.data()));
    if (n < 0)
        return std::nullopt;
    text.truncate(n);
    return text;
}

qsizetype decodeChatUtf8(const char *data, qsizetype size, char16_t *out)
{
    return decodeUtf8Field(reinterpret_cast<const unsigned char *>(data), size, out);
}

std::optional<QString> fromChatUtf8(const QByteArray &field)
{
    return fromChatUtf8(field.constData(), field.size());
}

} // namespace CodePage
