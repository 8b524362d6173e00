/*
 * Converts the protocol's command codes between enum values and their text on a line. The text
 * overloads map each FromServer or FromClient value to its decimal string for building lines. The
 * parse overloads turn a received command, held as UTF-16 or as bytes, into its number through one
 * shared digit parser.
 */
#include "ChatCodes.h"

using namespace Qt::StringLiterals;

namespace ChatCodes {

namespace {

// Accepts one to nine ASCII digits only, so the largest value is 999,999,999 and cannot overflow
// int; ten digits are rejected. "070" gives 70, while "", "+7", " 7" and "7a" give -1.
template <typename Char> int parseDigits(const Char *data, qsizetype size)
{
    if (size <= 0 || size > 9)
        return -1;
    int value = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = data[i];
        if (c < '0' || c > '9')
            return -1;
        // The subtraction works the same for char and char16_t.
        value = value * 10 + static_cast<int>(c - '0');
    }
    return value;
}

} // namespace

// Written out one by one so each text is shared static data (no allocation per line sent) and the
// compiler reports a code added to the list without its text.
QString text(FromServer code)
{
    switch (code) {
    case FromServer::Identity:
        return u"0"_s;
    case FromServer::ConnectionError:
        return u"11"_s;
    case FromServer::AccessRefused:
        return u"13"_s;
    case FromServer::IgnoreAck:
        return u"18"_s;
    case FromServer::NoEffect19:
        return u"19"_s;
    case FromServer::RoomEntered:
        return u"20"_s;
    case FromServer::PrivateModeEcho:
        return u"26"_s;
    case FromServer::RoomEntered40:
        return u"40"_s;
    case FromServer::RoomEntered41:
        return u"41"_s;
    case FromServer::SearchByNickResults:
        return u"56"_s;
    case FromServer::SearchByCityResults:
        return u"58"_s;
    case FromServer::RoomMessage:
        return u"70"_s;
    case FromServer::PrivateMessage:
        return u"72"_s;
    case FromServer::OwnPrivateEcho:
        return u"73"_s;
    case FromServer::CorrespondentGone:
        return u"74"_s;
    case FromServer::PrivateRefused:
        return u"75"_s;
    case FromServer::RoomNotice:
        return u"76"_s;
    case FromServer::ServiceInfo:
        return u"77"_s;
    case FromServer::OwnPrivateEchoBusy:
        return u"79"_s;
    case FromServer::Profile:
        return u"82"_s;
    case FromServer::OwnStatus:
        return u"84"_s;
    case FromServer::RoomMembers:
        return u"85"_s;
    case FromServer::RoomListAll:
        return u"90"_s;
    case FromServer::RoomListPermanent:
        return u"94"_s;
    case FromServer::Welcome:
        return u"100"_s;
    case FromServer::ConnectedCount:
        return u"199"_s;
    case FromServer::FriendPresence:
        return u"330"_s;
    case FromServer::FriendInfo:
        return u"332"_s;
    case FromServer::RoomMessageReplay:
        return u"470"_s;
    case FromServer::NoRoom:
        return u"500"_s;
    case FromServer::Ping:
        return u"667"_s;
    }
    // A value outside the listed enumerators, such as one cast from an int, is written as its
    // decimal number.
    return QString::number(static_cast<int>(code));
}

QString text(FromClient code)
{
    switch (code) {
    case FromClient::SessionStart:
        return u"0"_s;
    case FromClient::Ignore:
        return u"18"_s;
    case FromClient::KeepPrivate:
        return u"19"_s;
    case FromClient::PrivateMode:
        return u"26"_s;
    case FromClient::JoinRoom:
        return u"40"_s;
    case FromClient::SearchByNick:
        return u"56"_s;
    case FromClient::SearchByCity:
        return u"58"_s;
    case FromClient::RoomMessage:
        return u"70"_s;
    case FromClient::PrivateMessage:
        return u"72"_s;
    case FromClient::ProfileRequest:
        return u"82"_s;
    case FromClient::SetStatus:
        return u"84"_s;
    case FromClient::MemberList:
        return u"85"_s;
    case FromClient::RoomListAll:
        return u"90"_s;
    case FromClient::RoomListPermanent:
        return u"94"_s;
    case FromClient::ConnectedCount:
        return u"199"_s;
    case FromClient::BehaviourReport:
        return u"550"_s;
    case FromClient::PingAnswer:
        return u"667"_s;
    }
    return QString::number(static_cast<int>(code));
}

int parse(QStringView command)
{
    // Any character outside '0'..'9' in UTF-16, including non-ASCII digits, makes the result -1.
    return parseDigits(command.utf16(), command.size());
}

int parse(QByteArrayView command)
{
    return parseDigits(command.data(), command.size());
}

} // namespace ChatCodes
