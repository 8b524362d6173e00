/*
 * Builds and owns every part of the service and wires the parts together with plain pointers: the
 * constructor creates the stores first and hands them to the hub, the web site, the listeners and
 * the bots, which must therefore be torn down before them. start() then runs in a fixed order:
 * load the saved state, start the identifier sequence, open the chat, web and maker ports, and
 * start the bots.
 */
#include "OrbeliaServer.h"

#include "BotSimulator.h"
#include "ChatHub.h"
#include "ChatListener.h"
#include "HttpListener.h"
#include "HttpSite.h"
#include "IdentifierSequence.h"
#include "MailStore.h"
#include "MakerSite.h"
#include "ServerLog.h"
#include "ServerState.h"
#include "WebSessionStore.h"

using namespace Qt::StringLiterals;

QStringList OrbeliaServer::permanentRooms()
{
    return {u"France"_s, u"Paris"_s,   u"Lyon"_s,      u"Marseille"_s,
            u"Amitié"_s, u"Musique"_s, u"18-25 ans"_s, u"Rencontres"_s};
}

OrbeliaServer::OrbeliaServer(const ServerOptions &options, AccountStore accounts, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_accounts(std::move(accounts))
{
    m_sessions = std::make_unique<WebSessionStore>(WebSessionStore::Clock(), options.tempIdLifetimeMs);
    m_mail = std::make_unique<MailStore>();
    for (const Account &a : m_accounts.all()) {
        // Only accounts whose mail count differs from 1 are registered, since an inbox with no
        // count set starts with one mail.
        if (a.mails != 1)
            m_mail->setStartingMails(a.pseudo, a.mails);
    }
    m_identifiers = std::make_unique<IdentifierSequence>(options.stateDir);
    ChatHub::Settings hs;
    // The hub draws each new identifier through this lambda; if next() runs before start(), the
    // sequence starts itself without reporting any warning.
    hs.nextIdentifier = [this] { return m_identifiers->next(); };
    hs.roomCapacity = options.roomCapacity;
    hs.historySize = options.historySize;
    hs.pingIntervalMs = options.pingIntervalMs;
    hs.noRoomDelayMs = options.noRoomDelayMs;
    hs.permanentRooms = permanentRooms();
    m_hub = std::make_unique<ChatHub>(&m_accounts, hs);
    HttpSite::Settings ss;
    ss.host = options.host;
    ss.chatPort = options.chatPort;
    ss.down = options.down;
    m_site = std::make_unique<HttpSite>(&m_accounts, m_sessions.get(), m_mail.get(), m_hub.get(), ss);
    // Without a state folder, account changes made on the web pages stay in memory only; with one,
    // each change saves the whole account store, and a failure is only logged.
    if (!options.stateDir.isEmpty()) {
        m_site->setAccountsChanged([this] {
            QString error;
            if (!ServerState(m_options.stateDir).save(m_accounts, &error))
                ServerLog::error(u"state"_s, error);
        });
    }
    m_maker = std::make_unique<MakerSite>(u"France"_s, u"Bienvenue sur le serveur local Orbelia !"_s);
    ChatConnection::Limits limits;
    limits.rateBurst = options.lineRateBurst;
    limits.ratePerSecond = options.lineRatePerSecond;
    m_chat = std::make_unique<ChatListener>(m_hub.get(), m_sessions.get(), limits);
    m_http = std::make_unique<HttpListener>(u"http"_s, m_site.get());
    m_makerHttp = std::make_unique<HttpListener>(u"maker"_s, m_maker.get());
    m_bots = std::make_unique<BotSimulator>(m_hub.get(), &m_accounts, options.bots, options.seed,
                                            options.botTickMs);
}

OrbeliaServer::~OrbeliaServer()
{
    // Connections and bots leave the hub before it goes.
    m_bots.reset();
    m_chat.reset();
    m_http.reset();
    m_makerHttp.reset();
}

bool OrbeliaServer::start(QString *error)
{
    QString why;
    if (!ServerState(m_options.stateDir).load(&m_accounts, &why)) {
        *error = why;
        return false;
    }
    // Identifiers never given before, in this run or an earlier one.
    QString warning;
    m_identifiers->start(&warning);
    if (!warning.isEmpty())
        ServerLog::warning(u"state"_s, warning);
    if (!m_chat->listen(m_options.listen, m_options.chatPort, &why)) {
        *error = u"chat port %1: %2"_s.arg(m_options.chatPort).arg(why);
        return false;
    }
    // The web site is given the port that was actually opened, which differs from the option when
    // port 0 lets the system choose, so the chat port must open before the web pages are served.
    m_site->setChatPort(m_chat->port());
    if (!m_http->listen(m_options.listen, m_options.httpPort, &why)) {
        *error = u"http port %1: %2"_s.arg(m_options.httpPort).arg(why);
        return false;
    }
    if (!m_makerHttp->listen(m_options.listen, m_options.makerPort, &why)) {
        *error = u"maker port %1: %2"_s.arg(m_options.makerPort).arg(why);
        return false;
    }
    // The bots start only once all three ports are open; a failure returns early, leaving the bots
    // stopped and the ports opened before it still open.
    m_bots->start();
    return true;
}

quint16 OrbeliaServer::httpPort() const
{
    return m_http->port();
}

quint16 OrbeliaServer::chatPort() const
{
    return m_chat->port();
}

quint16 OrbeliaServer::makerPort() const
{
    return m_makerHttp->port();
}

QString OrbeliaServer::portsLine() const
{
    const QString addr = m_options.listen.toString();
    return u"orbelia-server: http %1:%2 chat %1:%3 maker %1:%4"_s.arg(addr)
        .arg(httpPort())
        .arg(chatPort())
        .arg(makerPort());
}
