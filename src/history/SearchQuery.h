#pragma once

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>

// What the user asks of the conversation index. Every part is optional, but a search needs words
// or a nickname.
struct TSearchQuery {
    QString words;   // bare words (all must be present) and "phrases in quotes"; word* for a prefix
    QString nick;    // only lines sent by this nickname (case and accents aside)
    QDate from;      // first day, included (invalid: no lower bound)
    QDate to;        // last day, included (invalid: no upper bound)
    int limit = 500; // most recent lines answered; more are reported as truncated
};

// Turns a typed query into the full-text expression of the index. Every typed word becomes a quoted
// string of the expression language, so operators, column names and quotes typed by the user are
// only ever searched for, never obeyed.
class SearchQuery
{
public:
    struct TTerm {
        QString text;
        bool phrase = false; // typed between quotes
        bool prefix = false; // a bare word typed with a trailing '*'
        bool operator==(const TTerm &other) const
        {
            return text == other.text && phrase == other.phrase && prefix == other.prefix;
        }
    };
    // The terms of the typed words, in order. A quote left open runs to the end of the text. Terms
    // without a letter or digit are dropped (they can match nothing).
    static QList<TTerm> terms(const QString &typed);
    // The match expression for the words and the nickname; empty when neither has anything to
    // match (a nickname made only of signs is then checked by its folded key alone).
    static QString matchExpression(const TSearchQuery &query);
    // Whether the query asks for anything (words or a nickname).
    static bool isSearchable(const TSearchQuery &query);
    // A text folded for comparison: accents removed, case folded ("Élodie" and "elodie" agree).
    static QString foldKey(const QString &text);
    // Whether a text holds a letter or a digit (something the index keeps as a word).
    static bool hasWord(const QString &text);
    // A string of the expression language: the text between double quotes, its quotes doubled.
    static QString quoted(const QString &text);
};

Q_DECLARE_METATYPE(TSearchQuery)
