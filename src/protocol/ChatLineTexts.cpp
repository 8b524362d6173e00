#include "ChatLineTexts.h"

#include "CodePage.h"

#include <algorithm>
#include <utility>

namespace {

// Decodes a field into `dst`: its number of characters, or -1 when its last sequence is cut short.
qsizetype decodeField(const char *data, qsizetype size, bool ascii, char16_t *dst)
{
    if (!ascii)
        return CodePage::decodeChatUtf8(data, size, dst);
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    for (qsizetype i = 0; i < size; ++i)
        dst[i] = p[i];
    return size;
}

} // namespace

void ChatLineTexts::reset(const char *line, qsizetype size, qsizetype fieldCount)
{
    m_line = line;
    m_size = size;
    m_fieldCount = fieldCount;
    m_block = QString();
    m_chars = nullptr;
}

QString ChatLineTexts::text(qsizetype index, const char *data, qsizetype size, bool ascii) const
{
    if (size == 0)
        return {};
    const qsizetype offset = data - m_line;
    const bool inLine = m_line && offset >= 0 && offset + size <= m_size && index >= 0 && index < m_fieldCount;
    if (!inLine || m_size > MaxSharedLine) {
        QString alone(size, Qt::Uninitialized);
        const qsizetype n = decodeField(data, size, ascii, reinterpret_cast<char16_t *>(alone.data()));
        if (n < 0)
            return {};
        alone.truncate(n);
        return alone;
    }
    if (!m_chars) {
        // The line's size in characters holds every text and the null after each: after a field
        // comes its tab, or the end of the line where the block has its own terminating null.
        m_block = QString(m_size, Qt::Uninitialized);
        m_chars = m_block.data_ptr().data(); // the block itself: no copy of it is made
        m_lengths.resize(m_fieldCount);
        std::fill(m_lengths.begin(), m_lengths.end(), -1);
    }
    int &length = m_lengths[index];
    char16_t *const chars = m_chars + offset;
    if (length < 0) {
        const qsizetype n = decodeField(data, size, ascii, chars);
        if (n < 0)
            return {};
        chars[n] = u'\0';
        length = static_cast<int>(n);
    }
    // A text of the block: one more reference to it, pointing at the field's characters.
    QString::DataPointer shared = std::as_const(m_block).data_ptr();
    shared.ptr = chars;
    shared.size = length;
    return QString(std::move(shared));
}
