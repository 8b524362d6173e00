#pragma once

#include <QString>
#include <QVarLengthArray>

// The texts of the fields of one received line, made when a handler first asks for them, in one
// block of characters that they share: a line costs one allocation however many of its fields are
// read, and a field read again (by the next receiver of the line's event) is neither decoded nor
// allocated again. Each text lies at its field's byte offset in the block (a byte gives at most one
// character, and the tab after a field leaves room for the text's terminating null), so the texts
// never overlap.
//
// A text keeps the whole block alive as long as it lives: at most twice the bytes of its line, since
// only lines of up to MaxSharedLine bytes share a block; the fields of a longer line get a text of
// their own each time they are read. A text taken from the block is an ordinary QString: changing it
// copies it first while the block is shared.
class ChatLineTexts
{
public:
    static constexpr qsizetype MaxSharedLine = 64 * 1024;

    ChatLineTexts() = default;
    ChatLineTexts(const ChatLineTexts &) = delete;
    ChatLineTexts &operator=(const ChatLineTexts &) = delete;

    // Starts a line of `fieldCount` fields; texts of the previous line keep their own block.
    void reset(const char *line, qsizetype size, qsizetype fieldCount);

    // The text of field `index`, whose bytes lie in the line at [data, data + size): UTF-8 decoded
    // leniently (bytes below 0x80 only when `ascii`), characters outside the code page as '?'. The
    // null text when the field's last sequence is cut short.
    QString text(qsizetype index, const char *data, qsizetype size, bool ascii) const;

private:
    const char *m_line = nullptr;
    qsizetype m_size = 0;
    qsizetype m_fieldCount = 0;
    // Made at the first text asked for. m_chars is the block's characters, written directly: the
    // only characters written are those of fields no text shows yet.
    mutable QString m_block;
    mutable char16_t *m_chars = nullptr;
    mutable QVarLengthArray<int, 96> m_lengths; // characters of each field's text, -1 before it is made
};
