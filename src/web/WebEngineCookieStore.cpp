#include "WebEngineCookieStore.h"

#include <QDateTime>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

WebEngineCookieStore::WebEngineCookieStore(QWebEngineProfile *profile)
    : m_profile(profile)
{
}

WebEngineCookieStore::WebEngineCookieStore(std::function<QWebEngineProfile *()> makeProfile)
    : m_make(std::move(makeProfile))
{
}

QWebEngineProfile *WebEngineCookieStore::profile()
{
    if (m_make) {
        m_profile = m_make();
        m_make = nullptr;
        const auto waiting = std::exchange(m_waiting, {});
        for (const auto &[cookie, origin] : waiting)
            apply(cookie, origin);
    }
    return m_profile;
}

void WebEngineCookieStore::setCookie(const QNetworkCookie &cookie, const QUrl &origin)
{
    if (m_make) {
        // A later cookie of the same name, domain and path replaces the waiting one.
        m_waiting.removeIf(
            [&](const auto &w) { return w.first.hasSameIdentifier(cookie) && w.second == origin; });
        m_waiting.append({cookie, origin});
        return;
    }
    apply(cookie, origin);
}

void WebEngineCookieStore::apply(const QNetworkCookie &cookie, const QUrl &origin)
{
    if (!m_profile)
        return;
    QWebEngineCookieStore *store = m_profile->cookieStore();
    if (cookie.expirationDate().isValid() && cookie.expirationDate() < QDateTime::currentDateTimeUtc()) {
        // An expired cookie removes the one of the same name, domain and path.
        store->deleteCookie(cookie, origin);
    }
    store->setCookie(cookie, origin);
}
