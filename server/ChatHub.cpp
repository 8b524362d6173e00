/*
 * Holds the chat's shared state: users by id along with their arrival order, and rooms keyed by
 * the folded "name#instance" key. Connections and bots pass decoded lines to handleLine. It
 * dispatches on the numeric command to methods that change users and rooms and answer through each
 * user's ChatSink, which the hub does not own. Client text passes through cleanText before it is
 * stored or sent on. Aliases, room keys and cities are compared in folded form. Friend presence
 * comes from the account store's buddy lists, and a timed ping kicks clients that leave two pings
 * unanswered.
 */
#include "ChatHub.h"

#include "AccountStore.h"
#include "ChatSink.h"
#include "ServerLog.h"
#include "TextUtils.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using ChatCodes::FromClient;
using ChatCodes::FromServer;

namespace {

constexpr int kMaxRoomName = 30;
constexpr int kMaxText = 400;
constexpr int kMaxStatus = 80;
constexpr int kMaxSearchResults = 100;
constexpr int kMaxAlias = 32;
constexpr int kMaxId = 20;  // identifiers named in a line (the hub's own are short numbers)
constexpr int kMaxCode = 8; // the age and sex codes of a search

QString fold(const QString &text)
{
    return TextUtils::foldText(text);
}

// A missing parameter reads as an empty string, so handlers need not check the count.
QString param(const ChatLine &line, int i)
{
    return i < line.params.size() ? line.params.at(i) : QString();
}

// Lower and upper bound of an age class of the search window; -1 is "other" (no readable age).
bool ageMatches(const QString &ageText, const QString &code)
{
    // "-2" or an empty code means any age.
    if (code == "-2"_L1 || code.isEmpty())
        return true;
    bool ok = false;
    const int age = ageText.trimmed().toInt(&ok);
    // "-1" matches an unreadable age or one under 5.
    if (code == "-1"_L1)
        return !ok || age < 5;
    bool codeOk = false;
    const int c = code.toInt(&codeOk);
    // Codes 1 to 10 index the bound tables. Example: code 3 with age "17" gives 15 <= 17 < 20, a
    // match; age "20" falls to code 4. An out-of-range code or unreadable age never matches.
    if (!ok || !codeOk || c < 1 || c > 10)
        return false;
    static const int lower[] = {5, 10, 15, 20, 25, 30, 40, 50, 60, 70};
    static const int upper[] = {10, 15, 20, 25, 30, 40, 50, 60, 70, 1000};
    return age >= lower[c - 1] && age < upper[c - 1];
}

bool sexMatches(const ChatUser &u, const QString &code)
{
    // "-2" or empty matches every sex; otherwise the user's sexCode must equal the code.
    if (code == "-2"_L1 || code.isEmpty())
        return true;
    return u.sexCode() == code;
}

} // namespace

ChatHub::ChatHub(AccountStore *accounts, const Settings &settings, QObject *parent)
    : QObject(parent)
    , m_accounts(accounts)
    , m_settings(settings)
{
    // A capacity of at least 1 lets placeIn always put the joiner into a new room.
    if (m_settings.roomCapacity < 1)
        m_settings.roomCapacity = 1;
    // Permanent rooms start at instance 0 with key "name#0", and leaveRoom keeps them when they
    // empty.
    for (const QString &name : std::as_const(m_settings.permanentRooms)) {
        ChatRoom r;
        r.name = name;
        r.instance = 0;
        r.key = name + u"#0"_s;
        r.permanent = true;
        r.creator = u"Orbelia"_s;
        m_rooms.insert(fold(r.key), r);
    }
    connect(&m_pingTimer, &QTimer::timeout, this, &ChatHub::pingTick);
    // An interval of zero or less sends no pings, so no one is kicked for ping timeout.
    if (m_settings.pingIntervalMs > 0)
        m_pingTimer.start(m_settings.pingIntervalMs);
}

ChatHub::~ChatHub() = default;

QString ChatHub::cleanText(const QString &text, int max)
{
    // Drops C0 control characters (tab and line breaks among them) and DEL, and stops after max
    // kept characters, so a cleaned value stays one field of one line. Example: max 3 and "a\tbcd"
    // give "abc".
    QString out;
    out.reserve(qMin<qsizetype>(text.size(), max));
    for (const QChar ch : text) {
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            continue;
        out.append(ch);
        if (out.size() >= max)
            break;
    }
    return out;
}

