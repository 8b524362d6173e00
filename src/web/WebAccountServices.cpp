/*
 * Keeps the account's web credentials, builds browser addresses from the configuration, writes or
 * expires the three session cookies in the cookie store, and runs two asynchronous HTTP sequences.
 * WebLogin posts to the login host, reads the login server from the answer, posts again there and
 * keeps the IDENTIFIANT, JSESSIONID and SERVERS cookies. Callers that arrive while a login runs
 * are queued as waiters, each with a single-shot timer, and all are released together when that
 * login ends or ClearWebLoginMark is called. FetchAliases chains three requests on one
 * HttpExchange (login host, login server, chat page) and gives its handler the parsed aliases or
 * nullopt.
 */
#include "WebAccountServices.h"

#include "CodePage.h"
#include "HttpExchange.h"
#include "IWebCookieStore.h"
#include "TCaramail.h"
#include "TConfig.h"
#include "WebRequests.h"

#include <QDateTime>
#include <QTimer>

using namespace Qt::StringLiterals;

WebAccountServices::WebAccountServices(const TConfig *config, TCaramail *session, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_session(session)
{
}

WebAccountServices::~WebAccountServices()
{
    // Only waiters still queued are left here; their timers are deleted and their done callbacks
    // are dropped without being called.
    for (const Waiter &w : std::as_const(m_waiters))
        delete w.timer;
}

// The parameters are stored in a different order from their declaration: loginServer becomes the
// mail base, here a bare host. The installed-cookies mark is left as it is.
void WebAccountServices::SetChatLoginCookies(const QString &jsessionId, const QString &identifiant,
                                             const QString &loginServer, const QString &serversCookie)
{
    m_jsessionId = jsessionId;
    m_identifiant = identifiant;
    m_servers = serversCookie;
    m_mailBase = loginServer;
}

// With IDENTIFIANT empty, the next WebLogin really logs in; the browser's cookies are not touched
// here, which is ClearWebCookies' job.
void WebAccountServices::ForgetCredentials()
{
    m_identifiant.clear();
    m_jsessionId.clear();
    m_servers.clear();
    m_mailBase.clear();
    m_cookiesInstalled = false;
}

// PortID is parsed as text: "8080" gives 8080, while "70000", "0", "abc" or a missing
// configuration all give 80.
int WebAccountServices::webPort() const
{
    bool ok = false;
    const int port = m_config ? m_config->PortID.toInt(&ok) : 0;
    return ok && port > 0 && port <= 65535 ? port : 80;
}

QString WebAccountServices::loginHost() const
{
    return m_config ? m_config->AdrIDV2 : QString();
}

QUrl WebAccountServices::AuthPageUrl() const
{
    return WebRequests::serviceUrl(m_config->Hosts.AdrAuth, webPort(), u"/"_s);
}

QUrl WebAccountServices::MailboxUrl() const
{
    return WebRequests::mailboxUrl(m_mailBase, webPort());
}

QUrl WebAccountServices::MailComposeUrl(const QString &nickname) const
{
    return WebRequests::mailComposeUrl(m_mailBase, webPort(), nickname, m_config->Hosts.MailDomain);
}

QUrl WebAccountServices::BuddyUrl(const QString &nickname) const
{
    return WebRequests::buddyUrl(m_config->Hosts.AdrServices, webPort(), nickname);
}

QUrl WebAccountServices::ProfileUrl(const QString &nickname) const
{
    return WebRequests::profileUrl(m_config->Hosts.AdrServices, webPort(), nickname);
}

QUrl WebAccountServices::NewsUrl() const
{
    // The news and forum addresses use the editor host's own port rather than webPort.
    return WebRequests::newsUrl(m_config->Hosts.AdrEditeur, m_config->Hosts.PortEditeur,
                                m_session->Identity().Pseudo(), m_session->Identity().Alias());
}

QUrl WebAccountServices::ForumUrl() const
{
    return WebRequests::forumUrl(m_config->Hosts.AdrEditeur, m_config->Hosts.PortEditeur);
}

// Without a cookie store nothing happens. Every cookie gets the configured cookie domain and the
// path "/", and is set with the web host as its origin; an expired one gets a past expiry date so
// that the store drops it.
void WebAccountServices::setSessionCookie(const QByteArray &name, const QString &value, bool expired)
{
    if (!m_cookies)
        return;
    QNetworkCookie cookie(name, value.toLatin1());
    cookie.setDomain(m_config->Hosts.CookieDomain);
    cookie.setPath(u"/"_s);
    if (expired)
        cookie.setExpirationDate(QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC));
    m_cookies->setCookie(cookie, WebRequests::serviceUrl(m_config->Hosts.AdrWeb, webPort(), u"/"_s));
}

