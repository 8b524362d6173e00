#pragma once

#include <QList>
#include <QString>

#include <optional>

// Private conversations waiting for their correspondent's profile (82): a message from someone who
// has no window yet, or a conversation the user asked for. Each person waits on their own, so two
// people writing at once both get their window, and every line that came meanwhile is kept. The
// list is bounded: a flood of new correspondents drops the oldest waiting ones.
class PendingPrivates
{
public:
    struct Line {
        QString text;
        bool echo = false; // the user's own line coming back
    };
    struct Entry {
        QString ident; // 20
        QString alias; // 32
        bool userOpened = false;
        QList<Line> lines;
    };

    static constexpr int MaxEntries = 32;
    static constexpr int MaxLinesPerEntry = 20;

    // A line from (or to) someone without a window. True when the profile must be asked for (the
    // person was not waiting yet).
    bool addLine(const QString &ident, const QString &alias, const QString &text, bool echo);
    // The user asks for a conversation: true when the profile must be asked for.
    bool request(const QString &ident, const QString &alias);
    // The entry of that identifier, removed; none when nobody with it is waiting.
    std::optional<Entry> take(const QString &ident);

    int size() const { return static_cast<int>(m_entries.size()); }
    bool isWaiting(const QString &ident) const { return find(ident) >= 0; }
    void clear() { m_entries.clear(); }

private:
    qsizetype find(const QString &ident) const;
    Entry &entryFor(const QString &ident, const QString &alias, bool *added);

    QList<Entry> m_entries; // oldest first
};
