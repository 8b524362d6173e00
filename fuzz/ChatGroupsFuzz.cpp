// Feeds received chat lines (85, 56/58, 90/94, 330, 332 and anything else) to the group readers and
// to the lists they fill, the way the command dispatcher does, keeping the member and friend lists
// from line to line. Checks that a reader takes exactly the complete groups and reports the rest as
// one partial group with its field count, never reading past the end; that every field keeps its
// width; that an item built from a group reads back into the same fields, whatever line breaks or
// tabs a field holds (a field that shifted the others would let a stranger choose another person's
// identifier); that lists stay sorted and their counts add up; that the room's member model holds
// exactly the members the lines left, each row found by its identifier; and that a room name's
// pieces spell the name again.
//
// Input: one byte of choices, then lines separated by LF, each decoded as the chat line codec does.

#include "ChatGroups.h"
#include "NameOrder.h"
#include "ChatLineCodec.h"
#include "FriendList.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "ListItemFields.h"
#include "MemberModel.h"
#include "RoomItem.h"
#include "RoomListModel.h"
#include "RoomNameDrawing.h"
#include "SearchResults.h"
#include "UserSearch.h"

#include <QGuiApplication>
#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Field i as the readers keep it: cut to its record's width, or to the bound of every field.
QString field(const QStringList &p, qsizetype i, int width = ChatGroups::MaxFieldCharacters)
{
    const QString f = i >= 0 && i < p.size() ? p.at(i) : QString();
    return width < 0 ? f : f.left(width);
}

QString oneLine(const QString &text)
{
    return ListItemFields::oneLine(text);
}

// A stranger's choice of who is ignored: some nicknames are, some are not.
bool ignoredName(const QString &pseudo)
{
    return qHash(pseudo) % 5 == 0;
}

template <typename T>
void checkShape(const ChatGroups::TGroups<T> &g, qsizetype fields, qsizetype start, int size)
{
    const qsizetype available = std::max<qsizetype>(0, fields - start);
    const bool bounded = available / size >= ChatGroups::MaxGroups; // the rest is left unread
    FUZZ_CHECK(g.groups.size() == std::min<qsizetype>(available / size, ChatGroups::MaxGroups));
    FUZZ_CHECK(g.partial.has_value() == (!bounded && available % size != 0));
    FUZZ_CHECK(g.partialFields == (g.partial ? available % size : 0));
}

void checkMembers(const QStringList &p)
{
    const ChatGroups::TMemberList list = ChatGroups::readMembers(p);
    FUZZ_CHECK(list.kind == field(p, 0));
    checkShape(list.members, p.size(), 1, ChatGroups::MemberGroupSize);
    QList<ChatGroups::TMemberGroup> all = list.members.groups;
    if (list.members.partial)
        all.append(*list.members.partial);
    for (qsizetype k = 0; k < all.size(); ++k) {
        const qsizetype b = 1 + k * ChatGroups::MemberGroupSize;
        const ChatGroups::TMemberGroup &g = all.at(k);
        FUZZ_CHECK(g.Ident == field(p, b, 20) && g.Moderateur == field(p, b + 1, 1));
        FUZZ_CHECK(g.Pseudo == field(p, b + 2, 32) && g.Status == field(p, b + 3));
        FUZZ_CHECK(g.Age == field(p, b + 4, 5) && g.Sexe == field(p, b + 5, 2));
        FUZZ_CHECK(g.Ville == field(p, b + 6, 25) && g.Extra == field(p, b + 7, 40));
    }
    FUZZ_CHECK(ChatGroups::movingMemberAlias(p) == field(p, 3, 32));
}

// The members the lines leave, as a reader of the lines keeps them: identifier -> the fields shown.
using MemberOracle = QHash<QString, QString>;

void takeMembers(MemberOracle &oracle, const QStringList &p, bool fullList)
{
    if (fullList)
        oracle.clear();
    const ChatGroups::TMemberList list = ChatGroups::readMembers(p);
    QList<ChatGroups::TMemberGroup> groups = list.members.groups;
    if (list.members.partial && list.members.partialFields >= 6)
        groups.append(*list.members.partial);
    for (const ChatGroups::TMemberGroup &g : std::as_const(groups)) {
        if (g.Ident != u"null"_s)
            oracle.insert(g.Ident, g.Pseudo + u'\t' + g.Age + u'\t' + g.Sexe + u'\t' + g.Ville);
    }
}