void WebAccountServices::ClearWebCookies()
{
    // The value "NULL" is never used by the browser, since each of these cookies is written
    // already expired.
    for (const QByteArray &name :
         {QByteArrayLiteral("IDENTIFIANT"), QByteArrayLiteral("JSESSIONID"), QByteArrayLiteral("SERVERS")})
        setSessionCookie(name, u"NULL"_s, true);
    m_cookiesInstalled = false;
}

void WebAccountServices::WriteSessionCookies()
{
    // Counted even when no cookie store is set and nothing is written.
    ++m_cookieWrites;
    setSessionCookie("IDENTIFIANT", m_identifiant, false);
    setSessionCookie("JSESSIONID", m_jsessionId, false);
    // SERVERS is rebuilt from the session as "loginServer#IDAddress" rather than taken from
    // m_servers.
    setSessionCookie("SERVERS", m_session->LoginServer() + u'#' + m_session->IDAddress(), false);
}

void WebAccountServices::WebLogin(std::function<void()> done)
{
    // A non-empty IDENTIFIANT counts as a finished login: done runs at once, synchronously.
    if (!m_identifiant.isEmpty()) {
        done();
        return;
    }
    if (!m_loginInProgress) {
        startLogin(std::move(done));
        return;
    }
    // Another web login runs: wait for its end, but not beyond the limit.
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    m_waiters.append({std::move(done), timer});
    // The waiter is found by its timer. If releaseWaiters already took it, the timer was stopped
    // first, and a search that finds nothing does nothing.
    connect(timer, &QTimer::timeout, this, [this, timer] {
        for (qsizetype i = 0; i < m_waiters.size(); ++i) {
            if (m_waiters[i].timer == timer) {
                std::function<void()> waiting = std::move(m_waiters[i].done);
                m_waiters.removeAt(i);
                timer->deleteLater();
                // Past the limit, this caller logs in itself even though the other login may still
                // be running; the in-progress mark stays set.
                startLogin(std::move(waiting));
                return;
            }
        }
    });
    timer->start(m_loginWaitMs);
}

// The waiters go on without a login, so their done callbacks may find the credentials still empty.
void WebAccountServices::ClearWebLoginMark()
{
    m_loginInProgress = false;
    releaseWaiters();
}

void WebAccountServices::releaseWaiters()
{
    // The list is swapped out before any callback runs, so a done that calls WebLogin again queues
    // in a fresh list. Every timer is stopped before any done runs, so none of them can later
    // start a login.
    const QList<Waiter> waiters = std::exchange(m_waiters, {});
    for (const Waiter &w : waiters) {
        w.timer->stop();
        w.timer->deleteLater();
    }
    for (const Waiter &w : waiters)
        w.done();
}

