// Plays several chat clients' byte streams into the server the way each ChatConnection handles them:
// the framer cuts lines (an over-long one is dropped, and before the session start that drops the
// connection), the first line must be the session start, every later one goes to the hub. Clients
// also leave at random. Checks after every line that the framing holds for every line the server
// sends (no tab or line break inside a field), that nothing reaches a client that has left, and the
// hub's own rules: one room per user and each room's member list agreeing with its users, no room
// over capacity, no empty room but the permanent ones, histories within their size, room keys made
// of a clean name and its instance, nicknames clean and unique.
//
// Input: a byte for the room capacity, then chunks "client byte, bytes \x1E".

#include "AccountStore.h"
#include "ChatConnection.h"
#include "ChatHub.h"
#include "ChatLineFramer.h"
#include "ChatSink.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "ServerLog.h"
#include "TextUtils.h"

#include <QSet>

#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kClients = 4;
constexpr qsizetype kMaxLine = 300;
constexpr int kMaxLongLines = 20;

bool hasControl(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

class CheckingSink : public ChatSink
{
public:
    void deliver(const ChatLine &line) override
    {
        FUZZ_CHECK(!left);
        FUZZ_CHECK(!line.command.isEmpty() && !hasControl(line.command));
        for (const QString &field : line.params)
            FUZZ_CHECK(!field.contains(u'\t') && !field.contains(u'\n') && !field.contains(u'\r'));
        ++received;
    }
    void closeSession() override { closed = true; }

    bool left = false;
    bool closed = false;
    int received = 0;
};

struct Client {
    ChatLineFramer framer{kMaxLine};
    CheckingSink sink;
    QString userId;
    bool dropped = false;
};

void checkHub(const ChatHub &hub, int capacity, int history, const QStringList &permanent)
{
    QSet<QString> aliases;
    for (const QString &id : hub.userIds()) {
        const ChatUser *u = hub.user(id);
        FUZZ_CHECK(u);
        FUZZ_CHECK(!u->alias.isEmpty() && u->alias.size() <= 32 && !hasControl(u->alias));
        const QString folded = TextUtils::foldText(u->alias);
        FUZZ_CHECK(!aliases.contains(folded));
        aliases.insert(folded);
        if (!u->roomKey.isEmpty()) {
            const ChatRoom *r = hub.room(u->roomKey);
            FUZZ_CHECK(r);
            FUZZ_CHECK(r->members.count(id) == 1);
        }
    }
    for (const QString &key : hub.roomKeys()) {
        const ChatRoom *r = hub.room(key);
        FUZZ_CHECK(r && r->key == key);
        FUZZ_CHECK(key == r->name + u'#' + QString::number(r->instance));
        FUZZ_CHECK(!r->name.isEmpty() && r->name.size() <= 30 && !r->name.contains(u'#') &&
                   !hasControl(r->name));
        FUZZ_CHECK(r->name == r->name.trimmed());
        FUZZ_CHECK(r->instance >= 0 && r->instance < 10000);
        FUZZ_CHECK(r->members.size() <= capacity);
        FUZZ_CHECK(r->history.size() <= history);
        if (r->members.isEmpty())
            FUZZ_CHECK(r->permanent && permanent.contains(r->name));
        for (const QString &id : r->members) {
            const ChatUser *u = hub.user(id);
            FUZZ_CHECK(u && hub.room(u->roomKey) == r);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ServerLog::setLevel(ServerLog::Error);
    FuzzInput input(data, size);
    const uint8_t setup = input.byte();

    AccountStore accounts = AccountStore::builtIn();
    ChatHub::Settings settings;
    settings.roomCapacity = 1 + setup % 4;
    settings.historySize = 2;
    settings.pingIntervalMs = 0;
    settings.noRoomDelayMs = 0;
    settings.permanentRooms = {u"France"_s, u"Paris"_s};
    ChatHub hub(&accounts, settings);

    // What the temporary identifiers of the web logins carry: hostile nicknames and cities too.
    const std::array<ChatProfile, 4> profiles = [] {
        std::array<ChatProfile, 4> p;
        p[0].account = u"demo"_s;
        p[0].nickname = u"demo"_s;
        p[1].account = u"alice"_s;
        p[1].nickname = u"Al\tice\n"_s;
        p[1].sex = u'F';
        p[1].city = u"Pa\rris"_s;
        p[2].account = u"bob"_s;
        p[2].nickname = u"demo"_s;
        p[2].status = u"occupé(e) ailleurs"_s;
        p[3].nickname = QString(40, u'z');
        p[3].age = u"123456789"_s;
        return p;
    }();

    std::array<std::unique_ptr<Client>, kClients> clients;
    for (auto &c : clients)
        c = std::make_unique<Client>();

    int lines = 0;
    while (!input.atEnd() && lines < 300) {
        const uint8_t choice = input.byte();
        const QByteArray bytes = input.piece();
        Client &client = *clients[choice % kClients];
        if (client.dropped)
            continue;
        if (choice & 0x80) {
            // The client goes away.
            if (!client.userId.isEmpty())
                hub.removeUser(client.userId, u"connection closed"_s);
            client.userId.clear();
            client.sink.left = true;
            client.dropped = true;
            checkHub(hub, settings.roomCapacity, settings.historySize, settings.permanentRooms);
            continue;
        }
        const int droppedBefore = client.framer.droppedLines();
        const QList<QByteArray> received = client.framer.feed(bytes);
        for (const QByteArray &raw : received) {
            if (client.dropped)
                break;
            ++lines;
            const std::optional<ChatLine> line = ChatLineCodec::decode(raw);
            if (!line)
                continue;
            if (client.userId.isEmpty()) {
                const std::optional<QString> tempId = ChatConnection::sessionStartTempId(*line);
                if (!tempId) {
                    client.dropped = true;
                    break;
                }
                FUZZ_CHECK(line->command == u"0"_s && line->params.size() == 2);
                client.userId = hub.addUser(&client.sink, profiles[qHash(*tempId) % profiles.size()]);
                FUZZ_CHECK(!client.userId.isEmpty());
            } else if (line->command != u"0"_s) {
                hub.handleLine(client.userId, *line);
            }
            checkHub(hub, settings.roomCapacity, settings.historySize, settings.permanentRooms);
        }
        if (client.framer.droppedLines() > droppedBefore &&
            (client.userId.isEmpty() || client.framer.droppedLines() > kMaxLongLines))
            client.dropped = true;
        FUZZ_CHECK(client.framer.pending() <= kMaxLine);
        if (client.dropped && !client.userId.isEmpty()) {
            hub.removeUser(client.userId, u"dropped"_s);
            client.userId.clear();
            client.sink.left = true;
        }
    }
    for (auto &c : clients) {
        if (!c->userId.isEmpty())
            hub.removeUser(c->userId);
        c->sink.left = true;
    }
    FUZZ_CHECK(hub.userCount() == 0);
    return 0;
}
