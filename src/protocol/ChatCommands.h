#pragma once

#include "ChatCodes.h"

#include <QList>
#include <QString>
#include <QStringList>

// Every outgoing line of the chat, in one place: windows build their lines here
// instead of joining protocol texts by hand. Lines are program texts without their line feed; the
// session's line writer converts them to UTF-8 and ends them.
namespace ChatCommands {

// The command codes are shared with orbelia-server (ChatCodes, in the line codec library); here
// under the client's names: In for the lines it receives, Out for those it sends.
using In = ChatCodes::FromServer;
using Out = ChatCodes::FromClient;

// The numeric value of a received command text; -1 when it is not a plain decimal number.
int codeOf(const QString &command);
// Whether a received command is the given code.
bool is(const QString &command, In code);

// Private reception modes (command 26).
enum class PrivateMode : int {
    Normal = 0,        // also the answering machine
    NoNewPrivates = 2, // no new private conversations
    Busy = 64,
};

// Longest text of a room or private message, and of the nickname of a friends presence poll.
constexpr int MaxMessageLength = 187;
constexpr int MaxPollAliasLength = 22;
// Style of automatic replies: normal size, colour 02.
inline QString autoReplyStyle()
{
    return QStringLiteral("0102");
}

// A field of a line: tabs and line breaks removed so it cannot split the line.
QString field(const QString &text);
// A user's message text: tabs and line breaks removed, cut to 187 characters.
QString messageText(const QString &text);
// The four style digits: size code (0 small, 1 normal, 2 large, 3 wave), colour code (0..11).
QString styleCode(int size, int colour);

QString sessionStart(const QString &tempId);             // "0\t0\t" + temporary identifier
QString ignore(const QString &alias);                    // "18\t0\t" + alias + ":0"
QString stopIgnoring(const QString &alias);              // "18\t1\t" + alias + ":0"
QString keepPrivates(const QStringList &identifiers);    // "19\t0\t" + (identifier + "\t") each
QString keepPrivate(const QString &identifier);          // "19\t0\t" + identifier (no final tab)
QString endPrivate(const QString &identifier);           // "19\t1\t" + identifier
QString privateMode(PrivateMode mode);                   // "26\t0" / "26\t2" / "26\t64"
QString joinRoom(const QString &room, bool privateRoom); // "40\t" + room + "\t" + "0"|"1"
// "56\t" + text + "\t" + age code + "\t" + sex code (age "-2" any, "1".."10", "-1"; sex "-2" any)
QString searchByNick(const QString &text, const QString &ageCode, const QString &sexCode);
QString searchByCity(const QString &text, const QString &ageCode, const QString &sexCode);
QString friendsPoll(const QString &alias); // "56\t" + alias (22 chars) + "\t-2\t-2"
// "70\t" + style + text; the text loses tabs and line breaks and is cut to 187 characters.
QString roomMessage(const QString &style, const QString &text);
// "72\t" + identifier + "\t" + style + text; the same cleaning and cut.
QString privateMessage(const QString &identifier, const QString &style, const QString &text);
// "72\t" + identifier + "\t0102" + text: automatic replies and announcements, sent as built (only
// line breaks and tabs removed, no cut).
QString privateAutoReply(const QString &identifier, const QString &text);
// "70\t0100" + line: a line of the text-file sender (line breaks and tabs removed, no cut).
QString roomFileLine(const QString &line);
QString profileRequest(const QString &identifier); // "82\t" + identifier
QString setStatus(const QString &text);            // "84\t" + text
QString busyStatus(const QString &reason);         // "84\toccupé(e) " + reason
QString awayStatus();                              // "84\tAbsent(e)..."
QString memberListRequest();                       // "85"
QString roomListAll();                             // "90"
QString roomListPermanent();                       // "94"
QString connectedCountRequest();                   // "199"
QString behaviourReport();                         // "550"
QString pingAnswer();                              // "667"

} // namespace ChatCommands