void WebAccountServices::startLogin(std::function<void()> done)
{
    m_loginInProgress = true;
    // Old browser cookies are expired before the new login; the counter counts only the logins
    // actually sent.
    ClearWebCookies();
    ++m_webLogins;
    // Each web login has its own connection: one that waited too long never cuts another short.
    auto *exchange = new HttpExchange(this);
    exchange->setTimeout(m_exchangeTimeoutMs);
    // pseudo, pass and host are copied once, so both pages of this login use the same values even
    // if the identity changes in between.
    const QString pseudo = m_session->Identity().Pseudo();
    const QString pass = m_session->Identity().Pass();
    const QString host = loginHost();
    exchange->start(
        host, webPort(),
        WebRequests::wire(WebRequests::loginRequest(host, m_config->Hosts.AdrAuth, pseudo, pass)),
        [this, exchange, done, pseudo, pass, host](bool ok, const QByteArray &answer) {
            const QString loginServer = WebRequests::loginServerOf(answer);
            // With no login server the credentials stay as they were, and done is still called.
            if (!ok || loginServer.isEmpty()) {
                endLogin(exchange, done);
                return;
            }
            exchange->start(
                loginServer, webPort(),
                WebRequests::wire(WebRequests::loginServerRequest(host, loginServer, pseudo, pass)),
                [this, exchange, done, loginServer](bool ok2, const QByteArray &answer2) {
                    // Credentials change only when the second page succeeds; a cookie missing from
                    // the answer is stored as an empty string, so the next WebLogin tries again.
                    if (ok2) {
                        m_identifiant = WebRequests::cookieOf(answer2, "IDENTIFIANT");
                        m_jsessionId = WebRequests::cookieOf(answer2, "JSESSIONID");
                        m_servers = WebRequests::cookieOf(answer2, "SERVERS");
                        m_mailBase = u"http://"_s + loginServer + u"/"_s;
                    }
                    endLogin(exchange, done);
                });
        });
}

// The order is fixed: the mark is cleared and the waiters run before this login's own done.
void WebAccountServices::endLogin(HttpExchange *exchange, const std::function<void()> &done)
{
    exchange->deleteLater();
    m_loginInProgress = false;
    releaseWaiters();
    if (done)
        done();
}

bool WebAccountServices::FetchingAliases() const
{
    // The QPointer becomes null once the exchange is deleted, whether it finished or was replaced.
    return m_aliasExchange && m_aliasExchange->isRunning();
}

void WebAccountServices::FetchAliases(const QString &pseudo, const QString &pass,
                                      std::function<void(std::optional<QStringList>)> handler)
{
    // The previous fetch is detached before it is aborted, so m_aliasExchange only ever points at
    // the newest exchange.
    if (m_aliasExchange) {
        HttpExchange *old = m_aliasExchange;
        m_aliasExchange = nullptr;
        old->abort();
        old->deleteLater();
    }
    auto *exchange = new HttpExchange(this);
    exchange->setTimeout(m_exchangeTimeoutMs);
    m_aliasExchange = exchange;
    const QString host = loginHost();
    const int port = webPort();
    // Each failure deletes the exchange later and reports nullopt once; this lambda is copied into
    // every step below.
    const auto fail = [exchange, handler] {
        exchange->deleteLater();
        handler(std::nullopt);
    };
    exchange->start(
        host, port,
        WebRequests::wire(WebRequests::aliasLoginRequest(host, m_config->Hosts.AdrAuth, pseudo, pass)),
        [=](bool ok, const QByteArray &answer) {
            const QString loginServer = WebRequests::loginServerOf(answer);
            if (!ok || loginServer.isEmpty())
                return fail();
            exchange->start(
                loginServer, port,
                WebRequests::wire(WebRequests::loginServerRequest(host, loginServer, pseudo, pass)),
                [=](bool ok2, const QByteArray &answer2) {
                    const QString identifiant = WebRequests::cookieOf(answer2, "IDENTIFIANT");
                    // The web server is the text after "loginServer#" up to ';'. The marker is
                    // encoded in the same code page as the answer bytes so that it can match them.
                    const QString webServer =
                        WebRequests::valueAfter(answer2, CodePage::toWindows1252(loginServer + u'#'), ';');
                    // IDENTIFIANT may be empty here; only the web server is required to go on.
                    if (!ok2 || webServer.isEmpty())
                        return fail();
                    exchange->start(webServer, port,
                                    WebRequests::wire(WebRequests::aliasChatPageRequest(
                                        loginServer, webServer, identifiant)),
                                    [=](bool ok3, const QByteArray &page) {
                                        if (!ok3)
                                            return fail();
                                        // Success also frees the exchange; aliasesOf may itself
                                        // still return nullopt.
                                        exchange->deleteLater();
                                        handler(WebRequests::aliasesOf(page));
                                    });
                });
        });
}
