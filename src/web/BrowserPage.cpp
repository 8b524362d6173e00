#include "BrowserPage.h"

#include "WebRequests.h"

BrowserPage::BrowserPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
}

bool BrowserPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (isMainFrame)
        m_blocked = WebRequests::blocksNewWindows(url);
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

QWebEnginePage *BrowserPage::createWindow(WebWindowType type)
{
    Q_UNUSED(type);
    if (m_blocked) {
        ++m_refused;
        return nullptr;
    }
    QWebEnginePage *page = m_factory ? m_factory() : nullptr;
    if (page)
        ++m_opened;
    else
        ++m_refused;
    return page;
}
