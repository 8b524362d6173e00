#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Whether a room line mentions the user: their nickname, or one of their highlight words. A word
// is matched whole and without regard to case; '*' in a word stands for any letters, '?' for one.
class MentionMatcher
{
public:
    void setAlias(const QString &alias);
    void setWords(const QStringList &words);
    QStringList words() const { return m_words; }

    bool matches(const QString &text) const;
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
