/*
 * Runs simulated chat users against a ChatHub: each Bot registers through its own Sink, so lines
 * the hub sends that user come back into received, while the timer started by start calls tick to
 * make one randomly drawn bot act. Every action goes through sendAs into the hub's handleLine, as
 * a client line would, and is skipped while the bot's id is empty. All random choices come from
 * one generator seeded in the constructor. Answers to received lines go out later through
 * single-shot timers that first check the bot is still the same session.
 */
#include "BotSimulator.h"

#include "AccountStore.h"
#include "ChatHub.h"

#include <QDateTime>

using namespace Qt::StringLiterals;
using ChatCodes::FromClient;
using ChatCodes::FromServer;

struct BotSimulator::Bot {
    ChatProfile profile;
    QString id; // empty while offline
    QString room;
    // Ticks left before tick brings the bot back; 0 means no return is pending.
    int offlineTicks = 0;
    bool busy = false;
    // Kept to five names by received; tick's date request goes to the last one.
    QStringList correspondents; // people who wrote to this bot, most recent last
    // The bot owns its Sink and the Sink points back at the bot, so both live as long as the Bot.
    std::unique_ptr<Sink> sink;
};

class BotSimulator::Sink : public ChatSink
{
public:
    Sink(BotSimulator *owner, Bot *bot)
        : m_owner(owner)
        , m_bot(bot)
    {
    }
    void deliver(const ChatLine &line) override { m_owner->received(*m_bot, line); }
    // Only clears the id, so a bot whose session the hub closes stays offline unless a countdown
    // from tick is pending.
    void closeSession() override { m_bot->id.clear(); }

private:
    BotSimulator *m_owner;
    Bot *m_bot;
};

namespace {

struct BotSeed {
    const char16_t *alias;
    char sex;
    int age;
    const char16_t *city;
};

// Bots beyond these 24 reuse them in turn with a suffix and an age raised by the same round: bot
// 24 is Lili2 aged 26, bot 49 is Bobby3 aged 36.
const BotSeed kSeeds[] = {
    {u"Lili", 'F', 25, u"Lyon"},       {u"Bobby", 'M', 34, u"Marseille"}, {u"Camille", 'F', 22, u"Paris"},
    {u"Julien75", 'M', 28, u"Paris"},  {u"Amélie", 'F', 31, u"Nantes"},   {u"Titou", 'M', 19, u"Lille"},
    {u"Chloé", 'F', 24, u"Bordeaux"},  {u"Maxime", 'M', 37, u"Toulouse"}, {u"Léa_13", 'F', 17, u"Marseille"},
    {u"Nico", 'M', 42, u"Strasbourg"}, {u"Océane", 'F', 27, u"Nice"},     {u"Kévin", 'M', 23, u"Rennes"},
    {u"Zoé", 'F', 35, u"Grenoble"},    {u"Thomas", 'M', 30, u"Dijon"},    {u"Manon", 'F', 21, u"Montpellier"},
    {u"Hugo", 'M', 26, u"Brest"},      {u"Sarah", 'F', 29, u"Reims"},     {u"Lucas", 'M', 18, u"Tours"},
    {u"Inès", 'F', 33, u"Limoges"},    {u"Antoine", 'M', 45, u"Angers"},  {u"Jade", 'F', 20, u"Caen"},
    {u"Romain", 'M', 39, u"Metz"},     {u"Clara", 'F', 26, u"Rouen"},     {u"Mystère", 'X', 0, u"Ailleurs"},
};

const QStringList kPhrases = {
    u"Salut tout le monde :)"_s,
    u"Coucou ! ça va bien ? :-)"_s,
    u"Quelqu'un de Paris ici ? :-)5"_s,
    u"Il fait beau aujourd'hui #03"_s,
    u"Bonne soirée à tous ;)"_s,
    u"Je vous offre un café :09:"_s,
    u"Hihi trop drôle :d"_s,
    u"Qui écoute de la musique ? :25:"_s,
    u"Bisous @042"_s,
    u"Oh non... :("_s,
    u"Regardez ma nouvelle tête 8-)2"_s,
    u"Je suis fan de foot :17:"_s,
    u"Bravo !!! :-)#dd"_s,
    u"Un petit cadeau @007 pour vous"_s,
    u"Quelqu'un veut discuter en privé ? ;-)"_s,
    u"Bon appétit ! :06:"_s,
    u"Je reviens dans 5 minutes :p"_s,
    u"Mdr :-D"_s,
    u"Bienvenue aux nouveaux :01: #10"_s,
    u"Vive le chat ! :-)#c"_s,
};

const QStringList kReplies = {
    u"Salut ! Comment vas-tu ? :)"_s,
    u"Tu viens d'où ?"_s,
    u"Hihi :-) tu es drôle"_s,
    u"Je ne peux pas trop parler, je suis au boulot ;)"_s,
    u"Tu as quel âge ?"_s,
    u"Oui, avec plaisir !"_s,
    u"Bof, pas terrible aujourd'hui :("_s,
    u"Trop bien :d"_s,
};

const QStringList kBusyReasons = {u"au téléphone"_s, u"je mange"_s, u"pause café"_s, u"devant un film"_s};

} // namespace