ChatUser *ChatHub::findUser(const QString &id)
{
    auto it = m_users.find(id);
    return it == m_users.end() ? nullptr : &it.value();
}

const ChatUser *ChatHub::user(const QString &id) const
{
    auto it = m_users.constFind(id);
    return it == m_users.constEnd() ? nullptr : &it.value();
}

ChatUser *ChatHub::findByAlias(const QString &alias)
{
    // A linear scan in arrival order comparing folded aliases; the earliest arrival with a
    // matching alias is returned.
    const QString k = fold(alias);
    for (const QString &id : std::as_const(m_userOrder)) {
        ChatUser &u = m_users[id];
        if (fold(u.alias) == k)
            return &u;
    }
    return nullptr;
}

const ChatUser *ChatHub::userByAlias(const QString &alias) const
{
    return const_cast<ChatHub *>(this)->findByAlias(alias);
}

const ChatRoom *ChatHub::room(const QString &key) const
{
    // Keys are looked up folded, so "Lobby#0" and "lobby#0" name one room.
    auto it = m_rooms.constFind(fold(key));
    return it == m_rooms.constEnd() ? nullptr : &it.value();
}

QStringList ChatHub::roomKeys() const
{
    QStringList keys;
    for (const ChatRoom &r : m_rooms)
        keys.append(r.key);
    // Sorted by key rather than left in the hash's order.
    keys.sort();
    return keys;
}

QStringList ChatHub::userIds() const
{
    return m_userOrder;
}

void ChatHub::send(ChatUser &u, FromServer command, const QStringList &params)
{
    // A user without a sink gets nothing.
    if (u.sink)
        u.sink->deliver({ChatCodes::text(command), params});
}

void ChatHub::send(const QString &id, FromServer command, const QStringList &params)
{
    if (ChatUser *u = findUser(id))
        send(*u, command, params);
}

QString ChatHub::visibleRoomKey(const ChatUser &u) const
{
    // A private room gives an empty key, which friendGroup sends as "null" and search as an empty
    // field.
    if (u.roomKey.isEmpty())
        return {};
    const ChatRoom *r = room(u.roomKey);
    return r && !r->isPrivate ? r->key : QString();
}

QStringList ChatHub::memberGroup(const ChatUser &u) const
{
    // identifier, moderator flag, alias, status code, age, sex code, city, extra text, unused
    return {u.id,    u.moderator ? u"1"_s : u"0"_s,
            u.alias, u.statusCode(),
            u.age,   u.sexCode(),
            u.city,  u.status.left(40),
            u"0"_s};
}

QStringList ChatHub::friendGroup(const ChatUser &u) const
{
    // identifier, friend name, (alias), age, sex code, city, room key, status text
    const QString room = visibleRoomKey(u);
    return {u.id,    u.account, u.alias, u.age, u.sexCode(), u.city, room.isEmpty() ? u"null"_s : room,
            u.status};
}

bool ChatHub::isWatching(const ChatUser &watcher, const ChatUser &buddy) const
{
    // A watcher sees a buddy only when both have accounts, the buddy is not invisible, and the
    // watcher's account lists the buddy's account, compared without case.
    if (watcher.account.isEmpty() || buddy.account.isEmpty() || buddy.invisible || !m_accounts)
        return false;
    const Account *a = m_accounts->find(watcher.account);
    return a && a->buddies.contains(buddy.account, Qt::CaseInsensitive);
}

