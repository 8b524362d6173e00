#pragma once

#include <QList>
#include <QString>

#include <optional>

class ConversationModel;
struct TChatMessage;

// One occurrence of the searched text: its message and its positions there (pictures count one
// position, as in a laid-out paragraph).
struct TFindMatch {
    qint64 id = -1;
    int from = 0;
    int length = 0;
    bool operator==(const TFindMatch &o) const { return id == o.id && from == o.from && length == o.length; }
};

// Finds a text in a whole conversation (what the view holds, what went to the spill file, what came
// back from the log), and walks through the occurrences for the find bar: the newest one first,
// "next" towards newer ones and "previous" towards older ones, both going round.
class ConversationFinder
{
public:
    // Every occurrence, oldest first (occurrences in a message do not overlap).
    static QList<TFindMatch> findAll(const ConversationModel &model, const QString &text,
                                     Qt::CaseSensitivity sensitivity);
    // The position of a character of a message's text.
    static int positionOf(const TChatMessage &message, qsizetype character);
    // The newest message whose text holds a text ("" finds nothing).
    static std::optional<qint64> findLastMessage(const ConversationModel &model, const QString &text);

    // Searches again (the current occurrence becomes the newest one).
    void search(const ConversationModel &model, const QString &text, Qt::CaseSensitivity sensitivity);
    void clear();
    int count() const { return int(m_matches.size()); }
    // 0-based number of the current occurrence, -1 when there is none.
    int current() const { return m_current; }
    std::optional<TFindMatch> currentMatch() const;
    const QList<TFindMatch> &matches() const { return m_matches; }
    std::optional<TFindMatch> next();
    std::optional<TFindMatch> previous();

private:
    QList<TFindMatch> m_matches;
    int m_current = -1;
};