BotSimulator::BotSimulator(ChatHub *hub, const AccountStore *accounts, int count, quint32 seed, int tickMs,
                           QObject *parent)
    : QObject(parent)
    , m_hub(hub)
    , m_rng(seed)
    , m_tickMs(tickMs)
{
    m_rooms = {u"France"_s, u"Paris"_s, u"Amitié"_s, u"Musique"_s};
    const int seeds = int(std::size(kSeeds));
    for (int i = 0; i < count; ++i) {
        // Shared pointers let delayed answers hold weak ones; bot i starts in room i modulo 4.
        auto bot = std::make_shared<Bot>();
        const BotSeed &s = kSeeds[i % seeds];
        QString alias = QString::fromUtf16(s.alias);
        if (i >= seeds)
            alias += QString::number(i / seeds + 1);
        bot->profile.nickname = alias;
        bot->profile.sex = QLatin1Char(s.sex);
        // A seed age of 0 leaves the age empty rather than numbering it.
        bot->profile.age = s.age > 0 ? QString::number(s.age + (i / seeds)) : QString();
        bot->profile.city = QString::fromUtf16(s.city);
        // The first two play the demo accounts' friends, so a demo user sees friends connected.
        if (accounts && i == 0 && accounts->find(u"alice"_s))
            bot->profile.account = u"alice"_s;
        if (accounts && i == 1 && accounts->find(u"bob"_s))
            bot->profile.account = u"bob"_s;
        bot->room = m_rooms.at(i % m_rooms.size());
        bot->sink = std::make_unique<Sink>(this, bot.get());
        m_bots.append(bot);
    }
    connect(&m_timer, &QTimer::timeout, this, &BotSimulator::tick);
}

BotSimulator::~BotSimulator()
{
    // Only bots still online are removed from the hub.
    for (const auto &bot : std::as_const(m_bots)) {
        if (!bot->id.isEmpty())
            m_hub->removeUser(bot->id, u"simulation stopped"_s);
    }
}

void BotSimulator::start()
{
    for (const auto &bot : std::as_const(m_bots))
        bringOnline(*bot);
    // The timer stays stopped for an empty simulation.
    if (!m_bots.isEmpty())
        m_timer.start(m_tickMs);
}

int BotSimulator::onlineCount() const
{
    int n = 0;
    for (const auto &bot : m_bots)
        n += bot->id.isEmpty() ? 0 : 1;
    return n;
}

QString BotSimulator::pick(const QStringList &list)
{
    // Draws a uniform index; every list passed here is non-empty.
    return list.at(int(m_rng.bounded(quint32(list.size()))));
}

QString BotSimulator::style()
{
    const quint32 size = m_rng.bounded(4u);    // 00 small .. 03 wave
    const quint32 colour = m_rng.bounded(12u); // 00 .. 10 named colours, 11 rainbow
    // Both numbers are padded to two digits, so size 3 and colour 7 give "0307".
    return u"%1%2"_s.arg(size, 2, 10, QChar(u'0')).arg(colour, 2, 10, QChar(u'0'));
}

QString BotSimulator::randomRoomText()
{
    return style() + pick(kPhrases);
}

void BotSimulator::sendAs(Bot &bot, FromClient command, const QStringList &params)
{
    // Lines for an offline bot are dropped here, so callers need not check the id.
    if (!bot.id.isEmpty())
        m_hub->handleLine(bot.id, {ChatCodes::text(command), params});
}

void BotSimulator::bringOnline(Bot &bot)
{
    bot.id = m_hub->addUser(bot.sink.get(), bot.profile, true);
    // busy is reset so a returning bot is not treated as busy by received.
    bot.busy = false;
    sendAs(bot, FromClient::JoinRoom, {bot.room, u"0"_s});
}

void BotSimulator::goOffline(Bot &bot)
{
    if (bot.id.isEmpty())
        return;
    // The id is cleared before removeUser, so during the removal the bot already counts as offline
    // and sendAs does nothing.
    const QString id = bot.id;
    bot.id.clear();
    m_hub->removeUser(id, u"bot left"_s);
}

