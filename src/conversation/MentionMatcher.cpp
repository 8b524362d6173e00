/*
 * Keeps the user's nickname and highlight words and compiles them into one case-insensitive
 * expression; setAlias and setWords rebuild it only on change. mentions first looks for the
 * literal nickname in the shown part of the text or sender, then tries the expression. ranges
 * lists the character spans of both kinds of match, sorted and without duplicates.
 */
#include "MentionMatcher.h"

#include "RenderLimits.h"

#include <algorithm>

using namespace Qt::StringLiterals;

void MentionMatcher::setAlias(const QString &alias)
{
    if (alias == m_alias)
        return;
    m_alias = alias;
    rebuild();
}

void MentionMatcher::setWords(const QStringList &words)
{
    // Unchanged words skip the rebuild only when an expression already exists. With an empty
    // pattern, the expression is rebuilt anyway.
    if (words == m_words && !m_expression.pattern().isEmpty())
        return;
    m_words = words;
    rebuild();
}

QStringList MentionMatcher::parseWords(const QString &text)
{
    QStringList words;
    // Duplicates are dropped without regard to case, and the first spelling is kept: "Bob; bob,
    // Ann ,," gives Bob and Ann.
    for (const QString &part : text.split(QRegularExpression(u"[;,]"_s), Qt::SkipEmptyParts)) {
        const QString word = part.trimmed();
        if (!word.isEmpty() && !words.contains(word, Qt::CaseInsensitive))
            words.append(word);
    }
    return words;
}

void MentionMatcher::rebuild()
{
    QStringList alternatives;
    // The trimmed nickname is escaped, so it is matched as written.
    if (!m_alias.trimmed().isEmpty())
        alternatives.append(QRegularExpression::escape(m_alias.trimmed()));
    for (const QString &word : std::as_const(m_words)) {
        // Only '*' and '?' are special: anything else a word holds is matched as written.
        QString pattern;
        for (const QChar c : word) {
            // "chat*" becomes chat\w* and "b?b" becomes b\wb. Every other character, '.' and '('
            // included, is escaped one at a time.
            if (c == u'*')
                pattern += u"\\w*"_s;
            else if (c == u'?')
                pattern += u"\\w"_s;
            else
                pattern += QRegularExpression::escape(QString(c));
        }
        // A word made of a single '*' is left out, because its pattern could match an empty
        // stretch anywhere.
        if (!pattern.isEmpty() && pattern != u"\\w*"_s)
            alternatives.append(pattern);
    }
    if (alternatives.isEmpty()) {
        // With no alias and no usable word, the expression is left empty, and both mentions and
        // ranges test for that before matching.
        m_expression = QRegularExpression();
        return;
    }
    // The lookarounds need a non-word character or the edge of the text on each side, so "bob"
    // matches in "hi bob!" but not in "bobby". Unicode properties make \w cover accented letters.
    m_expression = QRegularExpression(u"(?<![\\w])(?:"_s + alternatives.join(u'|') + u")(?![\\w])"_s,
                                      QRegularExpression::CaseInsensitiveOption |
                                          QRegularExpression::UseUnicodePropertiesOption);
}

bool MentionMatcher::mentions(const QString &text, const QString &sender) const
{
    const QStringView shown = RenderLimits::shownPart(text);
    // This check is case-sensitive and needs no word boundary, so "Bob" is found inside "Bobby"
    // but not in "bob". The expression then finds "bob" as a word of its own in any case.
    if (!m_alias.isEmpty() && (shown.contains(m_alias) || RenderLimits::shownPart(sender).contains(m_alias)))
        return true;
    return !m_expression.pattern().isEmpty() && m_expression.match(shown).hasMatch();
}

QList<QPair<int, int>> MentionMatcher::ranges(const QString &text) const
{
    QList<QPair<int, int>> found;
    // Each search starts after the previous hit, so hits never overlap: alias "aa" in "aaaa" gives
    // [0,2) and [2,4).
    for (qsizetype at = m_alias.isEmpty() ? -1 : text.indexOf(m_alias); at >= 0;
         at = text.indexOf(m_alias, at + m_alias.size()))
        found.append({int(at), int(at + m_alias.size())});
    if (!m_expression.pattern().isEmpty()) {
        for (auto it = m_expression.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // Empty matches, which a word such as "**" can produce, are skipped.
            if (m.capturedLength() > 0)
                found.append({int(m.capturedStart()), int(m.capturedEnd())});
        }
    }
    // The nickname found both ways counts once.
    std::sort(found.begin(), found.end());
    // Only identical pairs are merged. Overlapping spans of different lengths both stay.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}
