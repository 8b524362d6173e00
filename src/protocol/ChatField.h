#pragma once

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>

class ChatLineTexts;

// One field of a received chat line, seen inside the line's own bytes: nothing is copied or
// decoded until a handler asks for the text. A view is valid only as long as the bytes of its line
// (for a line from the session: during the signal that carries it); a handler that keeps a value
// keeps its toString(). The texts of a view's fields come from the view's ChatLineTexts: every field
// a handler reads costs no allocation of its own, and a field read twice is decoded once.
//
// Fields come from ChatLineView, which has checked that no UTF-8 sequence of the line is cut
// short; a field made by hand from such bytes reads as the empty text.
class ChatField
{
public:
    constexpr ChatField() = default;
    constexpr ChatField(const char *data, qsizetype size, bool ascii)
        : m_data(data)
        , m_size(size)
        , m_ascii(ascii)
    {
    }
    // A field of a line whose texts `texts` makes (the field's `index` in the line).
    constexpr ChatField(const char *data, qsizetype size, bool ascii, const ChatLineTexts *texts, qsizetype index)
        : m_data(data)
        , m_size(size)
        , m_texts(texts)
        , m_index(static_cast<int>(index))
        , m_ascii(ascii)
    {
    }

    bool isEmpty() const { return m_size == 0; }
    // The raw bytes on the wire (UTF-8, not decoded).
    QByteArrayView bytes() const { return {m_data, m_size}; }
    // Whether every byte is below 0x80 (the text is then the bytes themselves).
    bool isAscii() const { return m_ascii; }

    // The field as a program text: UTF-8 decoded leniently, characters outside the code page
    // become '?'. The short texts the chat repeats most ("0", "-1", "64", ages) come from shared
    // copies, without an allocation.
    QString toString() const;
    // The same, keeping only the first `width` characters (the fixed widths of the records).
    QString toString(qsizetype width) const;
    // The decimal number of the text, as QString::toInt reads it; 0 and ok false when it is none.
    int toInt(bool *ok = nullptr) const;

    // Whether the field's text is exactly `text` (compared as decoded, so a field written with
    // over-long UTF-8 sequences compares as the characters they stand for).
    bool is(QLatin1StringView text) const;
    friend bool operator==(const ChatField &field, QLatin1StringView text) { return field.is(text); }
    friend bool operator!=(const ChatField &field, QLatin1StringView text) { return !field.is(text); }

private:
    const char *m_data = nullptr;
    qsizetype m_size = 0;
    const ChatLineTexts *m_texts = nullptr; // null for a field made by hand: its text is its own
    int m_index = 0;                         // a line of a few megabytes at most: fewer fields than that
    bool m_ascii = true;
};
