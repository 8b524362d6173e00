#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The command codes of the chat line protocol, one list for both ends: the client reads the lines
// of FromServer and writes those of FromClient; orbelia-server does the opposite.
namespace ChatCodes {

// Codes of the lines the chat server sends.
enum class FromServer : int {
    Identity = 0,
    ConnectionError = 11,
    AccessRefused = 13,
    IgnoreAck = 18,
    NoEffect19 = 19,
    RoomEntered = 20,
    PrivateModeEcho = 26,
    RoomEntered40 = 40,
    RoomEntered41 = 41,
    SearchByNickResults = 56,
    SearchByCityResults = 58,
    RoomMessage = 70,
    PrivateMessage = 72,
    OwnPrivateEcho = 73,
    CorrespondentGone = 74,
    PrivateRefused = 75,
    RoomNotice = 76,
    ServiceInfo = 77,
    OwnPrivateEchoBusy = 79,
    Profile = 82,
    OwnStatus = 84,
    RoomMembers = 85,
    RoomListAll = 90,
    RoomListPermanent = 94,
    Welcome = 100,
    ConnectedCount = 199,
    FriendPresence = 330,
    FriendInfo = 332,
    RoomMessageReplay = 470,
    NoRoom = 500,
    Ping = 667,
};

// Codes of the lines the client sends.
enum class FromClient : int {
    SessionStart = 0,
    Ignore = 18,
    KeepPrivate = 19,
    PrivateMode = 26,
    JoinRoom = 40,
    SearchByNick = 56,
    SearchByCity = 58,
    RoomMessage = 70,
    PrivateMessage = 72,
    ProfileRequest = 82,
    SetStatus = 84,
    MemberList = 85,
    RoomListAll = 90,
    RoomListPermanent = 94,
    ConnectedCount = 199,
    BehaviourReport = 550,
    PingAnswer = 667,
};

// The code as it is written on a line ("70").
QString text(FromServer code);
QString text(FromClient code);

// The numeric value of a received command; -1 unless it is one to nine decimal digits and nothing
// else (no sign, no space).
int parse(QStringView command);
int parse(QByteArrayView command);

// Whether a command text is the given code.
inline bool is(QStringView command, FromServer code)
{
    return parse(command) == static_cast<int>(code);
}
inline bool is(QStringView command, FromClient code)
{
    return parse(command) == static_cast<int>(code);
}

} // namespace ChatCodes