QString ChatHub::addUser(ChatSink *sink, const ChatProfile &profile, bool simulated)
{
    // No account store, or a profile without an account, makes the user a guest with no account.
    const Account *account =
        m_accounts && !profile.account.isEmpty() ? m_accounts->find(profile.account) : nullptr;
    // A banned account gets AccessRefused and a closed session, and the empty id tells the caller
    // that no user was added.
    if (account && account->banned) {
        ServerLog::info(u"chat"_s, u"refused banned account "_s + account->pseudo);
        sink->deliver({ChatCodes::text(FromServer::AccessRefused), {}});
        sink->closeSession();
        return {};
    }

    ChatUser u;
    // Ids come from the settings' generator when one is set, otherwise from the hub's counter.
    u.id = QString::number(m_settings.nextIdentifier ? m_settings.nextIdentifier() : m_nextId++);
    u.account = account ? account->pseudo : QString();
    QString alias = cleanText(profile.nickname, kMaxAlias).trimmed();
    // An alias that cleans to empty becomes the account pseudo, or "invité" followed by the id for
    // a guest.
    if (alias.isEmpty())
        alias = account ? account->pseudo : u"invité"_s + u.id;
    // Two people with one nickname would confuse ignores and friends: the later one gets a number.
    if (findByAlias(alias)) {
        // The alias is cut to 28 characters and a number from 2 upward is added, so it stays
        // within 32 for up to four digits. Example: a second "Zoe" becomes "Zoe2" and a third
        // "Zoe3".
        for (int n = 2;; ++n) {
            const QString candidate = alias.left(kMaxAlias - 4) + QString::number(n);
            if (!findByAlias(candidate)) {
                alias = candidate;
                break;
            }
        }
    }
    u.alias = alias;
    u.age = cleanText(profile.age, 5);
    // Any sex other than M or F is stored as X.
    u.sex = profile.sex == u'M' || profile.sex == u'F' ? profile.sex : u'X';
    u.city = cleanText(profile.city, 25);
    u.status = cleanText(profile.status, kMaxStatus);
    u.invisible = profile.invisible;
    u.moderator = account && account->moderator;
    u.simulated = simulated;
    u.sink = sink;
    const QString id = u.id;
    m_users.insert(id, u);
    m_userOrder.append(id);

    ServerLog::info(
        u"chat"_s, u"login %1 as %2 (account %3)%4"_s.arg(id, alias, u.account.isEmpty() ? u"-"_s : u.account,
                                                          simulated ? u" [bot]"_s : QString()));
    // The entry is fetched again from the hash because u was a local copy. The user then receives
    // Identity first, then the friend list, and only after that do watchers hear of the arrival.
    ChatUser &added = m_users[id];
    send(added, FromServer::Identity,
         {id, added.alias, added.account.isEmpty() ? added.alias : added.account});
    sendFriends(added);
    announceArrival(added);

    // For real users only, a timer sends NoRoom if no room has been joined after the delay. It
    // looks the user up by id, so someone who has left by then is skipped.
    if (m_settings.noRoomDelayMs > 0 && !simulated) {
        QTimer::singleShot(m_settings.noRoomDelayMs, this, [this, id] {
            ChatUser *u = findUser(id);
            if (u && u->roomKey.isEmpty())
                send(*u, FromServer::NoRoom, {});
        });
    }
    return id;
}

void ChatHub::removeUser(const QString &id, const QString &reason)
{
    ChatUser *u = findUser(id);
    if (!u)
        return;
    // Leaving the room first tells the members while the user still exists. A copy is kept because
    // the hash entry is destroyed. The departure is announced after removal, so the leaving user
    // is not counted as another session of the same account.
    leaveRoom(*u);
    const ChatUser gone = *u;
    m_users.remove(id);
    m_userOrder.removeOne(id);
    ServerLog::info(u"chat"_s, u"logout %1 (%2)%3"_s.arg(id, gone.alias,
                                                         reason.isEmpty() ? QString() : u": "_s + reason));
    announceDeparture(gone);
}

void ChatHub::kick(const QString &id, const QString &reason)
{
    ChatUser *u = findUser(id);
    if (!u)
        return;
    // The sink is saved first, because the user entry is gone after removeUser. A ChatConnection's
    // closeSession clears its own id, so it does not ask for removal again.
    ChatSink *sink = u->sink;
    removeUser(id, reason);
    if (sink)
        sink->closeSession();
}

bool ChatHub::sendTo(const QString &alias, const ChatLine &line)
{
    ChatUser *u = findByAlias(alias);
    // Operator sends skip bots and users without a sink; false means no such real user was found.
    if (!u || u->simulated || !u->sink)
        return false;
    // The operator's line goes as typed, whatever its code.
    u->sink->deliver(line);
    return true;
}

bool ChatHub::sendBytesTo(const QString &alias, const QByteArray &bytes)
{
    ChatUser *u = findByAlias(alias);
    if (!u || u->simulated || !u->sink)
        return false;
    u->sink->deliverRaw(bytes);
    return true;
}

bool ChatHub::endSession(const QString &alias, FromServer code)
{
    ChatUser *u = findByAlias(alias);
    if (!u || u->simulated)
        return false;
    // The end code is sent before the kick, so it is queued ahead of the close.
    send(*u, code, {});
    kick(u->id, u"ended by the operator ("_s + ChatCodes::text(code) + u')');
    return true;
}

