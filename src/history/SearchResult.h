#pragma once

#include "ConversationKind.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

// A piece of a found line: plain text, marked when it is one of the words searched for. Views show
// runs as text with a style, never as markup.
struct TTextRun {
    QString text;
    bool marked = false;
    bool operator==(const TTextRun &other) const { return text == other.text && marked == other.marked; }
};

// One found line of a log.
struct TSearchHit {
    TConversationKind kind = TConversationKind::Private;
    QString conversation; // the room's name or the correspondent's nickname
    QString logPath;      // the log file (absolute)
    qint64 offset = 0;    // byte position of the line's start in the log
    qint64 line = 0;      // line number in the log, from 1
    QDateTime time;
    QString nick; // the sender ("" for a line that is not a message)
    QList<TTextRun> runs;

    // The line's text without marks.
    QString text() const
    {
        QString all;
        for (const TTextRun &run : runs)
            all += run.text;
        return all;
    }
};

// The found lines of one conversation on one day, in the order they were written.
struct TSearchGroup {
    TConversationKind kind = TConversationKind::Private;
    QString conversation;
    QString logPath;
    QDate day;
    QList<TSearchHit> hits;
};

struct TSearchResult {
    bool searched = false;      // the query asked for something and the index answered
    QList<TSearchGroup> groups; // most recent first
    int hitCount = 0;
    bool truncated = false; // more lines matched than the query's limit
};

Q_DECLARE_METATYPE(TSearchResult)
