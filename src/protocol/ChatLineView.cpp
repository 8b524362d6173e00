#include "ChatLineView.h"

#include "ChatCodes.h"

#include <QtAlgorithms>

#include <cstring>

namespace {

constexpr quint64 kHighBits = 0x8080808080808080ULL;
constexpr quint64 kOnes = 0x0101010101010101ULL;

// How many bytes a sequence takes, from its lead byte alone (the lenient decoding's rule: the
// following bytes are not checked, a stray continuation byte stands alone).
constexpr unsigned char sequenceLength(unsigned char lead)
{
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : lead < 0xFC ? 5 : 6;
}

// Whether the field's last sequence ends inside it. Only fields with bytes above 0x7F get here.
bool sequencesComplete(const unsigned char *p, qsizetype size)
{
    qsizetype i = 0;
    while (i < size) {
        // Runs of ASCII go eight bytes at a time.
        while (size - i >= 8) {
            quint64 block;
            std::memcpy(&block, p + i, 8);
            if (block & kHighBits)
                break;
            i += 8;
        }
        if (i >= size)
            break;
        i += sequenceLength(p[i]);
    }
    return i == size;
}

} // namespace

bool ChatLineView::parse(const char *data, qsizetype size)
{
    m_fields.clear();
    m_code = -1;
    if (size > 0 && data[size - 1] == '\r')
        --size;
    // One pass over the bytes finds the tabs and whether each field is plain ASCII. The tab search
    // is exact: a tab always ends a field, whatever byte comes before it.
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    const auto *end = p + size;
    const unsigned char *start = p;
    quint64 bits = 0;
    const auto field = [&](const unsigned char *from, const unsigned char *to) {
        m_fields.append(ChatField(reinterpret_cast<const char *>(from), to - from, (bits & kHighBits) == 0));
    };
    while (Q_BYTE_ORDER == Q_LITTLE_ENDIAN && end - p >= 8) {
        // Eight bytes at a time: the lowest flagged byte of the zero-byte test is exact.
        quint64 block;
        std::memcpy(&block, p, 8);
        const quint64 x = block ^ (kOnes * '\t');
        const quint64 tabs = (x - kOnes) & ~x & kHighBits;
        if (!tabs) {
            bits |= block;
            p += 8;
            continue;
        }
        const int at = qCountTrailingZeroBits(tabs) / 8;
        if (at > 0)
            bits |= block & (~quint64(0) >> (64 - 8 * at));
        p += at;
        field(start, p);
        ++p;
        start = p;
        bits = 0;
    }
    for (; p < end; ++p) {
        const unsigned char c = *p;
        if (c == '\t') {
            field(start, p);
            start = p + 1;
            bits = 0;
        } else {
            bits |= c;
        }
    }
    // A line ending with a tab has no last field: nothing is added for it.
    if (start < end || m_fields.isEmpty())
        field(start, end);

    for (const ChatField &f : std::as_const(m_fields)) {
        if (!f.isAscii()) {
            const QByteArrayView bytes = f.bytes();
            if (!sequencesComplete(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size())) {
                m_fields.clear();
                return false;
            }
        }
    }
    const ChatField command = m_fields.front();
    // A command written with UTF-8 sequences that stand for digits is still that number.
    m_code = command.isAscii() ? ChatCodes::parse(command.bytes()) : ChatCodes::parse(command.toString());
    return true;
}

ChatLine ChatLineView::toChatLine() const
{
    ChatLine line;
    line.command = command().toString();
    const ChatFields fields = params();
    line.params.resize(fields.size());
    QString *param = line.params.data();
    for (const ChatField &f : fields)
        *param++ = f.toString();
    return line;
}
