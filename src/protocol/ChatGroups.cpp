/*
 * Turns the parameters of member, search, room, friend, message and profile answers into records.
 * Each reader is written once as a template over the parameter type, and the public overloads
 * instantiate it for a list of texts and for the views of a line. Both `at` overloads answer the
 * empty text beyond the end and cut to a width, so the fill lambdas never check bounds. readGroups
 * walks fixed-size groups up to MaxGroups and passes the leftover fields to the same fill as a
 * partial group.
 */
#include "ChatGroups.h"

using namespace Qt::StringLiterals;

namespace ChatGroups {

namespace {

// Field i of the list, or the empty text beyond its end. The readers take either a list of texts or
// the views of a received line, of which only the fields read are decoded.
QString at(const QStringList &params, qsizetype i, int width = MaxFieldCharacters)
{
    if (i < 0 || i >= params.size())
        return {};
    // A negative width keeps the whole text; left() on a text shorter than the width answers it
    // unchanged.
    return width < 0 ? params.at(i) : params.at(i).left(width);
}

QString at(const ChatFields &params, qsizetype i, int width = MaxFieldCharacters)
{
    // ChatFields::at answers the empty field outside the run, and toString(width) keeps the whole
    // text for a negative width, so this overload reads exactly like the list one.
    return params.at(i).toString(width);
}

// Reads groups of `size` fields from `start`. `fill` reads one group at an index; it may only use
// `at`, which answers the empty text beyond the end.
template <typename T, typename Params, typename Fill>
TGroups<T> readGroups(const Params &params, qsizetype start, int size, Fill fill)
{
    TGroups<T> out;
    qsizetype i = start;
    // A group is complete only when all its fields fit. For example, with 20 fields, start 1 and
    // size 9, groups start at 1 and 10; at 19 the next would need 28, so the loop stops with one
    // field left.
    for (; i + size <= params.size() && out.groups.size() < MaxGroups; i += size)
        out.groups.append(fill(i));
    // Past MaxGroups the rest of the answer is left unread, and no partial group is reported.
    if (i < params.size() && out.groups.size() < MaxGroups) {
        // The same fill reads the partial group, and its missing fields come back empty from `at`;
        // in the example above partialFields is 1.
        out.partial = fill(i);
        out.partialFields = static_cast<int>(params.size() - i);
    }
    return out;
}

template <typename Params> TMemberList readMembersOf(const Params &params)
{
    TMemberList list;
    list.kind = at(params, 0);
    // Groups are nine fields wide, but the fill reads only the first eight (i to i + 7); the ninth
    // field of each group is not read.
    list.members = readGroups<TMemberGroup>(params, 1, MemberGroupSize, [&](qsizetype i) {
        TMemberGroup g;
        g.Ident = at(params, i, 20);
        g.Moderateur = at(params, i + 1, 1);
        g.Pseudo = at(params, i + 2, 32);
        g.Status = at(params, i + 3);
        g.Age = at(params, i + 4, 5);
        g.Sexe = at(params, i + 5, 2);
        g.Ville = at(params, i + 6, 25);
        g.Extra = at(params, i + 7, 40);
        return g;
    });
    return list;
}

template <typename Params> QString movingMemberAliasOf(const Params &params)
{
    // For a single arrival or departure, p3 is the alias, cut to the 32 characters of a member
    // record's alias.
    return at(params, 3, 32);
}

template <typename Params> TSearchResults readSearchResultsOf(const Params &params)
{
    TSearchResults out;
    const QString first = at(params, 0);
    const qsizetype colon1 = first.indexOf(u':');
    // The tag is what follows the second colon of p0: "x:y:-2" gives "-2". Without two colons the
    // tag stays empty and the answer is not valid.
    const qsizetype colon2 = colon1 < 0 ? -1 : first.indexOf(u':', colon1 + 1);
    if (colon2 >= 0)
        out.tag = first.mid(colon2 + 1);
    const bool allSexes = out.tag == u"-2"_s;
    const bool oneSex = out.tag == u"-1"_s || out.tag == u"0"_s || out.tag == u"1"_s;
    // At least two fields are needed: p0 and at least one field of results.
    out.valid = params.size() >= 2 && (allSexes || oneSex);
    if (!out.valid)
        return out;
    out.groupSize = allSexes ? 9 : 8;
    if (allSexes) {
        // The last two fields of each nine-field group (i + 7, i + 8) are not read.
        out.people = readGroups<TSearchGroup>(params, 1, 9, [&](qsizetype i) {
            TSearchGroup g;
            g.Ident = at(params, i);
            g.Pseudo = at(params, i + 1);
            g.Status = at(params, i + 2);
            g.Age = at(params, i + 3);
            g.Sexe = at(params, i + 4);
            g.Ville = at(params, i + 5);
            g.Salon = at(params, i + 6);
            return g;
        });
    } else {
        const QString tag = out.tag;
        // Field i + 2 and the last two fields of each group are skipped, so Status stays empty and
        // Sexe takes the searched tag.
        out.people = readGroups<TSearchGroup>(params, 1, 8, [&](qsizetype i) {
            TSearchGroup g;
            g.Ident = at(params, i);
            g.Pseudo = at(params, i + 1);
            g.Age = at(params, i + 3);
            g.Sexe = tag;
            g.Ville = at(params, i + 4);
            g.Salon = at(params, i + 5);
            return g;
        });
    }
    return out;
}

template <typename Params> TGroups<TRoomGroup> readRoomsOf(const Params &params)
{
    return readGroups<TRoomGroup>(params, 0, RoomGroupSize, [&](qsizetype i) {
        TRoomGroup g;
        g.Salon = at(params, i);
        g.Marque = at(params, i + 1);
        g.Createur = at(params, i + 2);
        g.Nombre = at(params, i + 3, 3);
        return g;
    });
}

template <typename Params> TFriendInfo readFriendInfoOf(const Params &params)
{
    TFriendInfo out;
    out.kind = at(params, 0);
    // Kind "1" lists names at the odd indices 1, 3, 5…; with five parameters, fields 1 and 3 are
    // read. The count is capped at MaxGroups.
    if (out.kind == u"1"_s) {
        for (qsizetype i = 1; i < params.size() && out.gone.size() < MaxGroups; i += 2)
            out.gone.append(at(params, i));
        return out;
    }
    // Any other kind comes back with only its kind, and with no friends and no names.
    if (out.kind != u"0"_s && out.kind != u"-1"_s)
        return out;
    out.friends = readGroups<TFriendGroup>(params, 1, FriendGroupSize, [&](qsizetype i) {
        TFriendGroup g;
        g.Ident = at(params, i);
        g.Pseudo = at(params, i + 1);
        // Field i + 2 of each friend group is skipped.
        g.Age = at(params, i + 3);
        g.Sexe = at(params, i + 4);
        g.Ville = at(params, i + 5);
        g.Salon = at(params, i + 6);
        g.EtatTexte = at(params, i + 7);
        return g;
    });
    return out;
}

template <typename Params> TChatMessage readMessageOf(const Params &params)
{
    TChatMessage m;
    m.Ident = at(params, 0);
    m.Flag = at(params, 1);
    m.Alias = at(params, 2);
    m.Text = at(params, 3, -1); // whole: what is shown of it is cut where it is shown
    m.Reason = at(params, 4);
    // Complete means p0 to p3 are present. Reason (p4) may be absent without changing that.
    m.complete = params.size() >= 4;
    return m;
}

template <typename Params> TProfile readProfileOf(const Params &params)
{
    TProfile p;
    p.Ident = at(params, 0);
    p.Age = at(params, 2);
    p.Sexe = at(params, 3);
    p.Ville = at(params, 4);
    // Complete needs p0 to p4, even though p1 is never read.
    p.complete = params.size() >= 5;
    return p;
}

} // namespace

// Every public overload only picks the template instance for its parameter type.
TMemberList readMembers(const QStringList &params)
{
    return readMembersOf(params);
}

TMemberList readMembers(const ChatFields &params)
{
    return readMembersOf(params);
}

QString movingMemberAlias(const QStringList &params)
{
    return movingMemberAliasOf(params);
}

QString movingMemberAlias(const ChatFields &params)
{
    return movingMemberAliasOf(params);
}

TSearchResults readSearchResults(const QStringList &params)
{
    return readSearchResultsOf(params);
}

TSearchResults readSearchResults(const ChatFields &params)
{
    return readSearchResultsOf(params);
}

TGroups<TRoomGroup> readRooms(const QStringList &params)
{
    return readRoomsOf(params);
}

TGroups<TRoomGroup> readRooms(const ChatFields &params)
{
    return readRoomsOf(params);
}

TFriendInfo readFriendInfo(const QStringList &params)
{
    return readFriendInfoOf(params);
}

TFriendInfo readFriendInfo(const ChatFields &params)
{
    return readFriendInfoOf(params);
}

TChatMessage readMessage(const QStringList &params)
{
    return readMessageOf(params);
}

TChatMessage readMessage(const ChatFields &params)
{
    return readMessageOf(params);
}

TProfile readProfile(const QStringList &params)
{
    return readProfileOf(params);
}

TProfile readProfile(const ChatFields &params)
{
    return readProfileOf(params);
}

} // namespace ChatGroups
