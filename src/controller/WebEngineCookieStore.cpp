#include "WebEngineCookieStore.h"

#include <QDateTime>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

WebEngineCookieStore::WebEngineCookieStore(QWebEngineProfile *profile)
    : m_profile(profile)
{
}

void WebEngineCookieStore::setCookie(const QNetworkCookie &cookie, const QUrl &origin)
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