void checkMemberModel(const MemberModel &model, const MemberOracle &oracle)
{
    FUZZ_CHECK(model.rowCount() == oracle.size());
    FUZZ_CHECK(model.requestsMore() == (model.rowCount() > MemberModel::MaxShownBeforeRefresh));
    const auto rank = [&](const TMembreInfo &m) {
        if (m.Etat == u"2"_s)
            return 3;
        const int sex = m.Sexe == u"0"_s ? 0 : m.Sexe == u"1"_s ? 1 : 2;
        return model.order() == MemberModel::Order::Sex           ? sex
               : model.order() == MemberModel::Order::SexInverted ? 2 - sex
                                                                  : 0;
    };
    int counts[3] = {0, 0, 0};
    for (int row = 0; row < model.rowCount(); ++row) {
        const TMembreInfo m = model.member(row);
        FUZZ_CHECK(m.Ident.size() <= 20 && m.Moderateur.size() <= 1 && m.Pseudo.size() <= 32);
        FUZZ_CHECK(m.Age.size() <= 5 && m.Sexe.size() <= 2 && m.Ville.size() <= 25 && m.Extra.size() <= 40);
        // Each row is the member the lines left under its identifier, and is found by it.
        FUZZ_CHECK(oracle.value(m.Ident) == m.Pseudo + u'\t' + m.Age + u'\t' + m.Sexe + u'\t' + m.Ville);
        FUZZ_CHECK(model.rowOfIdent(m.Ident) == row);
        FUZZ_CHECK(model.FindMemberByPseudo(m.Pseudo).Pseudo == m.Pseudo);
        FUZZ_CHECK((m.Etat == u"2"_s) == ignoredName(m.Pseudo));
        const QString shown = model.index(row, 0).data().toString();
        FUZZ_CHECK(shown == oneLine(m.Pseudo));
        if (m.Etat != u"2"_s)
            ++counts[m.Sexe == u"1"_s ? 0 : m.Sexe == u"0"_s ? 1 : 2];
        if (row > 0) {
            // Sorted: the sexes (or nothing) in the chosen order, then the names, the ignored last.
            const TMembreInfo before = model.member(row - 1);
            FUZZ_CHECK(rank(before) <= rank(m));
            if (rank(before) == rank(m)) {
                const int byName = NameOrder::compare(before.Pseudo, m.Pseudo);
                const bool inverted = model.order() == MemberModel::Order::PseudoInverted && rank(m) != 3;
                FUZZ_CHECK(inverted ? byName >= 0 : byName <= 0);
            }
        }
    }
    FUZZ_CHECK(model.label() == QString::asprintf("Membres [%d; H:%d; F:%d; I:%d]", model.rowCount(),
                                                  counts[0], counts[1], counts[2]));
}

void checkSearch(const QStringList &p)
{
    const ChatGroups::TSearchResults r = ChatGroups::readSearchResults(p);
    const QStringList parts = field(p, 0).split(u':');
    const QString tag = parts.size() > 2 ? field(p, 0).section(u':', 2) : QString();
    FUZZ_CHECK(r.tag == tag);
    const bool allSexes = tag == u"-2"_s;
    const bool oneSex = tag == u"-1"_s || tag == u"0"_s || tag == u"1"_s;
    FUZZ_CHECK(r.valid == (p.size() >= 2 && (allSexes || oneSex)));
    if (!r.valid)
        return;
    const int size = allSexes ? 9 : 8;
    FUZZ_CHECK(r.groupSize == size);
    checkShape(r.people, p.size(), 1, size);

    // The items of the complete groups, each read back into its own fields.
    const qsizetype groups = (p.size() - 1) / size;
    const QStringList items =
        allSexes ? SearchResults::fillAllSexes(p, ignoredName, [](const QString &a) { return a.size() == 3; })
                 : SearchResults::fillOneSex(p, tag);
    if (groups == 0) {
        FUZZ_CHECK(items.size() == 1);
        FUZZ_CHECK(!UserSearch::isPerson(SearchResults::parse(items.first())));
        return;
    }
    FUZZ_CHECK(items.size() == groups);
    QStringList expected;
    QStringList got;
    for (qsizetype g = 0; g < groups; ++g) {
        const qsizetype b = 1 + g * size;
        const QString city = oneLine(field(p, b + (allSexes ? 5 : 4))).left(255);
        const QString room = oneLine(field(p, b + (allSexes ? 6 : 5))).left(255);
        expected.append(oneLine(field(p, b + 1)) + u'\t' + oneLine(field(p, b)).left(20) + u'\t' + city +
                        u'\t' + room);
    }
    for (const QString &item : items) {
        const TConnectesInfos info = SearchResults::parse(item);
        FUZZ_CHECK(UserSearch::isPerson(info));
        got.append(info.Pseudo + u'\t' + info.Ident + u'\t' + info.Ville + u'\t' + info.Salon);
    }
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    FUZZ_CHECK(got == expected);
}

