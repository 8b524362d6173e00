#pragma once

#include "ChatField.h"

#include <QStringList>

// A run of fields of one received line (all its parameters, or those from a group's start), seen
// inside the line like ChatField and valid as long as the line's bytes. Reading beyond the end
// answers an empty field, never memory past the line.
class ChatFields
{
public:
    ChatFields() = default;
    ChatFields(const ChatField *fields, qsizetype count)
        : m_fields(fields)
        , m_count(count > 0 ? count : 0)
    {
    }

    qsizetype size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // Field i, or the empty field when i is outside the run.
    ChatField at(qsizetype i) const { return i >= 0 && i < m_count ? m_fields[i] : ChatField(); }
    ChatField operator[](qsizetype i) const { return at(i); }
    const ChatField *begin() const { return m_fields; }
    const ChatField *end() const { return m_fields + m_count; }

    // The fields from `from` on (none when `from` is past the end).
    ChatFields mid(qsizetype from) const
    {
        if (from <= 0)
            return *this;
        return from >= m_count ? ChatFields() : ChatFields(m_fields + from, m_count - from);
    }

    // Every field as a program text, for the readers that take a list.
    QStringList toStringList() const
    {
        QStringList out;
        out.reserve(m_count);
        for (const ChatField &field : *this)
            out.append(field.toString());
        return out;
    }

private:
    const ChatField *m_fields = nullptr;
    qsizetype m_count = 0;
};