void BotSimulator::tick()
{
    if (m_bots.isEmpty())
        return;
    for (const auto &bot : std::as_const(m_bots)) {
        // Countdowns run before the draw: a bot given 3 ticks returns on the third tick after
        // leaving and may be drawn on that same tick.
        if (bot->id.isEmpty() && bot->offlineTicks > 0 && --bot->offlineTicks == 0)
            bringOnline(*bot);
    }
    // One bot per tick; drawing an offline bot makes the tick do nothing.
    Bot &bot = *m_bots.at(int(m_rng.bounded(quint32(m_bots.size()))));
    if (bot.id.isEmpty())
        return;
    // Of 0..99: 0–61 room message, 62–69 join a random room (possibly the same), 70–74 leave,
    // 75–80 toggle busy, 81–84 ask the last correspondent for its date, 85–99 set a status.
    const quint32 roll = m_rng.bounded(100u);
    if (roll < 62) {
        sendAs(bot, FromClient::RoomMessage, {randomRoomText()});
    } else if (roll < 70) {
        bot.room = pick(m_rooms);
        sendAs(bot, FromClient::JoinRoom, {bot.room, u"0"_s});
    } else if (roll < 75) {
        // Set before goOffline clears the id, giving an absence of 3 to 10 ticks.
        bot.offlineTicks = 3 + int(m_rng.bounded(8u));
        goOffline(bot);
    } else if (roll < 81) {
        bot.busy = !bot.busy;
        if (bot.busy) {
            sendAs(bot, FromClient::PrivateMode, {u"64"_s});
            sendAs(bot, FromClient::SetStatus, {u"occupé(e) "_s + pick(kBusyReasons)});
        } else {
            sendAs(bot, FromClient::PrivateMode, {u"0"_s});
            sendAs(bot, FromClient::SetStatus, {QString()});
        }
    } else if (roll < 85) {
        // A remote macro: the correspondent's own program answers with its date.
        if (!bot.correspondents.isEmpty())
            sendAs(bot, FromClient::PrivateMessage, {bot.correspondents.last(), u"0100#date"_s});
    } else {
        sendAs(bot, FromClient::SetStatus,
               {pick({u"De bonne humeur :-)"_s, u"Envie de papoter"_s, u"En vacances !"_s})});
    }
}

QString BotSimulator::macroAnswer(const QString &text) const
{
    // Names match after trimming and lowercasing; other text gives an empty answer, which received
    // treats as no macro.
    const QString name = text.trimmed().toLower();
    if (name == "#date"_L1)
        return u"0102Nous sommes le "_s + QDateTime::currentDateTime().toString(u"dd/MM/yyyy"_s);
    if (name == "#time"_L1)
        return u"0102Il est "_s + QDateTime::currentDateTime().toString(u"HH:mm:ss"_s);
    if (name == "#version"_L1)
        return u"0102Orbelia v1.4.2"_s;
    return {};
}

void BotSimulator::received(Bot &bot, const ChatLine &line)
{
    // Never act from inside the hub's call: answer later, from the event loop.
    if (ChatCodes::is(line.command, FromServer::PrivateMessage) && line.params.size() >= 4) {
        const QString from = line.params.at(0);
        // The first four characters are dropped before the macro check, so the "0100#date" sent by
        // tick arrives as "#date".
        const QString text = line.params.at(3).mid(4);
        // The sender moves to the end and the oldest names beyond five are dropped.
        bot.correspondents.removeAll(from);
        bot.correspondents.append(from);
        while (bot.correspondents.size() > 5)
            bot.correspondents.removeFirst();
        QString answer = macroAnswer(text);
        if (answer.isEmpty()) {
            // A non-macro message is ignored while busy and otherwise answered 80% of the time;
            // macro answers always go out.
            if (bot.busy || m_rng.bounded(100u) >= 80)
                return;
            answer = style().left(2) + u"01"_s + pick(kReplies);
        }
        // The answer waits 800 to 3199 ms; the weak pointer and captured id drop it if the bot was
        // removed or its session id changed meanwhile.
        const int delay = 800 + int(m_rng.bounded(2400u));
        std::weak_ptr<Bot> weak;
        for (const auto &b : std::as_const(m_bots)) {
            if (b.get() == &bot)
                weak = b;
        }
        const QString botId = bot.id;
        QTimer::singleShot(delay, this, [this, weak, botId, from, answer] {
            auto b = weak.lock();
            if (b && b->id == botId)
                sendAs(*b, FromClient::PrivateMessage, {from, answer});
        });
    } else if (ChatCodes::is(line.command, FromServer::RoomMessage) && line.params.size() >= 4 &&
               line.params.at(0) != bot.id &&
               line.params.at(3).contains(bot.profile.nickname, Qt::CaseInsensitive)) {
        // A room line naming the bot, not sent by itself, is answered half the time, after 1000 to
        // 2999 ms, quoting the line's third parameter followed by "> ".
        if (m_rng.bounded(100u) >= 50)
            return;
        const QString answer = u"0101"_s + line.params.at(2) + u"> "_s + pick(kReplies);
        const QString botId = bot.id;
        Bot *raw = &bot;
        // The raw pointer is only compared against bots still in m_bots, never dereferenced alone,
        // and the captured id must still match.
        QTimer::singleShot(1000 + int(m_rng.bounded(2000u)), this, [this, raw, botId, answer] {
            for (const auto &b : std::as_const(m_bots)) {
                if (b.get() == raw && b->id == botId)
                    sendAs(*b, FromClient::RoomMessage, {answer});
            }
        });
    }
}
