#include "RoomLog.h"

#include "ConversationIndex.h"
#include "LogFiles.h"
#include "LogFormat.h"

#include <CodePage.h>

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

QString oneLine(QString text)
{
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
    if (!m_enabled)
        return true;
    const QString folder = LogFiles::roomsFolder(m_dataFolder);
    if (!QDir().mkpath(folder))
        return false;
    const QString file = path(room);
    const QDateTime now = m_clock();
    QString lines;
    const auto day = m_sessionDay.constFind(file);
    const bool newSession = day == m_sessionDay.constEnd() || *day != now.date();
    if (newSession)
        lines = LogFormat::sessionLine(now, m_locale) + u"\r\n"_s;
    lines += LogFormat::messageLine(now.time(), oneLine(nick), oneLine(text)) + u"\r\n"_s;
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = CodePage::toWindows1252(lines);
    if (out.write(bytes) != bytes.size())
        return false;
    out.close();
    if (newSession)
        m_sessionDay.insert(file, now.date());
    if (m_index)
        m_index->addLine(TConversationKind::Room, room, file, now);
    return true;
}
