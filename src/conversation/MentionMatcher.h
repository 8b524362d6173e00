#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The one rule of what mentions the user in a room, for the room's view (the mark, the sound), the
// Mentions window and the desktop notifications alike: their nickname written in the text as it is
// (case and all) or in the sender's nickname (their own line coming back), or written as a word of
// its own in any case; or one of their highlight words, matched whole and without regard to case
// ('*' in a word stands for any letters, '?' for one). The nickname is the session identity's, set
// when it is known (not line by line).
class MentionMatcher
{
public:
    void setAlias(const QString &alias);
    void setWords(const QStringList &words);
    QStringList words() const { return m_words; }

    // Whether a line of `sender` with that text (style digits left out) mentions the user, in what a
    // view shows of the text (RenderLimits::shownPart): a flood of 500,000 characters costs what
    // its shown part costs.
    bool mentions(const QString &text, const QString &sender) const;
    // The [from, to) characters of each mention in a text.
    QList<QPair<int, int>> ranges(const QString &text) const;

    // The highlight words of a preference text: separated by ';' or ',', blanks trimmed.
    static QStringList parseWords(const QString &text);

private:
    void rebuild();

    QString m_alias;
    QStringList m_words;
    QRegularExpression m_expression;
};
