#include "ChatSession.h"

#include "CaramailSessionPort.h"
#include "CommandDispatcher.h"
#include "ConnectionNotice.h"
#include "DataFolder.h"
#include "PresenceModes.h"
#include "PrivateScreening.h"
#include "ProtectionState.h"
#include "TCaramail.h"
#include "TMacros.h"

#include <QTimer>

using namespace Qt::StringLiterals;

ChatSession::ChatSession(const QString &dataFolder, const TConfig &config, QObject *parent)
    : QObject(parent)
{
    m_caramail = new TCaramail(this);
    m_caramail->setObjectName(u"Caramail"_s);
    m_port = std::make_unique<CaramailSessionPort>(*m_caramail);
    m_dispatcher = std::make_unique<CommandDispatcher>(*m_port, config);
    m_screening = std::make_unique<PrivateScreening>(*m_dispatcher, *m_port, m_dispatcher->protection());
    m_dispatcher->setScreening([this](const QString &ident, const QString &alias, bool userOpened,
                                      const QString &text, const QString &sexe) {
        return m_screening->Screen(ident, alias, userOpened, text, sexe, m_dispatcher->presence().filters());
    });
    m_macros = std::make_unique<TMacros>(DataFolder::resolve(dataFolder, u"macros.qel"_s));
    m_connection = new ConnectionNotice(this);

    // The session's own handlers run before anybody else's: a window that listens to the same
    // signals sees the state they left.
    connect(m_caramail, &TCaramail::ConnectStarting, this, [this] {
        m_dispatcher->SessionConnectStarting();
        m_userDisconnect = false;
        m_loginInProgress = true;
        updateState();
    });
    connect(m_caramail, &TCaramail::OnConnect, this, [this] {
        m_loginInProgress = true;
        updateState();
    });
    // A login that fails ends the attempt, unless a lost connection is being restored (the next
    // attempt follows by itself).
    connect(m_caramail, &TCaramail::OnError, this, [this] {
        if (!m_connection->isRestoring())
            m_loginInProgress = false;
        updateState();
    });
    connect(m_connection, &ConnectionNotice::changed, this, &ChatSession::updateState);
    // Each line goes straight to the dispatcher; what follows the session hears of it after.
    connect(m_caramail, &TCaramail::OnChatEvent, this, [this](const ChatEvents::Event &event) {
        if (std::holds_alternative<ChatEvents::Welcome>(event))
            m_loginInProgress = false;
    });
    connect(m_caramail, &TCaramail::OnChatEvent, m_dispatcher.get(), &CommandDispatcher::handle);
    connect(m_caramail, &TCaramail::OnChatEvent, this, [this] { updateState(); });
    connect(m_caramail, &TCaramail::OnChatEvent, this, &ChatSession::chatEvent);
    connect(m_caramail, &TCaramail::Disconnected, this, &ChatSession::disconnected);

    const auto makeTimer = [this](const QString &name, int interval, void (CommandDispatcher::*handler)()) {
        auto *timer = new QTimer(this);
        timer->setObjectName(name);
        timer->setInterval(interval);
        connect(timer, &QTimer::timeout, this, [this, handler] { ((*m_dispatcher).*handler)(); });
        timer->start();
        return timer;
    };
    m_envoiCache = makeTimer(u"EnvoiCache"_s, 100, &CommandDispatcher::EnvoiCacheTimer);
    m_forcerTimer = makeTimer(u"Forcer_timer"_s, 3000, &CommandDispatcher::Forcer_timerTimer);
    m_timerVerifConnex = makeTimer(u"TimerVerifConnex"_s, 30000, &CommandDispatcher::TimerVerifConnexTimer);
    m_timerOccupe = makeTimer(u"Timer_Occupe"_s, 60000, &CommandDispatcher::Timer_OccupeTimer);
    CommandDispatcher::SessionHooks hooks;
    hooks.restartBusyTimer = [this] { m_timerOccupe->start(); };
    hooks.sessionEnded = [this] { sessionEnded(); };
    hooks.roomJoined = [this] { roomJoined(); };
    m_dispatcher->setSessionHooks(std::move(hooks));
}

ChatSession::~ChatSession()
{
    m_caramail->disconnect(this);
}

ISessionPort &ChatSession::port() const
{
    return *m_port;
}

ProtectionState &ChatSession::protection() const
{
    return m_dispatcher->protection();
}

PresenceModes &ChatSession::presence() const
{
    return m_dispatcher->presence();
}

void ChatSession::SendLine(const QString &line)
{
    m_dispatcher->SendLine(line);
}

QString ChatSession::currentIdent(const QString &alias) const
{
    return m_dispatcher->correspondents().currentIdent(alias);
}

void ChatSession::lookFor(const QString &alias)
{
    m_dispatcher->lookFor(alias);
}

void ChatSession::disconnected()
{
    // The chat connection closed while nobody asked for it: the send cache's timer reconnects at
    // its next tick (a close while the cache is empty would otherwise go unnoticed).
    if (!m_userDisconnect && !m_dispatcher->NotInChat()) {
        m_dispatcher->ChatConnectionLost();
        m_connection->connectionLost();
    }
}

void ChatSession::disconnectByUser()
{
    m_dispatcher->forceRoom({});
    m_userDisconnect = true;
    m_dispatcher->UserDisconnected();
    m_caramail->Disconnect();
    m_caramail->setState(QelJsessionID);
    sessionEnded();
    // The user's disconnect alone puts the normal mode back; a session the server ended keeps the
    // mode the user chose, and the next login applies it again.
    m_dispatcher->presence().sessionEnded();
}

void ChatSession::leave()
{
    m_userDisconnect = true;
    m_dispatcher->UserDisconnected();
    if (m_caramail->IsConnected())
        m_caramail->Disconnect();
}

void ChatSession::sessionEnded()
{
    m_connection->sessionEnded();
    m_loginInProgress = false;
    updateState();
}

void ChatSession::updateState()
{
    ConnectionState now = ConnectionState::Offline;
    if (m_connection->isRestoring())
        now = ConnectionState::Restoring;
    else if (m_loginInProgress)
        now = ConnectionState::Connecting;
    else if (!m_dispatcher->NotInChat())
        now = ConnectionState::InChat;
    if (now == m_state)
        return;
    m_state = now;
    emit connectionStateChanged(now);
}

void ChatSession::roomJoined()
{
    m_connection->roomJoined();
}
