#pragma once

#include "ChatFields.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Readers of the parameters of received chat lines, given as texts or as the views of the line's
// fields (then only the fields read are decoded). They never read past the end of the list: a
// missing field reads as empty, and the last group of a long answer that lacks fields is reported
// apart (`partial`) with the number of fields it really has.
namespace ChatGroups {

// What one answer may cost, whatever the line holds (the framer lets a line of a megabyte through,
// that is tens of thousands of short fields): at most MaxGroups groups of one member, search, room
// or friends answer are read, the rest is left unread; a field of a group is cut to its record's
// width, or to MaxFieldCharacters when it has none. No service sends that many: a room holds a few
// hundred members, a search answers a few dozen people, and names are a few dozen characters.
constexpr int MaxGroups = 20000;
constexpr int MaxFieldCharacters = 256;

template <typename T> struct TGroups {
    QList<T> groups;          // complete groups, in order
    std::optional<T> partial; // the last group when it lacks fields (missing ones empty)
    int partialFields = 0;    // how many fields that last group has
};

// One member of a room (85, groups of nine from p1). Texts cut to the widths of a member record.
struct TMemberGroup {
    QString Ident;      // 20
    QString Moderateur; // one character
    QString Pseudo;     // 32
    QString Status;     // status code: "64" busy, "4" no new private conversations
    QString Age;        // 5
    QString Sexe;       // 2: "1" man, "0" woman, "-1" unknown
    QString Ville;      // 25
    QString Extra;      // 40
};
constexpr int MemberGroupSize = 9;
// p0 of 85: "0" a list or one member entering, "1" one member leaving.
struct TMemberList {
    QString kind;
    TGroups<TMemberGroup> members;
};
TMemberList readMembers(const QStringList &params);
TMemberList readMembers(const ChatFields &params);
// The alias of the single member entering or leaving (p3), empty when absent.
QString movingMemberAlias(const QStringList &params);
QString movingMemberAlias(const ChatFields &params);

// One person found by a search (56/58). Nine-field groups (all sexes searched, tag "-2") carry the
// status and sex codes; eight-field groups (one sex searched) do not, and Sexe is the tag then.
struct TSearchGroup {
    QString Ident;
    QString Pseudo;
    QString Status;
    QString Age;
    QString Sexe;
    QString Ville;
    QString Salon; // room key
};
struct TSearchResults {
    QString tag;        // the part of p0 after its second ":"
    bool valid = false; // at least two fields and a tag of "-2", "-1", "0" or "1"
    int groupSize = 0;  // 9 for "-2", 8 otherwise
    TGroups<TSearchGroup> people;
};
TSearchResults readSearchResults(const QStringList &params);
TSearchResults readSearchResults(const ChatFields &params);

// One room of the room lists (90/94, groups of five from p0).
struct TRoomGroup {
    QString Salon;    // room key: name + "#" + instance
    QString Marque;   // only ever compared with "null"
    QString Createur; // creator's alias
    QString Nombre;   // member count, 3 characters kept
};
constexpr int RoomGroupSize = 5;
TGroups<TRoomGroup> readRooms(const QStringList &params);
TGroups<TRoomGroup> readRooms(const ChatFields &params);

// Details of a friend (332 with p0 "0" or "-1", groups of eight from p1).
struct TFriendGroup {
    QString Ident;
    QString Pseudo;
    QString Age;
    QString Sexe;
    QString Ville;
    QString Salon;
    QString EtatTexte; // status text; absent from a short last group
};
constexpr int FriendGroupSize = 8;
struct TFriendInfo {
    QString kind;                  // p0: "0", "-1" (details) or "1" (gone)
    TGroups<TFriendGroup> friends; // kinds "0" and "-1"
    QStringList gone;              // kind "1": the nicknames (fields 1, 3, 5...)
};
TFriendInfo readFriendInfo(const QStringList &params);
TFriendInfo readFriendInfo(const ChatFields &params);

// A room or private message (70, 470, 72, 73, 79): sender (or correspondent) identifier, one
// character, alias, styled text, and for 79 the busy reason.
struct TChatMessage {
    QString Ident;
    QString Flag;
    QString Alias;
    QString Text;
    QString Reason;
    bool complete = false; // the four first fields are present
};
TChatMessage readMessage(const QStringList &params);
TChatMessage readMessage(const ChatFields &params);

// A profile (82): identifier, unused, age, sex code, city.
struct TProfile {
    QString Ident;
    QString Age;
    QString Sexe;
    QString Ville;
    bool complete = false; // the five fields are present
};
TProfile readProfile(const QStringList &params);
TProfile readProfile(const ChatFields &params);

} // namespace ChatGroups
