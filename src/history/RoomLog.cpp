/*
 * Gathers room messages per log file and appends them in Windows-1252. queue finds the room's path
 * through a cache and adds a session line when that file has had none today in this run. It then
 * adds the message line to that file's waiting text. flush takes the whole waiting set, makes sure
 * the rooms folder exists, writes each file in the order it was first queued, and tells the index.
 * append is queue followed by flush.
 */
#include "RoomLog.h"

#include "ConversationIndex.h"
#include "LogFiles.h"
#include "LogFormat.h"

#include <CodePage.h>

#include <QDir>
#include <QFile>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

QString oneLine(QString text)
{
    // CR and LF become blanks because the reader splits lines on LF, and one message must stay one
    // line.
    for (QChar &ch : text) {
        if (ch == u'\r' || ch == u'\n')
            ch = u' ';
    }
    return text;
}

} // namespace

RoomLog::RoomLog(QString dataFolder, ConversationIndex *index)
    : m_dataFolder(std::move(dataFolder))
    , m_index(index)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
}

QString RoomLog::path(const QString &room) const
{
    return LogFiles::roomLogPath(m_dataFolder, room);
}

bool RoomLog::append(const QString &room, const QString &nick, const QString &text)
{
    queue(room, nick, text);
    return flush();
}

void RoomLog::queue(const QString &room, const QString &nick, const QString &text)
{
    if (!m_enabled)
        return;
    // The path of a room is worked out once per run: a busy room writes a line every moment.
    auto known = m_paths.constFind(room);
    if (known == m_paths.constEnd()) {
        // The cache is emptied whole once it holds 256 rooms; paths are then simply worked out
        // again.
        if (m_paths.size() >= 256)
            m_paths.clear();
        known = m_paths.insert(room, path(room));
    }
    const QString file = *known;
    // The clock is read once per message, so the session line and the message line share the same
    // time.
    const QDateTime now = m_clock();
    auto pending = m_pending.find(file);
    if (pending == m_pending.end()) {
        pending = m_pending.insert(file, {room, QString(), now});
        m_pendingOrder.append(file);
    }
    const auto day = m_sessionDay.constFind(file);
    // A second session line appears when the date changes within a run: lines queued at 23:59 and
    // 00:01 are separated by a session line with the new date.
    if (day == m_sessionDay.constEnd() || *day != now.date()) {
        pending->text += LogFormat::sessionLine(now, m_locale) + u"\r\n"_s;
        m_sessionDay.insert(file, now.date());
    }
    pending->text += LogFormat::messageLine(now.time(), oneLine(nick), oneLine(text)) + u"\r\n"_s;
    pending->last = now;
}

bool RoomLog::flush()
{
    if (m_pending.isEmpty())
        return true;
    // The waiting lines are taken out before writing, so the lines of a file that fails are
    // dropped, not kept for the next flush.
    const QHash<QString, TPending> pending = std::exchange(m_pending, {});
    const QStringList order = std::exchange(m_pendingOrder, {});
    if (!QDir().mkpath(LogFiles::roomsFolder(m_dataFolder))) {
        // Nothing was written: the next line of each room starts with its session line again.
        for (const QString &file : order)
            m_sessionDay.remove(file);
        return false;
    }
    bool written = true;
    for (const QString &file : order) {
        const TPending &lines = pending.value(file);
        QFile out(file);
        const QByteArray bytes = CodePage::toWindows1252(lines.text);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Append) || out.write(bytes) != bytes.size()) {
            m_sessionDay.remove(file);
            written = false;
            continue;
        }
        out.close();
        // The index is told only of files that were written, with the time of their last line.
        if (m_index)
            m_index->addLine(TConversationKind::Room, lines.room, file, lines.last);
    }
    return written;
}
