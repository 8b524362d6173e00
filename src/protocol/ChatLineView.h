#pragma once

#include "ChatField.h"
#include "ChatFields.h"
#include "ChatLineCodec.h"
#include "ChatLineTexts.h"

#include <QByteArrayView>
#include <QVarLengthArray>

// One received chat line cut into its fields where it lies: the command code as a number and a
// view of each field, found by one pass over the bytes. Nothing is decoded or copied; a handler
// turns the fields it needs into texts, which the view's ChatLineTexts makes once per field. The view holds pointers into the bytes it was given: they
// must outlive it, and it cannot be copied (its field list points into itself).
//
// The cut is the line dispatcher's: the command is the text before the first tab, the parameters
// are cut at every later tab; empty fields between tabs are kept, an empty last field (a line
// ending with a tab) is not; a carriage return at the end is dropped.
class ChatLineView
{
public:
    ChatLineView() = default;
    ChatLineView(const ChatLineView &) = delete;
    ChatLineView &operator=(const ChatLineView &) = delete;

    // Cuts one line (without its line feed). False, and an empty view, when the last UTF-8
    // sequence of a field is cut short: such a line is not dispatched.
    bool parse(const char *data, qsizetype size) { return cut(data, size, true); }
    bool parse(QByteArrayView line) { return parse(line.data(), line.size()); }

    // The command as a number; -1 unless it is one to nine decimal digits.
    int code() const { return m_code; }
    ChatField command() const { return m_fields.isEmpty() ? ChatField() : m_fields.front(); }
    ChatFields params() const
    {
        return m_fields.size() > 1 ? ChatFields(m_fields.constData() + 1, m_fields.size() - 1) : ChatFields();
    }
    qsizetype paramCount() const { return m_fields.size() > 1 ? m_fields.size() - 1 : 0; }
    // Parameter i (p0, p1...), or the empty field beyond the end.
    ChatField param(qsizetype i) const { return params().at(i); }

    // The command and every parameter as program texts.
    ChatLine toChatLine() const;

private:
    // The cut alone; with checkSequences false the fields are not checked for a cut-short last
    // sequence (the line codec decodes every field anyway, and refuses the line then).
    bool cut(const char *data, qsizetype size, bool checkSequences);
    friend std::optional<ChatLine> ChatLineCodec::decode(const char *data, qsizetype size);

    ChatLineTexts m_texts;
    QVarLengthArray<ChatField, 96> m_fields; // the command, then the parameters (a member list of ten)
    int m_code = -1;
};
