#include "ChatLineView.h"

#include "ChatCodes.h"

#include <QtAlgorithms>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(Q_CC_GNU) || defined(Q_CC_CLANG)
#define ORBELIA_INLINE_LAMBDA __attribute__((always_inline))
#else
#define ORBELIA_INLINE_LAMBDA
#endif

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
//
// The lenient decoding walks from the first byte, so a sequence can start anywhere; but a byte
// can only be swallowed by a lead byte (0xC0 and above) at most five bytes before it. A position
// with no lead byte among the five before it is therefore where a sequence starts, and the walk
// from there to the end is the walk from the first byte. Such a position is almost always among
// the last few bytes of a text, so the check costs a few bytes instead of the whole field.
inline bool sequencesComplete(const unsigned char *p, qsizetype size)
{
    if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN && size >= 8) {
        // Most often none of the last five bytes is a lead byte: the end itself is such a position.
        quint64 last;
        std::memcpy(&last, p + size - 8, 8);
        if ((last & (last << 1) & kHighBits & 0xFFFFFFFFFF000000ULL) == 0)
            return true;
    }
    qsizetype start = size;
    for (qsizetype k = size; k > 0 && start - k < 5;) {
        --k;
        if (p[k] >= 0xC0)
            start = k;
    }
    qsizetype i = start;
    while (i < size)
        i += sequenceLength(p[i]);
    return i == size;
}

} // namespace

bool ChatLineView::cut(const char *data, qsizetype size, bool checkSequences)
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
    quint64 bits = 0; // not 0 once a byte of the current field is above 0x7F
    bool complete = true;
    // Inlined where fields are found: a call per field shows in the cost of a member list.
    const auto field = [&](const unsigned char *to) ORBELIA_INLINE_LAMBDA {
        const bool ascii = bits == 0;
        if (!ascii && checkSequences)
            complete = complete && sequencesComplete(start, to - start);
        m_fields.append(ChatField(reinterpret_cast<const char *>(start), to - start, ascii, &m_texts, m_fields.size()));
    };
#if defined(__SSE2__)
    // Sixteen bytes at a time where the processor compares them at once: one mask of the tabs and
    // one of the bytes above 0x7F per block.
    const __m128i tabBytes = _mm_set1_epi8('\t');
    while (end - p >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        unsigned tabs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, tabBytes)));
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(block));
        if (!tabs) {
            bits |= high;
            p += 16;
            continue;
        }
        unsigned from = 0; // first byte of the block in the current field
        do {
            const unsigned at = qCountTrailingZeroBits(tabs);
            bits |= high & ((1u << at) - 1) & (~0u << from);
            field(p + at);
            start = p + at + 1;
            bits = 0;
            from = at + 1;
            tabs &= tabs - 1;
        } while (tabs);
        bits |= high & (~0u << from);
        p += 16;
    }
#endif
    while (Q_BYTE_ORDER == Q_LITTLE_ENDIAN && end - p >= 8) {
        // Eight bytes at a time. The tab mask is exact in every byte (no borrow crosses bytes), so
        // all the tabs of the block are taken from one load.
        quint64 block;
        std::memcpy(&block, p, 8);
        const quint64 x = block ^ (kOnes * '\t');
        quint64 tabs = ~(((x & ~kHighBits) + ~kHighBits) | x | ~kHighBits);
        const quint64 high = block & kHighBits;
        if (!tabs) {
            bits |= high;
            p += 8;
            continue;
        }
        int from = 0; // first byte of the block in the current field
        do {
            const int at = qCountTrailingZeroBits(tabs) / 8;
            if (at > from)
                bits |= high & (~quint64(0) >> (64 - 8 * at)) & (~quint64(0) << (8 * from));
            field(p + at);
            start = p + at + 1;
            bits = 0;
            from = at + 1;
            tabs &= tabs - 1;
        } while (tabs);
        if (from < 8)
            bits |= high & (~quint64(0) << (8 * from));
        p += 8;
    }
    for (; p < end; ++p) {
        const unsigned char c = *p;
        if (c == '\t') {
            field(p);
            start = p + 1;
            bits = 0;
        } else {
            bits |= c & 0x80u;
        }
    }
    // A line ending with a tab has no last field: nothing is added for it.
    if (start < end || m_fields.isEmpty())
        field(end);

    if (!complete) {
        m_fields.clear();
        m_texts.reset(nullptr, 0, 0);
        return false;
    }
    m_texts.reset(data, size, m_fields.size());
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