bool ChatHub::dropConnection(const QString &alias)
{
    ChatUser *u = findByAlias(alias);
    if (!u || u->simulated)
        return false;
    kick(u->id, u"connection dropped by the operator"_s);
    return true;
}

void ChatHub::pingTick()
{
    // Iterates over a copy because kick changes m_userOrder. Each tick counts a missed ping and
    // PingAnswer resets the count. Example: pings at ticks 0 and T, neither answered, means a kick
    // at 2T.
    const QStringList ids = m_userOrder;
    for (const QString &id : ids) {
        ChatUser *u = findUser(id);
        if (!u || u->simulated)
            continue;
        if (u->missedPings >= 2) {
            kick(id, u"ping timeout"_s);
            continue;
        }
        ++u->missedPings;
        send(*u, FromServer::Ping, {});
    }
}

void ChatHub::handleLine(const QString &id, const ChatLine &line)
{
    ChatUser *found = findUser(id);
    if (!found)
        return;
    ChatUser &u = *found;
    // An unknown number falls to the default case, which only logs the line.
    const int code = ChatCodes::parse(line.command);
    switch (code) {
    case int(FromClient::Ignore):
        ignore(u, param(line, 0), param(line, 1));
        break;
    case int(FromClient::KeepPrivate):
        keep(u, line);
        break;
    case int(FromClient::PrivateMode):
        setMode(u, param(line, 0));
        break;
    case int(FromClient::JoinRoom):
        join(u, param(line, 0), param(line, 1));
        break;
    case int(FromClient::SearchByNick):
        search(u, line, false);
        break;
    case int(FromClient::SearchByCity):
        search(u, line, true);
        break;
    case int(FromClient::RoomMessage):
        roomMessage(u, param(line, 0));
        break;
    case int(FromClient::PrivateMessage):
        privateMessage(u, param(line, 0), param(line, 1));
        break;
    case int(FromClient::ProfileRequest):
        profile(u, param(line, 0));
        break;
    case int(FromClient::SetStatus):
        setStatus(u, param(line, 0));
        break;
    case int(FromClient::MemberList):
        // The client's member-list request ends the waiting state set by join, so later arrivals
        // and departures reach it again after this full list.
        u.awaitingMemberList = false;
        sendMemberList(u);
        break;
    case int(FromClient::RoomListAll):
        sendRoomList(u, false);
        break;
    case int(FromClient::RoomListPermanent):
        sendRoomList(u, true);
        break;
    case int(FromClient::ConnectedCount):
        // Counts every user, bots included.
        send(u, FromServer::ConnectedCount, {QString::number(m_users.size())});
        break;
    case int(FromClient::BehaviourReport):
        report(u);
        break;
    case int(FromClient::PingAnswer):
        u.missedPings = 0;
        ServerLog::debug(u"chat"_s, u"ping answered by "_s + u.alias);
        break;
    default:
        ServerLog::debug(u"chat"_s, u"%1 sent the unknown code %2"_s.arg(id, line.command));
        break;
    }
}

// ---- rooms ----

ChatRoom *ChatHub::placeIn(const QString &base, int instance, bool explicitInstance, bool isPrivate,
                           const QString &creator)
{
    // With an explicit instance, an existing room with a free place is returned, and a missing one
    // is created with that number, kind and creator. A full one falls through to the search below,
    // so the user lands in another instance.
    const int cap = m_settings.roomCapacity;
    if (explicitInstance) {
        auto it = m_rooms.find(fold(base + u'#' + QString::number(instance)));
        if (it != m_rooms.end()) {
            if (it->members.size() < cap)
                return &it.value();
        } else {
            ChatRoom r;
            r.name = base;
            r.instance = instance;
            r.key = base + u'#' + QString::number(instance);
            r.isPrivate = isPrivate;
            r.creator = creator;
            return &m_rooms.insert(fold(r.key), r).value();
        }
    }
    // The lowest instance of that name and kind with a free place, or a new one.
    const QString foldedBase = fold(base);
    ChatRoom *best = nullptr;
    QString displayName = base;
    // used gathers every instance number of the name in either kind, so a new room never repeats a
    // key. The display spelling comes from a permanent room, or otherwise from the first one met.
    // Example: a full permanent "Lobby#0" and a private "lobby#1", with a public "LOBBY" asked
    // for, give a new "Lobby#2".
    QSet<int> used;
    for (ChatRoom &r : m_rooms) {
        if (fold(r.name) != foldedBase)
            continue;
        used.insert(r.instance);
        if (r.permanent || used.size() == 1)
            displayName = r.name;
        if (r.isPrivate != isPrivate || r.members.size() >= cap)
            continue;
        if (!best || r.instance < best->instance)
            best = &r;
    }
    if (best)
        return best;
    int n = 0;
    while (used.contains(n))
        ++n;
    ChatRoom r;
    r.name = displayName;
    r.instance = n;
    r.key = displayName + u'#' + QString::number(n);
    r.isPrivate = isPrivate;
    r.creator = creator;
    return &m_rooms.insert(fold(r.key), r).value();
}

