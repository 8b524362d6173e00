#include "UnreadMailWatcher.h"

#include "HttpExchange.h"
#include "IProtectionLists.h"
#include "TCaramail.h"
#include "TConfig.h"
#include "WebRequests.h"

#include <QTime>
#include <QTimer>

using namespace Qt::StringLiterals;

UnreadMailWatcher::UnreadMailWatcher(const TConfig *config, TCaramail *session,
                                     std::function<IProtectionLists *()> protection, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_session(session)
    , m_protection(std::move(protection))
    , m_clock([] { return QTime::currentTime().toString(u"hh:mm:ss"_s); })
    , m_timer(new QTimer(this))
    , m_exchange(new HttpExchange(this))
{
    m_timer->setObjectName(u"TimerMails"_s);
    m_timer->setInterval(FirstInterval);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (!isRunning())
            CheckUnreadMails();
    });
}

UnreadMailWatcher::~UnreadMailWatcher() = default;

void UnreadMailWatcher::Start()
{
    m_timer->setInterval(FirstInterval);
    m_timer->start();
}

void UnreadMailWatcher::Stop()
{
    m_timer->stop();
    if (m_exchange->isRunning())
        m_exchange->abort();
}

bool UnreadMailWatcher::isRunning() const
{
    return m_exchange->isRunning();
}

int UnreadMailWatcher::webPort() const
{
    bool ok = false;
    const int port = m_config->PortID.toInt(&ok);
    return ok && port > 0 && port <= 65535 ? port : 80;
}

void UnreadMailWatcher::end()
{
    emit CheckFinished();
}

void UnreadMailWatcher::CheckUnreadMails()
{
    if (isRunning() || !m_protection || !m_protection())
        return;
    // After the first check, every five minutes.
    m_timer->setInterval(Interval);
    m_exchange->setTimeout(m_exchangeTimeoutMs);
    const QString loginHost = m_config->AdrIDV2;
    const QString pseudo = m_session->Identity().Pseudo();
    const QString pass = m_session->Identity().Pass();
    const int port = webPort();
    HttpExchange *x = m_exchange;
    x->start(
        loginHost, port,
        WebRequests::wire(WebRequests::mailLoginRequest(loginHost, m_config->Hosts.AdrAuth, pseudo, pass)),
        [=](bool ok, const QByteArray &answer) {
            const QString identifiant = WebRequests::cookieOf(answer, "IDENTIFIANT");
            const QString session = WebRequests::cookieOf(answer, "JSESSIONID");
            const QString mailHost = WebRequests::valueAfter(answer, "Location: http://", '/');
            if (!ok || mailHost.isEmpty())
                return end();
            x->start(mailHost, port,
                     WebRequests::wire(WebRequests::mailRootRequest(mailHost, identifiant, session)),
                     [=](bool ok2, const QByteArray &root) {
                         const QString source = WebRequests::valueAfter(root, "SRC=\"", '"');
                         if (!ok2 || source.isEmpty())
                             return end();
                         x->start(
                             mailHost, port,
                             WebRequests::wire(WebRequests::mailFrameRequest(mailHost, source, identifiant)),
                             [=](bool ok3, const QByteArray &frame) {
                                 const QString servers = WebRequests::cookieOf(frame, "SERVERS");
                                 if (!ok3)
                                     return end();
                                 x->start(mailHost, port,
                                          WebRequests::wire(WebRequests::mailHomeRequest(
                                              mailHost, servers, identifiant, session)),
                                          [=](bool ok4, const QByteArray &page) {
                                              if (ok4) {
                                                  const std::optional<QString> count =
                                                      WebRequests::unreadCountText(page);
                                                  IProtectionLists *protection = m_protection();
                                                  if (count && protection) {
                                                      const WebRequests::UnreadDecision d =
                                                          WebRequests::decideUnread(*count, m_lastCount,
                                                                                    m_clock());
                                                      if (!d.line.isEmpty()) {
                                                          protection->LogLine(d.line, 8, true);
                                                          m_lastCount = d.lastCount;
                                                      }
                                                  }
                                              }
                                              end();
                                          });
                             });
                     });
        });
}
