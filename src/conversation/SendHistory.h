#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The lines the user sent, newest first, walked with Up and Down.
class SendHistory
{
public:
    // A non-empty line goes to the head; the position returns to 0.
    void add(const QString &line);
    // Up: the entry at the position (when there is one), then the position moves on.
    std::optional<QString> up();
    // Down: when the position is above 0, it moves back and gives that entry.
    std::optional<QString> down();

    int position() const { return m_position; }
    const QStringList &entries() const { return m_entries; }

    static constexpr int MaxEntries = 500;

private:
    QStringList m_entries;
    int m_position = 0;
};