ChatHub::RoomRequest ChatHub::parseRoomRequest(const QString &requested)
{
    // Example: "a#b#12" splits at the last '#' into instance 12 and the name "a#b", which becomes
    // "ab" once the remaining '#' are removed. The suffix must be a whole number from 0 to 9999
    // without '+', and a '#' in first place is not a suffix.
    RoomRequest r;
    QString name = cleanText(requested, 64).trimmed();
    const qsizetype hash = name.lastIndexOf(u'#');
    if (hash > 0) {
        bool ok = false;
        const int n = name.mid(hash + 1).toInt(&ok);
        if (ok && n >= 0 && n < 10000 && !name.mid(hash + 1).startsWith(u'+')) {
            r.instance = n;
            r.explicitInstance = true;
            name = name.left(hash).trimmed();
        }
    }
    name.remove(u'#');
    r.name = name.left(kMaxRoomName).trimmed();
    return r;
}

void ChatHub::join(ChatUser &u, const QString &requested, const QString &kind)
{
    const RoomRequest request = parseRoomRequest(requested);
    const QString &name = request.name;
    const int instance = request.instance;
    const bool explicitInstance = request.explicitInstance;
    if (name.isEmpty())
        return;
    // Kind "1" asks for a private room; anything else is public.
    const bool isPrivate = kind == "1"_L1;

    if (!u.roomKey.isEmpty()) {
        const ChatRoom *current = room(u.roomKey);
        // With an explicit instance the whole key must match; without one, the same name and kind
        // count as the same room whatever the instance. In that case only RoomEntered40 is resent,
        // with no notice to others and no history replay.
        const bool same =
            current &&
            (explicitInstance ? fold(current->key) == fold(name + u'#' + QString::number(instance))
                              : fold(current->name) == fold(name) && current->isPrivate == isPrivate);
        if (same) {
            u.awaitingMemberList = true;
            send(u, FromServer::RoomEntered40, {current->isPrivate ? u"1"_s : u"0"_s, current->key});
            return;
        }
        leaveRoom(u);
    }

    ChatRoom *r = placeIn(name, instance, explicitInstance, isPrivate, u.alias);
    r->members.append(u.id);
    u.roomKey = r->key;
    const QString key = r->key;
    // The members and history are copied so the loops below do not read the room entry while
    // messages go out.
    const QStringList members = r->members;
    const QList<ChatRoom::Message> history = r->history;
    const bool roomPrivate = r->isPrivate;
    ServerLog::info(u"chat"_s, u"join %1 (%2) -> %3"_s.arg(u.id, u.alias, key));

    // The "0" prefix marks an arrival, as "1" marks a departure in leaveRoom. Members still
    // waiting for their list are skipped, since that list will include the newcomer.
    const QStringList entrant = QStringList{u"0"_s} + memberGroup(u);
    for (const QString &other : members) {
        ChatUser *m = findUser(other);
        if (m && m->id != u.id && !m->awaitingMemberList)
            send(*m, FromServer::RoomMembers, entrant);
    }
    // The client asks for the member list ("85") after the join answer and keeps the replayed
    // messages until that list arrives.
    u.awaitingMemberList = true;
    send(u, FromServer::RoomEntered40, {roomPrivate ? u"1"_s : u"0"_s, key});
    for (const ChatRoom::Message &m : history) {
        // History is replayed, except lines from aliases this user ignores.
        if (!u.ignored.contains(fold(m.alias)))
            send(u, FromServer::RoomMessageReplay, {m.senderId, m.flag, m.alias, m.text});
    }
    announceUpdate(u);
}

