#pragma once

#include "HttpHandler.h"

#include <QString>

#include <functional>

class AccountStore;
class ChatHub;
class MailStore;
class WebSessionStore;
struct Account;

// The service's web side on one port: the login host, the login server and the web server (the
// client names them by one bare host). Login steps, chat configuration, validation and temporary
// identifier pages, then the account pages: mail, profiles, buddies.
class HttpSite : public HttpHandler
{
public:
    struct Settings {
        QString host = QStringLiteral("127.0.0.1"); // written into the pages, without port
        quint16 chatPort = 6666;
        bool down = false;
    };

    HttpSite(AccountStore *accounts, WebSessionStore *sessions, MailStore *mail, ChatHub *hub,
             const Settings &settings);

    void setChatPort(quint16 port) { m_settings.chatPort = port; }
    // Called after the accounts changed (a buddy was added), to keep them between runs.
    void setAccountsChanged(std::function<void()> callback) { m_accountsChanged = std::move(callback); }
    HttpResponse handle(const HttpRequest &request) override;

    static constexpr const char *kLoginPath = "/lsu/Bin/Authentication/actionLoginPage.jsp";

private:
    HttpResponse login(const HttpRequest &request);
    HttpResponse chatPage(const HttpRequest &request);
    HttpResponse validate(const HttpRequest &request);
    HttpResponse interfacePage(const HttpRequest &request);
    HttpResponse mailRoot(const HttpRequest &request);
    HttpResponse mailFrame(const HttpRequest &request);
    HttpResponse mailHome(const HttpRequest &request);
    HttpResponse folderContent(const HttpRequest &request);
    HttpResponse readMail(const HttpRequest &request);
    HttpResponse compose(const HttpRequest &request);
    HttpResponse sendMail(const HttpRequest &request);
    HttpResponse reopen(const HttpRequest &request);
    HttpResponse profilePage(const QString &nickname);
    HttpResponse buddyPage(const HttpRequest &request, const QString &nickname, bool confirm);
    HttpResponse loginRequired();
    HttpResponse badLogin();

    // The account of the request's IDENTIFIANT cookie, or nullptr.
    const Account *accountOf(const HttpRequest &request);
    QString mailMenu() const;

    AccountStore *m_accounts;
    WebSessionStore *m_sessions;
    MailStore *m_mail;
    ChatHub *m_hub;
    Settings m_settings;
    std::function<void()> m_accountsChanged;
};
