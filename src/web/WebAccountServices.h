#pragma once

#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class HttpExchange;
class IWebCookieStore;
class QTimer;
class TCaramail;
struct TConfig;

// The account's web side: the session cookies the browser windows need (from the chat login or
// from a web login of its own), the cookie steps, and the alias fetch of the connection dialog.
// Every exchange is asynchronous on the event loop; each start ends in exactly one call of its
// completion handler.
class WebAccountServices : public QObject
{
    Q_OBJECT

public:
    // config and session belong to the main window and outlive this object.
    WebAccountServices(const TConfig *config, TCaramail *session, QObject *parent = nullptr);
    ~WebAccountServices() override;

    void setCookieStore(IWebCookieStore *store) { m_cookies = store; }

    // --- Web credentials --------------------------------------------------------------------------
    QString Identifiant() const { return m_identifiant; }
    QString JSessionID() const { return m_jsessionId; }
    QString ServersCookie() const { return m_servers; }
    QString MailBase() const { return m_mailBase; }
    // The chat login's cookies (after its second page); the mail base becomes the login server.
    void SetChatLoginCookies(const QString &jsessionId, const QString &identifiant,
                             const QString &loginServer, const QString &serversCookie);
    void SetJSessionID(const QString &jsessionId) { m_jsessionId = jsessionId; }
    // Forgets the credentials (a change of account).
    void ForgetCredentials();

    // --- Addresses ------------------------------------------------------------------------------
    int webPort() const;
    QUrl AuthPageUrl() const;
    QUrl MailboxUrl() const;
    QUrl MailComposeUrl(const QString &nickname) const;
    QUrl BuddyUrl(const QString &nickname) const;
    QUrl ProfileUrl(const QString &nickname) const;
    QUrl NewsUrl() const;
    QUrl ForumUrl() const;

    // --- Cookies ----------------------------------------------------------------------------------
    bool CookiesInstalled() const { return m_cookiesInstalled; }
    void setCookiesInstalled(bool installed) { m_cookiesInstalled = installed; }
    // Expires the three session cookies in the browser's store and clears the installed mark.
    void ClearWebCookies();
    // Writes the three session cookies of the current credentials (first step of installing them;
    // the browser then visits the authentication host and the mark is set).
    void WriteSessionCookies();
    // How many times the session cookies were written (tests count the installs).
    int CookieWrites() const { return m_cookieWrites; }

    // --- Web login --------------------------------------------------------------------------------
    // Logs in to the web pages unless the credentials are already known; done is called once it is
    // over (at once when nothing is to do). While another web login runs, it waits for that one to
    // end, or for the wait limit, after which it logs in itself.
    void WebLogin(std::function<void()> done);
    bool WebLoginInProgress() const { return m_loginInProgress; }
    // Clears the in-progress mark (a browser window was created, finished a page or was stopped):
    // the web logins waiting for it go on at once, without logging in.
    void ClearWebLoginMark();
    // How many web logins were actually sent to the service.
    int WebLoginCount() const { return m_webLogins; }
    void setLoginWait(int ms) { m_loginWaitMs = ms; } // 8000
    int loginWait() const { return m_loginWaitMs; }
    void setExchangeTimeout(int ms) { m_exchangeTimeoutMs = ms; }

    // --- Aliases --------------------------------------------------------------------------------
    // Fetches the aliases of an account; the handler gets them (each once, in the page's order) or
    // nullopt when none could be found. A new fetch ends the previous one (its handler gets nullopt).
    void FetchAliases(const QString &pseudo, const QString &pass,
                      std::function<void(std::optional<QStringList>)> handler);
    bool FetchingAliases() const;

private:
    struct Waiter {
        std::function<void()> done;
        QTimer *timer = nullptr;
    };
    void startLogin(std::function<void()> done);
    void endLogin(HttpExchange *exchange, const std::function<void()> &done);
    void releaseWaiters();
    void setSessionCookie(const QByteArray &name, const QString &value, bool expired);
    QString loginHost() const;

    const TConfig *m_config;
    TCaramail *m_session;
    IWebCookieStore *m_cookies = nullptr;

    QString m_identifiant;
    QString m_jsessionId;
    QString m_servers;
    QString m_mailBase;
    bool m_cookiesInstalled = false;
    bool m_loginInProgress = false;
    int m_cookieWrites = 0;
    int m_webLogins = 0;
    int m_loginWaitMs = 8000;
    int m_exchangeTimeoutMs = 20000;
    QList<Waiter> m_waiters;
    QPointer<HttpExchange> m_aliasExchange;
};