void ChatHub::leaveRoom(ChatUser &u)
{
    if (u.roomKey.isEmpty())
        return;
    // The key is cleared before the lookup, so even a vanished room leaves the user in no room. An
    // emptied room that is not permanent is erased.
    auto it = m_rooms.find(fold(u.roomKey));
    u.roomKey.clear();
    if (it == m_rooms.end())
        return;
    it->members.removeAll(u.id);
    const QStringList remaining = it->members;
    if (remaining.isEmpty() && !it->permanent)
        m_rooms.erase(it);
    const QStringList leaver = QStringList{u"1"_s} + memberGroup(u);
    for (const QString &other : remaining) {
        ChatUser *m = findUser(other);
        if (m && !m->awaitingMemberList)
            send(*m, FromServer::RoomMembers, leaver);
    }
}

void ChatHub::sendMemberList(ChatUser &u)
{
    const ChatRoom *r = u.roomKey.isEmpty() ? nullptr : room(u.roomKey);
    if (!r)
        return;
    // A leading "0", then nine fields per member as memberGroup builds them.
    QStringList params{u"0"_s};
    for (const QString &id : r->members) {
        if (const ChatUser *m = user(id))
            params += memberGroup(*m);
    }
    send(u, FromServer::RoomMembers, params);
}

void ChatHub::sendRoomList(ChatUser &u, bool permanentOnly)
{
    QList<const ChatRoom *> rooms;
    for (const ChatRoom &r : m_rooms) {
        // Private rooms are never listed; each listed room takes five fields.
        if (r.isPrivate || (permanentOnly && !r.permanent))
            continue;
        rooms.append(&r);
    }
    std::sort(rooms.begin(), rooms.end(),
              [](const ChatRoom *a, const ChatRoom *b) { return a->key < b->key; });
    QStringList params;
    for (const ChatRoom *r : rooms) {
        // key, mark, creator, member count, unused
        params << r->key << (r->permanent ? u"P"_s : u"U"_s) << r->creator
               << QString::number(r->members.size()) << u"0"_s;
    }
    send(u, permanentOnly ? FromServer::RoomListPermanent : FromServer::RoomListAll, params);
}

void ChatHub::roomMessage(ChatUser &u, const QString &rawText)
{
    if (u.roomKey.isEmpty())
        return;
    auto it = m_rooms.find(fold(u.roomKey));
    if (it == m_rooms.end())
        return;
    // History is trimmed to historySize, with a negative size read as 0. Example: with 20, the
    // 21st message pushes out the oldest.
    const QString text = cleanText(rawText, kMaxText);
    const QString flag = u.moderator ? u"1"_s : u"0"_s;
    it->history.append({u.id, flag, u.alias, text});
    while (it->history.size() > qMax(0, m_settings.historySize))
        it->history.removeFirst();
    const QStringList members = it->members;
    const QString senderAlias = fold(u.alias);
    const ChatLine line{ChatCodes::text(FromServer::RoomMessage), {u.id, flag, u.alias, text}};
    // The line is encoded once and passed to each sink with deliverEncoded. The sender is a
    // member, so it receives its own message too.
    const QByteArray bytes = ChatLineCodec::encode(line.command, line.params);
    for (const QString &id : members) {
        ChatUser *m = findUser(id);
        if (m && m->sink && !m->ignored.contains(senderAlias))
            m->sink->deliverEncoded(line, bytes);
    }
}

void ChatHub::privateMessage(ChatUser &u, const QString &rawTarget, const QString &rawText)
{
    // The identifier is named again in the answers: it must stay one field of one line.
    const QString targetId = cleanText(rawTarget, kMaxId);
    const QString text = cleanText(rawText, kMaxText);
    ChatUser *t = findUser(targetId);
    if (!t) {
        send(u, FromServer::CorrespondentGone, {targetId});
        return;
    }
    // Mode 2 refuses private messages except from ids in the target's kept set; writing to oneself
    // always passes.
    if (t->mode == 2 && !t->kept.contains(u.id) && t->id != u.id) {
        send(u, FromServer::PrivateRefused, {t->id, t->alias});
        return;
    }
    // Writing to someone keeps that conversation open on the writer's side.
    u.kept.insert(t->id);
    // When the target ignores the sender, nothing reaches the target, but the echo below is sent
    // either way.
    if (!t->ignored.contains(fold(u.alias)))
        send(*t, FromServer::PrivateMessage, {u.id, QString(), u.alias, text});
    // Mode 64 adds a reason to the echo: the target's status with a leading "occupé(e)" removed,
    // compared without case, or "-" when nothing is left. Example: "Occupé(e) en réunion" gives
    // "en réunion".
    if (t->mode == 64) {
        QString reason = t->status;
        static const QString prefix = u"occupé(e)"_s;
        if (reason.startsWith(prefix, Qt::CaseInsensitive))
            reason = reason.mid(prefix.size()).trimmed();
        send(u, FromServer::OwnPrivateEchoBusy,
             {t->id, QString(), t->alias, text, reason.isEmpty() ? u"-"_s : reason});
    } else {
        send(u, FromServer::OwnPrivateEcho, {t->id, QString(), t->alias, text});
    }
}

