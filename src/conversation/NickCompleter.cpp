/*
 * Tab completion of nicknames: candidates() orders the matches (recent speakers first, as kept by
 * noteSpeaker(), then the rest by name). complete() either starts a cycle over them from the word
 * before the caret or, when the text and caret are exactly what its last result left, steps to the
 * next one.
 */
#include "NickCompleter.h"

#include <algorithm>

using namespace Qt::StringLiterals;

void NickCompleter::noteSpeaker(const QString &nick)
{
    if (nick.isEmpty())
        return;
    // Removing before prepending keeps each nick once and moves a repeat speaker to the front;
    // past MaxSpeakers the oldest are dropped.
    m_speakers.removeAll(nick);
    m_speakers.prepend(nick);
    while (m_speakers.size() > MaxSpeakers)
        m_speakers.removeLast();
}

QStringList NickCompleter::candidates(const QString &prefix, const QStringList &nicks) const
{
    QStringList matching;
    for (const QString &nick : nicks) {
        // The prefix match ignores case and keeps each nick once: prefix "al" takes both "Alice"
        // and "alan".
        if (!nick.isEmpty() && nick.startsWith(prefix, Qt::CaseInsensitive) && !matching.contains(nick))
            matching.append(nick);
    }
    QStringList ordered;
    for (const QString &speaker : m_speakers) {
        if (matching.contains(speaker))
            ordered.append(speaker);
    }
    QStringList others;
    for (const QString &nick : std::as_const(matching)) {
        if (!ordered.contains(nick))
            others.append(nick);
    }
    std::sort(others.begin(), others.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return ordered + others;
}

QString NickCompleter::replaced(int index) const
{
    const QString suffix = m_before.isEmpty() ? u": "_s : u" "_s;
    return m_before + m_cycle[index] + suffix;
}

std::optional<NickCompleter::TCompletion> NickCompleter::complete(const QString &text, int cursor,
                                                                  const QStringList &nicks)
{
    cursor = std::clamp(cursor, 0, int(text.size()));
    // Any other text or caret starts over. Example: "hi al" with alan and alice gives "hi alan "
    // (caret 8), then Tab again gives "hi alice ".
    if (!m_cycle.isEmpty() && text == m_lastText && cursor == m_lastCursor) {
        m_index = (m_index + 1) % int(m_cycle.size());
    } else {
        int start = cursor;
        while (start > 0 && !text[start - 1].isSpace())
            --start;
        const QString prefix = text.mid(start, cursor - start);
        m_cycle = prefix.isEmpty() ? QStringList() : candidates(prefix, nicks);
        if (m_cycle.isEmpty()) {
            // Resetting the caret makes the next Tab start fresh instead of continuing a cycle.
            m_lastCursor = -1;
            return std::nullopt;
        }
        m_before = text.left(start);
        m_after = text.mid(cursor);
        m_index = 0;
    }
    const QString head = replaced(m_index);
    m_lastText = head + m_after;
    m_lastCursor = int(head.size());
    return TCompletion{m_lastText, m_lastCursor};
}
