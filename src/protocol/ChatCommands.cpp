/*
 * Builds every outgoing chat line as the command code, a tab, then the fields. The code text comes
 * from ChatCodes through head. Each text passed in goes through field, so it cannot add tabs or
 * line breaks, and message texts are also cut to MaxMessageLength. Requests without arguments are
 * the bare code, with no tab.
 */
#include "ChatCommands.h"

using namespace Qt::StringLiterals;

namespace ChatCommands {

namespace {

// The code of a line and the tab that follows it.
QString head(Out code)
{
    return ChatCodes::text(code) + u'\t';
}

} // namespace

int codeOf(const QString &command)
{
    return ChatCodes::parse(command);
}

bool is(const QString &command, In code)
{
    return ChatCodes::is(command, code);
}

// Characters are removed, not replaced: "a\tb\r\n" becomes "ab".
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
    // Cleaning comes before the cut, so removed characters do not count: 190 characters that
    // include 5 tabs leave 185, all kept.
    return field(text).left(MaxMessageLength);
}

QString styleCode(int size, int colour)
{
    // Each number is zero-padded to two digits: size 1 and colour 2 give "0102"; a value over 99
    // is written whole, not cut.
    return u"%1%2"_s.arg(size, 2, 10, QLatin1Char('0')).arg(colour, 2, 10, QLatin1Char('0'));
}

QString sessionStart(const QString &tempId)
{
    return head(Out::SessionStart) + u"0\t"_s + field(tempId);
}

QString ignore(const QString &alias)
{
    return head(Out::Ignore) + u"0\t"_s + field(alias) + u":0"_s;
}

QString stopIgnoring(const QString &alias)
{
    return head(Out::Ignore) + u"1\t"_s + field(alias) + u":0"_s;
}

QString keepPrivates(const QStringList &identifiers)
{
    QString line = head(Out::KeepPrivate) + u"0\t"_s;
    // Every identifier is followed by a tab, so the line ends with one; an empty list gives
    // "19\t0\t".
    for (const QString &id : identifiers)
        line += field(id) + u'\t';
    return line;
}

QString keepPrivate(const QString &identifier)
{
    return head(Out::KeepPrivate) + u"0\t"_s + field(identifier);
}

QString endPrivate(const QString &identifier)
{
    return head(Out::KeepPrivate) + u"1\t"_s + field(identifier);
}

QString privateMode(PrivateMode mode)
{
    return head(Out::PrivateMode) + QString::number(static_cast<int>(mode));
}

QString joinRoom(const QString &room, bool privateRoom)
{
    return head(Out::JoinRoom) + field(room) + u'\t' + (privateRoom ? u'1' : u'0');
}

QString searchByNick(const QString &text, const QString &ageCode, const QString &sexCode)
{
    return head(Out::SearchByNick) + field(text) + u'\t' + field(ageCode) + u'\t' + field(sexCode);
}

QString searchByCity(const QString &text, const QString &ageCode, const QString &sexCode)
{
    return head(Out::SearchByCity) + field(text) + u'\t' + field(ageCode) + u'\t' + field(sexCode);
}

QString friendsPoll(const QString &alias)
{
    // The alias is cleaned, then cut to 22 characters, and both the age and sex codes are "-2".
    return head(Out::SearchByNick) + field(alias).left(MaxPollAliasLength) + u"\t-2\t-2"_s;
}

QString roomMessage(const QString &style, const QString &text)
{
    // The style is cleaned but not cut, and the text follows it with no tab between.
    return head(Out::RoomMessage) + field(style) + messageText(text);
}

QString privateMessage(const QString &identifier, const QString &style, const QString &text)
{
    return head(Out::PrivateMessage) + field(identifier) + u'\t' + field(style) + messageText(text);
}

QString privateAutoReply(const QString &identifier, const QString &text)
{
    // The text is cleaned but, unlike messageText, not cut.
    return head(Out::PrivateMessage) + field(identifier) + u'\t' + autoReplyStyle() + field(text);
}

QString roomFileLine(const QString &line)
{
    return head(Out::RoomMessage) + u"0100"_s + field(line);
}

QString profileRequest(const QString &identifier)
{
    return head(Out::ProfileRequest) + field(identifier);
}

QString setStatus(const QString &text)
{
    return head(Out::SetStatus) + field(text);
}

QString busyStatus(const QString &reason)
{
    return head(Out::SetStatus) + u"occupé(e) "_s + field(reason);
}

QString awayStatus()
{
    return head(Out::SetStatus) + u"Absent(e)..."_s;
}

QString memberListRequest()
{
    // The bare code, with no tab or fields.
    return ChatCodes::text(Out::MemberList);
}

QString roomListAll()
{
    return ChatCodes::text(Out::RoomListAll);
}

QString roomListPermanent()
{
    return ChatCodes::text(Out::RoomListPermanent);
}

QString connectedCountRequest()
{
    return ChatCodes::text(Out::ConnectedCount);
}

QString behaviourReport()
{
    return ChatCodes::text(Out::BehaviourReport);
}

QString pingAnswer()
{
    return ChatCodes::text(Out::PingAnswer);
}

} // namespace ChatCommands
