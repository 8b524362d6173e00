#include "ChatLineCodec.h"

#include "CodePage.h"

#include <QVarLengthArray>
#include <QtAlgorithms>

#include <array>
#include <cstring>

namespace {

constexpr quint64 kHighBits = 0x8080808080808080ULL;
constexpr quint64 kOnes = 0x0101010101010101ULL;

// Fields are mostly short texts from a small set ("0", "1", "-1", "64", ages, command codes): one
// shared copy of each one-character ASCII text and of each short number (-99 to 999, written
// without leading zeros) saves an allocation per such field.
const QString &oneCharText(unsigned char c)
{
    static const std::array<QString, 128> texts = [] {
        std::array<QString, 128> t;
        for (int i = 0; i < 128; ++i)
            t[static_cast<size_t>(i)] = QString(QChar(static_cast<char16_t>(i)));
        return t;
    }();
    return texts[c];
}

constexpr int kLowestNumber = -99;
constexpr int kHighestNumber = 999;

const QString *shortNumberText(const char *d, qsizetype size)
{
    static const std::array<QString, kHighestNumber - kLowestNumber + 1> numbers = [] {
        std::array<QString, kHighestNumber - kLowestNumber + 1> t;
        for (int i = kLowestNumber; i <= kHighestNumber; ++i)
            t[static_cast<size_t>(i - kLowestNumber)] = QString::number(i);
        return t;
    }();
    if (size < 2 || size > 3)
        return nullptr;
    const bool negative = d[0] == '-';
    qsizetype i = negative ? 1 : 0;
    // No leading zero (nor "-0"): such texts are not the canonical form of their number.
    if (d[i] == '0')
        return nullptr;
    int value = 0;
    for (; i < size; ++i) {
        if (d[i] < '0' || d[i] > '9')
            return nullptr;
        value = value * 10 + (d[i] - '0');
    }
    return &numbers[static_cast<size_t>((negative ? -value : value) - kLowestNumber)];
}

// A field of the line, as found by the scan: where it is and whether it is plain ASCII.
struct Span {
    const char *data;
    qsizetype size;
    bool ascii;
};

// A field as a program text; `ok` is false when its last UTF-8 sequence is cut short.
QString decodeSpan(const Span &span, bool &ok)
{
    ok = true;
    if (span.size == 0)
        return {};
    if (span.ascii) {
        if (span.size == 1)
            return oneCharText(static_cast<unsigned char>(span.data[0]));
        if (const QString *number = shortNumberText(span.data, span.size))
            return *number;
        return QString::fromLatin1(span.data, span.size);
    }
    std::optional<QString> text = CodePage::fromChatUtf8(span.data, span.size);
    ok = text.has_value();
    return ok ? std::move(*text) : QString();
}

} // namespace

namespace ChatLineCodec {

std::optional<ChatLine> decode(const char *data, qsizetype size)
{
    if (size > 0 && data[size - 1] == '\r')
        --size;
    // One pass over the bytes finds the tabs and whether each field is plain ASCII. The tab search
    // is exact: a tab always ends a field, whatever byte comes before it.
    QVarLengthArray<Span, 96> spans;
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    const auto *end = p + size;
    const unsigned char *start = p;
    quint64 bits = 0;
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
        spans.append({reinterpret_cast<const char *>(start), p - start, (bits & kHighBits) == 0});
        ++p;
        start = p;
        bits = 0;
    }
    for (; p < end; ++p) {
        const unsigned char c = *p;
        if (c == '\t') {
            spans.append({reinterpret_cast<const char *>(start), p - start, (bits & kHighBits) == 0});
            start = p + 1;
            bits = 0;
        } else {
            bits |= c;
        }
    }
    // A line ending with a tab has no last field: nothing is added for it.
    if (start < end || spans.isEmpty())
        spans.append({reinterpret_cast<const char *>(start), end - start, (bits & kHighBits) == 0});

    ChatLine line;
    bool ok = true;
    line.command = decodeSpan(spans[0], ok);
    if (!ok)
        return std::nullopt;
    line.params.resize(spans.size() - 1);
    QString *param = line.params.data();
    for (qsizetype i = 1; i < spans.size(); ++i) {
        QString text = decodeSpan(spans[i], ok);
        if (!ok)
            return std::nullopt;
        param[i - 1].swap(text);
    }
    return line;
}

std::optional<ChatLine> decode(const QByteArray &line)
{
    return decode(line.constData(), line.size());
}

QByteArray encode(const QString &command, const QStringList &params)
{
    QByteArray out = CodePage::toChatUtf8(command);
    for (const QString &param : params) {
        out.append('\t');
        out.append(CodePage::toChatUtf8(param));
    }
    out.append('\n');
    return out;
}

QByteArray encodeText(const QString &text)
{
    QByteArray out = CodePage::toChatUtf8(text);
    out.append('\n');
    return out;
}

} // namespace ChatLineCodec
