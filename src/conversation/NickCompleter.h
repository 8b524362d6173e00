#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Completes the nickname being typed in an input line: Tab completes the word before the caret
// from the nicknames given (the most recent speakers first, then the others in name order), Tab
// again at the same place gives the next one, round. A nickname completed at the start of the line
// is followed by ": ", elsewhere by a blank.
class NickCompleter
{
public:
    struct TCompletion {
        QString text;
        int cursor = 0;
    };

    // Someone spoke: first of the speakers from now on.
    void noteSpeaker(const QString &nick);
    void clearSpeakers() { m_speakers.clear(); }
    QStringList speakers() const { return m_speakers; }

    // Tab pressed in a text with the caret at cursor; nicks: who may be completed. Nothing when the
    // word before the caret starts no nickname.
    std::optional<TCompletion> complete(const QString &text, int cursor, const QStringList &nicks);
    // The nicknames that complete a prefix, in their order.
    QStringList candidates(const QString &prefix, const QStringList &nicks) const;

    // Speakers remembered.
    static constexpr int MaxSpeakers = 50;

private:
    QString replaced(int index) const;

    QStringList m_speakers; // the most recent first
    // The cycle under way: the text before the completed word, what followed the caret, the
    // candidates, and what the last completion left (text and caret).
    QStringList m_cycle;
    int m_index = -1;
    QString m_before;
    QString m_after;
    QString m_lastText;
    int m_lastCursor = -1;
};
