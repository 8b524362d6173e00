/*
 * Searches the messages of a conversation model for a text and keeps the occurrences for stepping
 * through them. findAll searches each message's plain text and turns character offsets into
 * paragraph positions through positionOf, where a picture run takes one position. search stores
 * that list and starts at its last, newest entry; next and previous move the index round the list.
 */
#include "ConversationFinder.h"

#include "ChatMessage.h"
#include "ConversationModel.h"

int ConversationFinder::positionOf(const TChatMessage &message, qsizetype character)
{
    // position counts paragraph positions and seen counts text characters; they drift apart by one
    // for each picture passed. With runs text(3), picture, text(2), character 4 gives seen 3,
    // position 4, so 4 + 1 = 5.
    int position = 0;
    qsizetype seen = 0;
    for (const TChatRun &run : message.runs) {
        if (run.kind == TChatRun::Picture) {
            ++position;
            continue;
        }
        if (character < seen + run.length)
            return position + int(character - seen);
        seen += run.length;
        position += run.length;
    }
    // A character past the last text run gives the position after every run.
    return position;
}

QList<TFindMatch> ConversationFinder::findAll(const ConversationModel &model, const QString &text,
                                              Qt::CaseSensitivity sensitivity)
{
    QList<TFindMatch> found;
    if (text.isEmpty())
        return found;
    model.forEach([&](qint64 id, const TChatMessage &message) {
        const QString plain = message.plainText();
        for (qsizetype at = plain.indexOf(text, 0, sensitivity); at >= 0;
             at = plain.indexOf(text, at + text.size(), sensitivity)) {
            const int from = positionOf(message, at);
            // The end comes from the last matched character plus one, so a picture right after the
            // match is not counted in its length.
            const int to = positionOf(message, at + text.size() - 1) + 1;
            found.append({id, from, to - from});
        }
        return true;
    });
    return found;
}

std::optional<qint64> ConversationFinder::findLastMessage(const ConversationModel &model, const QString &text)
{
    std::optional<qint64> last;
    if (text.isEmpty())
        return last;
    model.forEach([&](qint64 id, const TChatMessage &message) {
        // Unlike findAll this test is case-sensitive; each hit overwrites last, so the newest
        // message wins.
        if (message.plainText().contains(text))
            last = id;
        return true;
    });
    return last;
}

void ConversationFinder::search(const ConversationModel &model, const QString &text,
                                Qt::CaseSensitivity sensitivity)
{
    m_matches = findAll(model, text, sensitivity);
    m_current = m_matches.isEmpty() ? -1 : int(m_matches.size()) - 1;
}

void ConversationFinder::clear()
{
    m_matches.clear();
    m_current = -1;
}

std::optional<TFindMatch> ConversationFinder::currentMatch() const
{
    if (m_current < 0 || m_current >= m_matches.size())
        return std::nullopt;
    return m_matches[m_current];
}

std::optional<TFindMatch> ConversationFinder::next()
{
    if (m_matches.isEmpty())
        return std::nullopt;
    // Going round: from the last index, or from -1, next gives 0.
    m_current = (m_current + 1) % int(m_matches.size());
    return currentMatch();
}

std::optional<TFindMatch> ConversationFinder::previous()
{
    if (m_matches.isEmpty())
        return std::nullopt;
    // Adding the size keeps the left side non-negative: from 0 with 5 matches previous gives 4.
    m_current = (m_current - 1 + int(m_matches.size())) % int(m_matches.size());
    return currentMatch();
}
