#pragma once

#include "IWebCookieStore.h"

#include <QPointer>

class QWebEngineProfile;

// The session cookies go to the cookie store of the browser windows' profile.
class WebEngineCookieStore : public IWebCookieStore
{
public:
    explicit WebEngineCookieStore(QWebEngineProfile *profile);
    void setCookie(const QNetworkCookie &cookie, const QUrl &origin) override;

private:
    QPointer<QWebEngineProfile> m_profile;
};
