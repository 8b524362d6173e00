#pragma once

#include "ChatCodes.h"
#include "ChatProfile.h"
#include "ChatSink.h"

#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

class AccountStore;
class ChatHub;

// Simulated people that make the chat feel alive: they join and leave, talk in rooms with every
// style, smiley, face and picture code, answer private messages after a delay, go busy now and then
// and use remote macros. They are users of the hub without sockets. Their choices come from one
// generator seeded with --seed, so a run with the same seed makes the same choices.
class BotSimulator : public QObject
{
    Q_OBJECT
public:
    BotSimulator(ChatHub *hub, const AccountStore *accounts, int count, quint32 seed, int tickMs,
                 QObject *parent = nullptr);
    ~BotSimulator() override;

    void start();
    // One step of the simulation (the timer calls it; tests may too).
    void tick();
    int onlineCount() const;
    QStringList rooms() const { return m_rooms; }

    // A styled room text: size and colour codes then words with smileys, faces or pictures.
    QString randomRoomText();

private:
    struct Bot;
    class Sink;

    void received(Bot &bot, const ChatLine &line);
    void bringOnline(Bot &bot);
    void goOffline(Bot &bot);
    void sendAs(Bot &bot, ChatCodes::FromClient command, const QStringList &params);
    QString pick(const QStringList &list);
    QString style();
    QString macroAnswer(const QString &text) const;

    ChatHub *m_hub;
    QRandomGenerator m_rng;
    int m_tickMs;
    QTimer m_timer;
    QStringList m_rooms;
    QList<std::shared_ptr<Bot>> m_bots;
};