void ChatHub::profile(ChatUser &u, const QString &rawTarget)
{
    const QString targetId = cleanText(rawTarget, kMaxId);
    const ChatUser *t = user(targetId);
    if (!t) {
        send(u, FromServer::CorrespondentGone, {targetId});
        return;
    }
    send(u, FromServer::Profile, {t->id, t->alias, t->age, t->sexCode(), t->city});
}

void ChatHub::setStatus(ChatUser &u, const QString &text)
{
    u.status = cleanText(text, kMaxStatus);
    send(u, FromServer::OwnStatus, {u.status});
    announceUpdate(u);
}

void ChatHub::setMode(ChatUser &u, const QString &mode)
{
    // Only modes 0, 2 and 64 are accepted; anything else gets no answer.
    if (mode != "0"_L1 && mode != "2"_L1 && mode != "64"_L1)
        return;
    u.mode = mode.toInt();
    send(u, FromServer::PrivateModeEcho, {mode});
}

void ChatHub::ignore(ChatUser &u, const QString &on, const QString &who)
{
    QString alias = who;
    // A trailing ":0", the form sendFriends gives buddy entries, is stripped. An empty alias or
    // one's own alias is ignored.
    if (alias.endsWith(":0"_L1))
        alias.chop(2);
    alias = cleanText(alias, kMaxAlias);
    if (alias.isEmpty() || fold(alias) == fold(u.alias))
        return;
    // "0" adds the folded alias to the ignore set and tells every user with that alias through
    // RoomNotice "6"; "1" removes it.
    if (on == "0"_L1) {
        u.ignored.insert(fold(alias));
        send(u, FromServer::IgnoreAck, {u"-1"_s});
        const QString k = fold(alias);
        const QStringList ids = m_userOrder;
        for (const QString &id : ids) {
            ChatUser *t = findUser(id);
            if (t && fold(t->alias) == k)
                send(*t, FromServer::RoomNotice, {u"6"_s, u.id, u.alias});
        }
    } else if (on == "1"_L1) {
        u.ignored.remove(fold(alias));
        send(u, FromServer::IgnoreAck, {u"1"_s});
    }
}

void ChatHub::keep(ChatUser &u, const ChatLine &line)
{
    const QString what = param(line, 0);
    for (int i = 1; i < line.params.size(); ++i) {
        const QString id = line.params.at(i).trimmed();
        if (id.isEmpty())
            continue;
        if (what == "0"_L1) {
            // This path stops adding once the kept set holds 1000 ids; privateMessage adds without
            // that check.
            if (u.kept.size() < 1000)
                u.kept.insert(id);
        } else if (what == "1"_L1) {
            u.kept.remove(id);
        }
    }
}

void ChatHub::search(ChatUser &u, const ChatLine &line, bool byCity)
{
    // The folded text must be a prefix of the folded city or alias, so empty text matches
    // everyone. Results stop at kMaxSearchResults.
    const QString text = fold(cleanText(param(line, 0), 32).trimmed());
    // The codes are named again in the answer's first field.
    const QString ageCode = cleanText(param(line, 1), kMaxCode).trimmed();
    const QString sexCode = cleanText(param(line, 2), kMaxCode).trimmed();
    const FromServer command = byCity ? FromServer::SearchByCityResults : FromServer::SearchByNickResults;
    const bool anySex = sexCode == "-2"_L1 || sexCode.isEmpty();
    // The first field echoes the command with both codes, an empty code written as "-2".
    QStringList params{ChatCodes::text(command) + u':' + (ageCode.isEmpty() ? u"-2"_s : ageCode) + u':' +
                       (sexCode.isEmpty() ? u"-2"_s : sexCode)};
    int found = 0;
    for (const QString &id : std::as_const(m_userOrder)) {
        const ChatUser &c = m_users[id];
        const QString field = fold(byCity ? c.city : c.alias);
        if (!field.startsWith(text) || !ageMatches(c.age, ageCode) || !sexMatches(c, sexCode))
            continue;
        const QString roomKey = visibleRoomKey(c);
        // When any sex is allowed, each result has nine fields, including the status and sex
        // codes; with a fixed sex it has eight, with neither.
        if (anySex)
            params << c.id << c.alias << c.statusCode() << c.age << c.sexCode() << c.city << roomKey << u"0"_s
                   << u"0"_s;
        else
            params << c.id << c.alias << u"0"_s << c.age << c.city << roomKey << u"0"_s << u"0"_s;
        if (++found >= kMaxSearchResults)
            break;
    }
    send(u, command, params);
}

