#pragma once

#include <QNetworkCookie>
#include <QUrl>

// The cookie store the embedded browser reads: the web services write the service's session
// cookies there before a page opens, and expire them when the user asks.
class IWebCookieStore
{
public:
    virtual ~IWebCookieStore() = default;
    // Sets (or, with an expiry date in the past, removes) a cookie for the pages of `origin`.
    virtual void setCookie(const QNetworkCookie &cookie, const QUrl &origin) = 0;
};