void checkRooms(const QStringList &p, const QString &pattern)
{
    const ChatGroups::TGroups<ChatGroups::TRoomGroup> rooms = ChatGroups::readRooms(p);
    checkShape(rooms, p.size(), 0, ChatGroups::RoomGroupSize);
    RoomListModel model;
    model.setRooms(p);
    const QStringList items = model.itemTexts();
    FUZZ_CHECK(items.size() == rooms.groups.size());
    QStringList expected;
    QStringList got;
    for (const ChatGroups::TRoomGroup &g : rooms.groups) {
        FUZZ_CHECK(g.Nombre.size() <= 3);
        expected.append(oneLine(g.Salon) + u'\t' + oneLine(g.Marque).left(255) + u'\t' +
                        oneLine(g.Createur).left(255) + u'\t' + oneLine(g.Nombre));
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        const TSalonInfos info = RoomItem::ParseRoomItem(items.at(i));
        FUZZ_CHECK(RoomItem::Key(items.at(i)) == info.Salon);
        got.append(info.Salon + u'\t' + info.Marque + u'\t' + info.Createur + u'\t' + info.Nombre);
        // Sorted in the reader's order of the keys (the list's French collation), never backwards.
        if (i > 0)
            FUZZ_CHECK(NameOrder::compare(RoomItem::Key(items.at(i - 1)), info.Salon) <= 0);
    }
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    FUZZ_CHECK(got == expected);

    // A search keeps the list's order and takes only items of the list.
    const QStringList found = RoomItem::Search(items, pattern);
    qsizetype at = 0;
    for (const QString &item : found) {
        while (at < items.size() && items.at(at) != item)
            ++at;
        FUZZ_CHECK(at < items.size());
        ++at;
    }
    FUZZ_CHECK(RoomItem::Search(items, u"*"_s).size() == items.size());
}

void checkFriends(const FriendList &friends)
{
    QList<std::pair<QString, QString>> seen;
    qsizetype listed = 0;
    for (const TAmis &a : friends.friends()) {
        FUZZ_CHECK(a.Pseudo.size() <= 32 && a.Complement.size() <= 32);
        FUZZ_CHECK(a.Ident.size() <= 20 || a.Ident == u"null"_s);
        FUZZ_CHECK(a.Age.size() <= 5 && a.Sexe.size() <= 2 && a.Ville.size() <= 25 && a.Salon.size() <= 80);
        const std::pair<QString, QString> name{a.Pseudo, a.Complement};
        FUZZ_CHECK(!seen.contains(name));
        seen.append(name);
        if (!a.Pseudo.isEmpty() &&
            (a.Ident == u"null"_s || a.Sexe == u"0"_s || a.Sexe == u"1"_s || a.Sexe == u"-1"_s))
            ++listed;
        // An item reads back into the friend's own fields.
        const TAmis back = FriendList::parseItem(FriendList::friendItem(a));
        FUZZ_CHECK(back.Pseudo == oneLine(a.Pseudo) && back.Complement == oneLine(a.Complement));
        FUZZ_CHECK(back.Ident == oneLine(a.Ident) && back.Age == oneLine(a.Age) &&
                   back.Sexe == oneLine(a.Sexe));
        FUZZ_CHECK(back.Ville == oneLine(a.Ville));
        if (a.Ident != u"null"_s)
            FUZZ_CHECK(back.EtatTexte == oneLine(a.EtatTexte));
    }
    FUZZ_CHECK(friends.items().size() == listed);
}

