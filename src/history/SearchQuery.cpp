/*
 * Parses typed search text into terms and builds the index's full-text match expression from them.
 * terms walks the text once, splitting it into quoted phrases and bare words and dropping those
 * without a letter or digit. matchExpression puts every term through quoted and joins the words
 * and the nickname with AND. foldKey gives the accent- and case-free form used for comparison.
 */
#include "SearchQuery.h"

#include <QStringList>

using namespace Qt::StringLiterals;

QString SearchQuery::quoted(const QString &text)
{
    QString inner = text;
    // For example a"b becomes "a""b", so a typed quote cannot close the string.
    inner.replace(u'"', u"\"\""_s);
    return u'"' + inner + u'"';
}

bool SearchQuery::hasWord(const QString &text)
{
    for (const QChar ch : text) {
        if (ch.isLetterOrNumber())
            return true;
    }
    return false;
}

QString SearchQuery::foldKey(const QString &text)
{
    // Compatibility decomposition splits "É" into "E" and a combining accent, which the loop then
    // drops.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar ch : decomposed) {
        if (ch.category() != QChar::Mark_NonSpacing)
            folded += ch;
    }
    return folded.toCaseFolded();
}

QList<SearchQuery::TTerm> SearchQuery::terms(const QString &typed)
{
    QList<TTerm> result;
    const auto keep = [&result](TTerm term) {
        if (hasWord(term.text))
            result.append(std::move(term));
    };
    qsizetype i = 0;
    const qsizetype n = typed.size();
    while (i < n) {
        const QChar ch = typed.at(i);
        if (ch.isSpace()) {
            ++i;
            continue;
        }
        if (ch == u'"') {
            const qsizetype close = typed.indexOf(u'"', i + 1);
            // An unclosed quote runs to the end; i then becomes n + 1 and the loop ends.
            const qsizetype end = close < 0 ? n : close;
            // simplified collapses the blanks inside a phrase: "  a   b " becomes "a b".
            keep({typed.mid(i + 1, end - i - 1).simplified(), true, false});
            i = end + 1;
            continue;
        }
        qsizetype end = i;
        // A quote ends a bare word, so ab"cd" gives the word ab and then the phrase cd.
        while (end < n && !typed.at(end).isSpace() && typed.at(end) != u'"')
            ++end;
        TTerm term{typed.mid(i, end - i), false, false};
        if (term.text.endsWith(u'*')) {
            // Every trailing star goes: "chat**" becomes the prefix "chat". A lone "*" becomes
            // empty and is dropped by keep.
            while (term.text.endsWith(u'*'))
                term.text.chop(1);
            term.prefix = true;
        }
        keep(std::move(term));
        i = end;
    }
    return result;
}

bool SearchQuery::isSearchable(const TSearchQuery &query)
{
    return !terms(query.words).isEmpty() || !query.nick.trimmed().isEmpty();
}

QString SearchQuery::matchExpression(const TSearchQuery &query)
{
    QStringList parts;
    const QList<TTerm> words = terms(query.words);
    if (!words.isEmpty()) {
        QStringList strings;
        for (const TTerm &term : words)
            strings += term.prefix ? quoted(term.text) + u" *"_s : quoted(term.text);
        parts += u"text : ("_s + strings.join(u" AND "_s) + u')';
    }
    const QString nick = query.nick.trimmed();
    if (hasWord(nick))
        parts += u"nick : ("_s + quoted(nick) + u')';
    // For example the words chat "bon jour" and the nickname Bob give: text : ("chat" AND "bon
    // jour") AND nick : ("Bob").
    return parts.join(u" AND "_s);
}
