#include "ChatCommands.h"

using namespace Qt::StringLiterals;

namespace ChatCommands {

int codeOf(const QString &command)
{
    if (command.isEmpty() || command.size() > 9)
        return -1;
    int value = 0;
    for (const QChar ch : command) {
        if (ch < u'0' || ch > u'9')
            return -1;
        value = value * 10 + (ch.unicode() - u'0');
    }
    return value;
}

bool is(const QString &command, In code)
{
    return codeOf(command) == static_cast<int>(code);
}

QString field(const QString &text)
{
    QString out = text;
    out.remove(u'\t');
    out.remove(u'\r');
    out.remove(u'\n');
    return out;
}

QString messageText(const QString &text)
{
    return field(text).left(MaxMessageLength);
}

QString styleCode(int size, int colour)
{
    return u"%1%2"_s.arg(size, 2, 10, QLatin1Char('0')).arg(colour, 2, 10, QLatin1Char('0'));
}

QString sessionStart(const QString &tempId)
{
    return u"0\t0\t"_s + field(tempId);
}

QString ignore(const QString &alias)
{
    return u"18\t0\t"_s + field(alias) + u":0"_s;
}

QString stopIgnoring(const QString &alias)
{
    return u"18\t1\t"_s + field(alias) + u":0"_s;
}

QString keepPrivates(const QStringList &identifiers)
{
    QString line = u"19\t0\t"_s;
    for (const QString &id : identifiers)
        line += field(id) + u'\t';
    return line;
}

QString keepPrivate(const QString &identifier)
{
    return u"19\t0\t"_s + field(identifier);
}

QString endPrivate(const QString &identifier)
{
    return u"19\t1\t"_s + field(identifier);
}

QString privateMode(PrivateMode mode)
{
    return u"26\t"_s + QString::number(static_cast<int>(mode));
}

QString joinRoom(const QString &room, bool privateRoom)
{
    return u"40\t"_s + field(room) + u'\t' + (privateRoom ? u'1' : u'0');
}

QString searchByNick(const QString &text, const QString &ageCode, const QString &sexCode)
{
    return u"56\t"_s + field(text) + u'\t' + field(ageCode) + u'\t' + field(sexCode);
}

QString searchByCity(const QString &text, const QString &ageCode, const QString &sexCode)
{
    return u"58\t"_s + field(text) + u'\t' + field(ageCode) + u'\t' + field(sexCode);
}

QString friendsPoll(const QString &alias)
{
    return u"56\t"_s + field(alias).left(MaxPollAliasLength) + u"\t-2\t-2"_s;
}

QString roomMessage(const QString &style, const QString &text)
{
    return u"70\t"_s + field(style) + messageText(text);
}

QString privateMessage(const QString &identifier, const QString &style, const QString &text)
{
    return u"72\t"_s + field(identifier) + u'\t' + field(style) + messageText(text);
}

QString privateAutoReply(const QString &identifier, const QString &text)
{
    return u"72\t"_s + field(identifier) + u'\t' + autoReplyStyle() + field(text);
}

QString roomFileLine(const QString &line)
{
    return u"70\t0100"_s + field(line);
}

QString profileRequest(const QString &identifier)
{
    return u"82\t"_s + field(identifier);
}

QString setStatus(const QString &text)
{
    return u"84\t"_s + field(text);
}

QString busyStatus(const QString &reason)
{
    return u"84\toccupé(e) "_s + field(reason);
}

QString awayStatus()
{
    return u"84\tAbsent(e)..."_s;
}

QString memberListRequest()
{
    return u"85"_s;
}

QString roomListAll()
{
    return u"90"_s;
}

QString roomListPermanent()
{
    return u"94"_s;
}

QString connectedCountRequest()
{
    return u"199"_s;
}

QString behaviourReport()
{
    return u"550"_s;
}

QString pingAnswer()
{
    return u"667"_s;
}

} // namespace ChatCommands
