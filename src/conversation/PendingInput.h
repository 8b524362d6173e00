#pragma once

#include <QString>

#include <optional>

// A line the user sent while the chat connection was being restored. It stays in the input line,
// shown as waiting, and goes out when the room is joined again, unless the user changed it in the
// meantime (then it is an ordinary text of the input again and nothing goes by itself).
class PendingInput
{
public:
    bool isPending() const { return m_pending.has_value(); }
    QString text() const { return m_pending.value_or(QString()); }

    // Enter was pressed on this text while offline.
    void hold(const QString &text);
    // The input line's text changed by the user's hand: a different text is no longer waiting.
    // Answers whether the waiting ended.
    bool inputEdited(const QString &current);
    // Back in the chat: the line to send, when the input still holds the waiting one.
    std::optional<QString> release(const QString &current);

private:
    std::optional<QString> m_pending;
};
