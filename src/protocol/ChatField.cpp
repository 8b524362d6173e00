#include "ChatField.h"

#include "ChatLineTexts.h"
#include "CodePage.h"

#include <array>
#include <cstring>

namespace {

// Fields are mostly short texts from a small set ("0", "1", "-1", "64", ages, command codes): one
// shared copy of each one-character ASCII text and of each short number (-99 to 999, written
// without leading zeros) saves an allocation per such field. Made once at start-up, so reading
// them costs no check of a first use.
constexpr int kLowestNumber = -99;
constexpr int kHighestNumber = 999;

const std::array<QString, 128> kOneCharTexts = [] {
    std::array<QString, 128> t;
    for (int i = 0; i < 128; ++i)
        t[static_cast<size_t>(i)] = QString(QChar(static_cast<char16_t>(i)));
    return t;
}();

const std::array<QString, kHighestNumber - kLowestNumber + 1> kNumberTexts = [] {
    std::array<QString, kHighestNumber - kLowestNumber + 1> t;
    for (int i = kLowestNumber; i <= kHighestNumber; ++i)
        t[static_cast<size_t>(i - kLowestNumber)] = QString::number(i);
    return t;
}();

const QString *shortNumberText(const char *d, qsizetype size)
{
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
    return &kNumberTexts[static_cast<size_t>((negative ? -value : value) - kLowestNumber)];
}

} // namespace

QString ChatField::toString() const
{
    if (m_size == 0)
        return {};
    if (m_ascii) {
        if (m_size == 1)
            return kOneCharTexts[static_cast<unsigned char>(m_data[0])];
        if (const QString *number = shortNumberText(m_data, m_size))
            return *number;
    }
    if (m_texts)
        return m_texts->text(m_index, m_data, m_size, m_ascii);
    if (m_ascii)
        return QString::fromLatin1(m_data, m_size);
    return CodePage::fromChatUtf8(m_data, m_size).value_or(QString());
}

QString ChatField::toString(qsizetype width) const
{
    if (width < 0)
        return toString();
    // Each byte gives at most one character: a field no longer than the width is kept whole.
    if (m_size <= width)
        return toString();
    if (m_ascii)
        return QString::fromLatin1(m_data, width);
    return toString().left(width);
}

int ChatField::toInt(bool *ok) const
{
    return toString().toInt(ok);
}

bool ChatField::is(QLatin1StringView text) const
{
    if (m_ascii)
        return m_size == text.size() &&
               (m_size == 0 || std::memcmp(m_data, text.data(), size_t(m_size)) == 0);
    return toString() == text;
}
