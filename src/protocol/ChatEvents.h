#pragma once

#include "ChatCodes.h"
#include "ChatField.h"
#include "ChatFields.h"

#include <variant>

class ChatLineView;

// Every line the chat server sends, read into a small typed event: one struct per command the
// client handles, holding views of the fields it needs (see ChatField: valid while the line's bytes
// are, so a handler keeps toString() of what it stores).
//
// A parameter the line does not carry reads as empty, as a present but empty one does (a line ending
// with a tab has no last field: a server writing an empty last field sends one field fewer), and
// parameters beyond those read are ignored. A line is Malformed (handlers ignore it), never a read
// past the end, only where an empty field would leave the handler nothing to act on: who sent a room
// or private line (70, 470, 72, 73, 79 need the alias, p2), who left or refuses (74, 75 need the
// identifier), whose profile it is (82 needs the identifier), who was ejected or ignored the user (76
// with "5" or "6" needs p2), a service text or status that is not there (77, 84), and lines whose
// first parameter is a kind (18, 26, 76, 85, 330, 332). Each struct says what it requires. Codes the
// client does not handle, and commands that are not a plain number, are Unknown. Answers made of
// groups (member lists, search results, room lists, friends) carry their parameters for the group
// readers (ChatGroups), which take the fields of an incomplete last group apart.

namespace ChatEvents {

// 0: p0 the user's own identifier; p1, p2 further identity texts, kept but not interpreted.
// Requires 0: without an identifier the login still goes on (room, room list, presence).
struct Identity {
    ChatField ident;
    ChatField extra1;
    ChatField extra2;
};

// 11: the server ends the session. Requires 0.
struct ConnectionError {
};

// 13: the server refuses the account. Requires 0.
struct AccessRefused {
};

// 18: p0 "-1" when an ignore took effect. Requires 1.
struct IgnoreAck {
    ChatField result;
    bool tookEffect() const { return result == QLatin1StringView("-1"); }
};

// 19: known, and answered by nothing. Requires 0.
struct NoEffect {
};

// 20, 40, 41: p0 the room's kind, p1 the room key. Requires 0 (no key: a room without a name).
struct RoomEntered {
    ChatCodes::FromServer code = ChatCodes::FromServer::RoomEntered40;
    ChatField kind;
    ChatField room;
};

// 26: p0 the private reception mode. Requires 1.
struct PrivateModeEcho {
    ChatField mode;
    bool noNewPrivates() const { return mode == QLatin1StringView("2"); }
};

// 56 (by nickname), 58 (by city): p0 the search with its sex code after its second ":", then the
// people found (ChatGroups::readSearchResults takes `params` whole). Requires 0: an answer without
// results still ends the search.
struct SearchResults {
    bool byCity = false;
    ChatFields params;
};

// 70, and 470 (replayed after a join): p0 sender identifier, p1 one character, p2 alias, p3 styled
// text (may be empty). Requires 3.
struct RoomMessage {
    ChatField ident;
    ChatField flag;
    ChatField alias;
    ChatField text;
    bool replayed = false;
};

// 72: p0 sender identifier, p1 unused, p2 alias, p3 styled text (may be empty). Requires 3.
struct PrivateMessage {
    ChatField ident;
    ChatField alias;
    ChatField text;
};

// 73 (the user's own private message echoed), 79 (the same, the correspondent being busy): p0 the
// correspondent's identifier, p1 unused, p2 alias, p3 text; for 79 p4 the busy reason (may be
// absent). Requires 3 (the text may be empty).
struct PrivateEcho {
    ChatField ident;
    ChatField alias;
    ChatField text;
    ChatField reason; // empty for 73
    bool busy = false;
};

// 74: p0 the correspondent who left. Requires 1.
struct CorrespondentGone {
    ChatField ident;
};

// 75: p0 the correspondent who refuses private conversations, p1 alias (may be absent). Requires 1.
struct PrivateRefused {
    ChatField ident;
    ChatField alias;
};

// 76: p0 the kind. "5" someone was ejected: p2 who, p4 by whom (may be absent; requires 3). "6" the
// user was ignored by p2 (requires 3). Other kinds (requires 1) carry no names.
struct RoomNotice {
    enum class Kind { Ejected, IgnoredYou, Other };
    Kind kind = Kind::Other;
    ChatField kindText;
    ChatField alias; // ejected, or who ignored the user
    ChatField by;    // who ejected (kind Ejected)
};

// 77: p0 a text of the service. Requires 1.
struct ServiceInfo {
    ChatField text;
};

// 82: p0 identifier, p1 the person's alias (empty from a service that leaves it unused), p2 age, p3
// sex code, p4 city (each may be absent). Requires 1.
struct Profile {
    ChatField ident;
    ChatField alias;
    ChatField age;
    ChatField sex;
    ChatField city;
};

// 84: p0 the user's status text. Requires 1.
struct OwnStatus {
    ChatField text;
};

// 85: p0 "0" a member list or one member entering, "1" one member leaving (other values: Other);
// member groups from p1 (ChatGroups::readMembers takes `params` whole); p3 the alias of a single
// member entering or leaving. Requires 1.
struct MemberList {
    enum class Kind { ListOrArrival, Departure, Other };
    Kind kind = Kind::Other;
    ChatField movingAlias;
    ChatFields params;
};

// 90 (every room), 94 (permanent rooms): room groups from p0 (ChatGroups::readRooms). Requires 0.
struct RoomList {
    bool permanent = false;
    ChatFields params;
};

// 100: the session's own line when the chat connection opens; p0 "toto". Requires 0.
struct Welcome {
    ChatField token;
};

// 199: p0 the number of connected people, shown as it is (may be absent). Requires 0.
struct ConnectedCount {
    ChatField count;
};

// 330: p0 "0" (a friend arrived) or "-1" (the list of friends), then entries. Requires 1.
struct FriendPresence {
    ChatField kind;
    ChatFields params;
};

// 332: p0 "0" or "-1" (friend details in groups of eight from p1) or "1" (friends gone); read by
// ChatGroups::readFriendInfo. Requires 1.
struct FriendInfo {
    ChatField kind;
    ChatFields params;
};

// 500: the user is in no room. Requires 0.
struct NoRoom {
};

// 667: the server's ping, answered with 667. Requires 0.
struct Ping {
};

// A code the client does not handle, or a command that is not a plain number (code -1).
struct Unknown {
    int code = -1;
    ChatField command;
    ChatFields params;
};

// A known code with fewer parameters than its handler reads: ignored.
struct Malformed {
    ChatCodes::FromServer code = ChatCodes::FromServer::Identity;
    int required = 0;
    qsizetype present = 0;
};

using Event =
    std::variant<Unknown, Malformed, Identity, ConnectionError, AccessRefused, IgnoreAck, NoEffect,
                 RoomEntered, PrivateModeEcho, SearchResults, RoomMessage, PrivateMessage, PrivateEcho,
                 CorrespondentGone, PrivateRefused, RoomNotice, ServiceInfo, Profile, OwnStatus, MemberList,
                 RoomList, Welcome, ConnectedCount, FriendPresence, FriendInfo, NoRoom, Ping>;

// The event of one received line. The event's views point into the line's bytes, like the view's.
Event decode(const ChatLineView &line);

} // namespace ChatEvents
