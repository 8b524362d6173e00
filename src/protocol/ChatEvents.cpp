/*
 * Turns one received line into a typed Event, chosen by its numeric code. The parameters, their
 * count and the code are read once. Codes whose events use parameters check the count first and
 * return Malformed, which records the code, the count needed and the count received. A code not
 * listed becomes Unknown, keeping the command text and all fields.
 */
#include "ChatEvents.h"

#include "ChatLineView.h"

using namespace Qt::StringLiterals;

namespace ChatEvents {

namespace {

using ChatCodes::FromServer;

// constexpr, so the enum values can be used as case labels against the int code.
constexpr int code(FromServer c)
{
    return static_cast<int>(c);
}

} // namespace

Event decode(const ChatLineView &line)
{
    const ChatFields p = line.params();
    const qsizetype n = p.size();
    const int c = line.code();
    // The events of codes whose handler reads `required` parameters, the others being Malformed.
    const auto malformed = [&](int required) -> Event {
        return Malformed{static_cast<FromServer>(c), required, n};
    };

    switch (c) {
    case code(FromServer::Identity):
        return Identity{p[0], p[1], p[2]};
    case code(FromServer::ConnectionError):
        return ConnectionError{};
    case code(FromServer::AccessRefused):
        return AccessRefused{};
    case code(FromServer::IgnoreAck):
        if (n < 1)
            return malformed(1);
        return IgnoreAck{p[0]};
    case code(FromServer::NoEffect19):
        return NoEffect{};
    case code(FromServer::RoomEntered):
    case code(FromServer::RoomEntered40):
    case code(FromServer::RoomEntered41):
        // Three codes share one event type, which keeps the code that arrived.
        return RoomEntered{static_cast<FromServer>(c), p[0], p[1]};
    case code(FromServer::PrivateModeEcho):
        if (n < 1)
            return malformed(1);
        return PrivateModeEcho{p[0]};
    case code(FromServer::SearchByNickResults):
    case code(FromServer::SearchByCityResults):
        // The flag tells city results from nickname results; the whole field list is passed on.
        return SearchResults{c == code(FromServer::SearchByCityResults), p};
    case code(FromServer::RoomMessage):
    case code(FromServer::RoomMessageReplay):
        if (n < 3)
            return malformed(3);
        // The same event type serves live and replayed room messages, with the flag set for the
        // replay code.
        return RoomMessage{p[0], p[1], p[2], p[3], c == code(FromServer::RoomMessageReplay)};
    case code(FromServer::PrivateMessage):
        if (n < 3)
            return malformed(3);
        // The event is built from p[0], p[2] and p[3]; p[1] is not used.
        return PrivateMessage{p[0], p[2], p[3]};
    case code(FromServer::OwnPrivateEcho):
        if (n < 3)
            return malformed(3);
        // The plain echo has an empty extra field and false; the busy variant below carries p[4]
        // and true.
        return PrivateEcho{p[0], p[2], p[3], ChatField(), false};
    case code(FromServer::OwnPrivateEchoBusy):
        if (n < 3)
            return malformed(3);
        return PrivateEcho{p[0], p[2], p[3], p[4], true};
    case code(FromServer::CorrespondentGone):
        if (n < 1)
            return malformed(1);
        return CorrespondentGone{p[0]};
    case code(FromServer::PrivateRefused):
        if (n < 1)
            return malformed(1);
        return PrivateRefused{p[0], p[1]};
    case code(FromServer::RoomNotice): {
        if (n < 1)
            return malformed(1);
        // "5" becomes Ejected with p[2] and p[4], "6" becomes IgnoredYou with p[2], and any other
        // first field becomes Other with only that field.
        if (p[0] == "5"_L1) {
            if (n < 3)
                return malformed(3);
            return RoomNotice{RoomNotice::Kind::Ejected, p[0], p[2], p[4]};
        }
        if (p[0] == "6"_L1) {
            if (n < 3)
                return malformed(3);
            return RoomNotice{RoomNotice::Kind::IgnoredYou, p[0], p[2], ChatField()};
        }
        return RoomNotice{RoomNotice::Kind::Other, p[0], ChatField(), ChatField()};
    }
    case code(FromServer::ServiceInfo):
        if (n < 1)
            return malformed(1);
        return ServiceInfo{p[0]};
    case code(FromServer::Profile):
        if (n < 1)
            return malformed(1);
        return Profile{p[0], p[1], p[2], p[3], p[4]};
    case code(FromServer::OwnStatus):
        if (n < 1)
            return malformed(1);
        return OwnStatus{p[0]};
    case code(FromServer::RoomMembers): {
        if (n < 1)
            return malformed(1);
        // "0" maps to ListOrArrival and "1" to Departure; anything else is Other. The event gets
        // p[3] and the whole field list.
        const MemberList::Kind kind = p[0] == "0"_L1   ? MemberList::Kind::ListOrArrival
                                      : p[0] == "1"_L1 ? MemberList::Kind::Departure
                                                       : MemberList::Kind::Other;
        return MemberList{kind, p[3], p};
    }
    case code(FromServer::RoomListAll):
    case code(FromServer::RoomListPermanent):
        return RoomList{c == code(FromServer::RoomListPermanent), p};
    case code(FromServer::Welcome):
        return Welcome{p[0]};
    case code(FromServer::ConnectedCount):
        return ConnectedCount{p[0]};
    case code(FromServer::FriendPresence):
        if (n < 1)
            return malformed(1);
        return FriendPresence{p[0], p};
    case code(FromServer::FriendInfo):
        if (n < 1)
            return malformed(1);
        return FriendInfo{p[0], p};
    case code(FromServer::NoRoom):
        return NoRoom{};
    case code(FromServer::Ping):
        return Ping{};
    default:
        // Any other code, including -1 from a non-numeric command, keeps the raw command text and
        // fields.
        return Unknown{c, line.command(), p};
    }
}

} // namespace ChatEvents
