#pragma once

#include "IWebCookieStore.h"

#include <QList>
#include <QNetworkCookie>
#include <QPointer>
#include <QUrl>

#include <functional>

class QWebEngineProfile;

// The session cookies go to the cookie store of the browser windows' profile. The profile starts the
// web engine, the heaviest part of the program: until a browser window first asks for it, the cookies
// wait here, in order, and go to the profile's store when it comes to life.
class WebEngineCookieStore : public IWebCookieStore
{
public:
    // A profile that is there already (tests, a window that made it).
    explicit WebEngineCookieStore(QWebEngineProfile *profile);
    // A profile made on first demand (the program: the default profile).
    explicit WebEngineCookieStore(std::function<QWebEngineProfile *()> makeProfile);

    void setCookie(const QNetworkCookie &cookie, const QUrl &origin) override;
    // The profile, made now if it was not yet, with every waiting cookie set in it.
    QWebEngineProfile *profile();
    bool isProfileMade() const { return !m_make; }
    qsizetype waitingCookies() const { return m_waiting.size(); }

private:
    void apply(const QNetworkCookie &cookie, const QUrl &origin);

    QPointer<QWebEngineProfile> m_profile;
    std::function<QWebEngineProfile *()> m_make;
    QList<std::pair<QNetworkCookie, QUrl>> m_waiting;
};
