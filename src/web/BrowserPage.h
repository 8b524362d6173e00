#pragma once

#include <QWebEnginePage>

#include <functional>

// The page of a browser window. Before each navigation of its main frame it examines the requested
// address: a page whose address holds an advertising word may not open new windows.
class BrowserPage : public QWebEnginePage
{
    Q_OBJECT

public:
    BrowserPage(QWebEngineProfile *profile, QObject *parent = nullptr);

    // The page that shows what a page opens in a new window (nullptr: refused).
    void setNewWindowFactory(std::function<QWebEnginePage *()> factory) { m_factory = std::move(factory); }

    bool newWindowsBlocked() const { return m_blocked; }
    int opened() const { return m_opened; }
    int refused() const { return m_refused; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;

private:
    std::function<QWebEnginePage *()> m_factory;
    bool m_blocked = false;
    int m_opened = 0;
    int m_refused = 0;
};