void ChatHub::report(ChatUser &u)
{
    // Only a user in a room can report. The report is logged, and the room's moderators other than
    // the reporter get a notice.
    const ChatRoom *r = u.roomKey.isEmpty() ? nullptr : room(u.roomKey);
    if (!r) {
        send(u, FromServer::ServiceInfo, {u"Vous n'êtes dans aucun salon : aucun signalement envoyé."_s});
        return;
    }
    ServerLog::info(u"chat"_s, u"behaviour report by %1 (%2) in %3"_s.arg(u.id, u.alias, r->key));
    send(u, FromServer::ServiceInfo,
         {u"Votre signalement a été transmis aux modérateurs du salon "_s + r->name + u"."_s});
    const QStringList members = r->members;
    const QString text = u"Signalement de "_s + u.alias + u" dans le salon "_s + r->name + u"."_s;
    for (const QString &id : members) {
        ChatUser *m = findUser(id);
        if (m && m->moderator && m->id != u.id)
            send(*m, FromServer::ServiceInfo, {text});
    }
}

// ---- friends ----

void ChatHub::sendFriends(ChatUser &u)
{
    const Account *a = m_accounts && !u.account.isEmpty() ? m_accounts->find(u.account) : nullptr;
    if (!a)
        return;
    // FriendPresence lists every buddy name with ":0" after "-1". FriendInfo then follows for each
    // online user this account is watching.
    QStringList entries{u"-1"_s};
    for (const QString &b : a->buddies)
        entries << b + u":0"_s;
    send(u, FromServer::FriendPresence, entries);
    for (const QString &id : std::as_const(m_userOrder)) {
        const ChatUser &b = m_users[id];
        if (b.id != u.id && isWatching(u, b))
            send(u, FromServer::FriendInfo, QStringList{u"0"_s} + friendGroup(b));
    }
}

void ChatHub::announceArrival(ChatUser &u)
{
    const QStringList ids = m_userOrder;
    for (const QString &id : ids) {
        ChatUser *w = findUser(id);
        if (!w || w->id == u.id || !isWatching(*w, u))
            continue;
        // Each watcher gets the presence line first and then the details.
        send(*w, FromServer::FriendPresence, {u"0"_s, u.account + u":0"_s});
        send(*w, FromServer::FriendInfo, QStringList{u"0"_s} + friendGroup(u));
    }
}

void ChatHub::announceUpdate(const ChatUser &u)
{
    const QStringList ids = m_userOrder;
    for (const QString &id : ids) {
        ChatUser *w = findUser(id);
        if (w && w->id != u.id && isWatching(*w, u))
            send(*w, FromServer::FriendInfo, QStringList{u"0"_s} + friendGroup(u));
    }
}

void ChatHub::announceDeparture(const ChatUser &u)
{
    // A guest has no account, so no one can be watching it.
    if (u.account.isEmpty())
        return;
    // Another session of the same account may still be there: then the friend stays connected.
    for (const QString &id : std::as_const(m_userOrder)) {
        const ChatUser &o = m_users[id];
        // This runs after the user was removed, so only other sessions are found; invisible
        // sessions do not count.
        if (!o.invisible && o.account.compare(u.account, Qt::CaseInsensitive) == 0)
            return;
    }
    const QStringList ids = m_userOrder;
    for (const QString &id : ids) {
        ChatUser *w = findUser(id);
        // The departure carries "1", the account and "0".
        if (w && isWatching(*w, u))
            send(*w, FromServer::FriendInfo, {u"1"_s, u.account, u"0"_s});
    }
}

void ChatHub::buddiesChanged(const QString &account)
{
    const QStringList ids = m_userOrder;
    for (const QString &id : ids) {
        ChatUser *u = findUser(id);
        // The whole friend list is sent again to every session of that account, matched without
        // case.
        if (u && u->account.compare(account, Qt::CaseInsensitive) == 0)
            sendFriends(*u);
    }
}
