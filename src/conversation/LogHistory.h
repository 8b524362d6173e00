#pragma once

#include "IConversationHistory.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// The log of a private conversation read backwards, a page of lines at a time: what came before
// the lines a window shows. Only the part of the file before a given end is read, so lines the
// conversation appends meanwhile are never given twice. Empty lines are skipped; a line longer
// than MaxLineBytes is given in pieces (a log is a file anybody can edit).
class LogHistory : public IConversationHistory
{
public:
    // Makes the message of one line of the log.
    using MakeMessage = std::function<TChatMessage(const QString &line, ConversationModel &model)>;

    static constexpr qint64 ReadSize = 64 * 1024;
    static constexpr qint64 MaxLineBytes = 64 * 1024;

    // end: the byte before which the file is read (-1: its size now).
    LogHistory(QString path, MakeMessage make, qint64 end = -1);

    std::vector<TChatMessage> older(int max, ConversationModel &model) override;
    bool atStart() const override { return m_offset == 0 && m_partial.isEmpty() && m_lines.isEmpty(); }

    // The lines (oldest first) before those given so far, up to max, as text.
    QStringList olderLines(int max);

private:
    void readMore();

    QString m_path;
    MakeMessage m_make;
    qint64 m_offset = 0;       // the bytes before it are not read yet
    QByteArray m_partial;      // the end of a line whose start lies before m_offset
    QList<QByteArray> m_lines; // lines read and not given yet, oldest first
};
