#pragma once

#include "AccountStore.h"
#include "ServerOptions.h"

#include <QObject>
#include <QString>

#include <memory>

class BotSimulator;
class ChatHub;
class ChatListener;
class HttpListener;
class HttpSite;
class IdentifierSequence;
class MailStore;
class MakerSite;
class WebSessionStore;

// The whole service in one object: accounts, web sessions, the chat hub, the three listeners and
// the simulated users, wired from the options.
class OrbeliaServer : public QObject
{
    Q_OBJECT
public:
    OrbeliaServer(const ServerOptions &options, AccountStore accounts, QObject *parent = nullptr);
    ~OrbeliaServer() override;

    // Opens the three ports and starts the bots. False with an error text when a port cannot be opened.
    bool start(QString *error);
    // "orbelia-server: http ADDR:PORT chat ADDR:PORT maker ADDR:PORT"
    QString portsLine() const;

    ChatHub *hub() const { return m_hub.get(); }
    AccountStore &accounts() { return m_accounts; }
    quint16 httpPort() const;
    quint16 chatPort() const;
    quint16 makerPort() const;

    static QStringList permanentRooms();

private:
    ServerOptions m_options;
    AccountStore m_accounts;
    std::unique_ptr<IdentifierSequence> m_identifiers;
    std::unique_ptr<WebSessionStore> m_sessions;
    std::unique_ptr<MailStore> m_mail;
    std::unique_ptr<ChatHub> m_hub;
    std::unique_ptr<HttpSite> m_site;
    std::unique_ptr<MakerSite> m_maker;
    std::unique_ptr<ChatListener> m_chat;
    std::unique_ptr<HttpListener> m_http;
    std::unique_ptr<HttpListener> m_makerHttp;
    std::unique_ptr<BotSimulator> m_bots;
};