void checkFriendInfo(const QStringList &p)
{
    const ChatGroups::TFriendInfo info = ChatGroups::readFriendInfo(p);
    FUZZ_CHECK(info.kind == field(p, 0));
    if (info.kind == u"1"_s) {
        FUZZ_CHECK(info.gone.size() == p.size() / 2);
        for (qsizetype i = 0; i < info.gone.size(); ++i)
            FUZZ_CHECK(info.gone.at(i) == p.at(1 + 2 * i));
    } else if (info.kind == u"0"_s || info.kind == u"-1"_s) {
        checkShape(info.friends, p.size(), 1, ChatGroups::FriendGroupSize);
    } else {
        FUZZ_CHECK(info.friends.groups.isEmpty() && !info.friends.partial && info.gone.isEmpty());
    }
}

void checkSmallReaders(const QStringList &p)
{
    const ChatGroups::TChatMessage m = ChatGroups::readMessage(p);
    FUZZ_CHECK(m.complete == (p.size() >= 4));
    FUZZ_CHECK(m.Ident == field(p, 0) && m.Alias == field(p, 2) && m.Text == field(p, 3, -1) &&
               m.Reason == field(p, 4));
    const ChatGroups::TProfile profile = ChatGroups::readProfile(p);
    FUZZ_CHECK(profile.complete == (p.size() >= 5));
    FUZZ_CHECK(profile.Ident == field(p, 0) && profile.Ville == field(p, 4));
}

// The pieces of a room name spell it again.
void checkRoomName(const QString &name)
{
    for (const auto missing :
         {RoomNameDrawing::MissingPicture::Skip, RoomNameDrawing::MissingPicture::AsText}) {
        QString spelled;
        bool textBefore = false;
        for (const TRoomNamePiece &piece : RoomNameDrawing::scan(name, missing)) {
            switch (piece.kind) {
            case TRoomNamePiece::Kind::Text:
                FUZZ_CHECK(!piece.text.isEmpty() && !textBefore); // runs are merged
                spelled += piece.text;
                break;
            case TRoomNamePiece::Kind::Face:
                spelled += QString(piece.eyes) + piece.nose + piece.mouth;
                if (piece.variant >= 0)
                    spelled += QString::number(piece.variant);
                break;
            case TRoomNamePiece::Kind::Picture:
                FUZZ_CHECK(piece.number >= 0 && piece.number <= 999);
                spelled += u'@' + QString::number(piece.number).rightJustified(3, u'0');
                break;
            }
            textBefore = piece.kind == TRoomNamePiece::Kind::Text;
        }
        FUZZ_CHECK(spelled == name);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_chat_groups";
    static char *argv[] = {name, nullptr};
    // The numbered pictures a room name may show are drawn once, with the application's fonts.
    // It lives as long as the process: destroying it at exit would leave the font caches it holds
    // to the leak checker.
    static QGuiApplication *app = new QGuiApplication(argc, argv);
    Q_UNUSED(app);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const uint8_t choices = input.byte();
    const QList<QByteArray> lines = input.rest().split('\n');
    if (lines.size() > 64)
        return 0;
    MemberModel members;
    MemberOracle oracle;
    members.setIgnoreTest(ignoredName);
    members.setOrder(static_cast<MemberModel::Order>(choices % 4));
    FriendList friends;
    for (const QByteArray &bytes : lines) {
        const std::optional<ChatLine> line = ChatLineCodec::decode(bytes);
        if (!line)
            continue;
        const QStringList &p = line->params;
        checkMembers(p);
        checkSearch(p);
        checkRooms(p, field(p, 0));
        checkFriendInfo(p);
        checkSmallReaders(p);
        for (const QString &param : p.mid(0, 8))
            checkRoomName(param);

        // The lists, as the dispatcher fills them.
        const QString kind = field(p, 0);
        if (line->command == u"85"_s) {
            if (kind == u"0"_s) {
                members.AddMembers(p, choices & 4);
                takeMembers(oracle, p, choices & 4);
            } else if (kind == u"1"_s) {
                members.RemoveMembers(p);
                for (const QString &ident : p.mid(1))
                    oracle.remove(ident);
            }
            checkMemberModel(members, oracle);
        } else if (line->command == u"330"_s) {
            if (kind == u"-1"_s || kind == u"0"_s)
                friends.setFriends(p);
            checkFriends(friends);
        } else if (line->command == u"332"_s) {
            if (kind == u"0"_s || kind == u"-1"_s) {
                QStringList full = p;
                if (kind == u"0"_s && full.size() == 8)
                    full.append(QString());
                friends.updateFriends(full);
            } else if (kind == u"1"_s) {
                friends.friendsGone(p, {});
            }
            checkFriends(friends);
        }
    }
    return 0;
}
