#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class Tform_browser;
class WebAccountServices;
class WebEngineCookieStore;
class WindowManager;
class QWidget;

// The web page windows of the main window: the News page of the session and the pages opened for a
// person or the mailbox, each a tab of its own. A page window closed goes back to the tab the user
// came from. The browser windows share the cookie store of one web engine profile, made with the
// first page shown.
class WebPageWindows : public QObject
{
    Q_OBJECT

public:
    // nickname gives the user's own nickname (the mailbox window's caption).
    WebPageWindows(WindowManager &windows, WebAccountServices *web, std::function<QString()> nickname,
                   QObject *parent = nullptr);
    ~WebPageWindows() override;

    // A browser window not yet in a tab (the News window is a session window).
    Tform_browser *newBrowserWindow(bool news);
    // A page window in a tab of its own, maximised.
    Tform_browser *openPageWindow(const QString &caption, int icon);
    // Closes a page window: the tab the user came from (or the one selected) is in front again, as
    // it was; the closing causes no selection of its own. False when it is not a page window.
    bool closePageWindow(QWidget *window);
    // Closes every page window (the News window stays).
    void closeAll();

    void OpenMailbox();
    void OpenBuddyPage(const QString &pseudo);
    void OpenMailCompose(const QString &pseudo);
    void OpenProfilePage(const QString &pseudo);

private:
    WindowManager &m_windows;
    WebAccountServices *m_web;
    std::function<QString()> m_nickname;
    std::unique_ptr<WebEngineCookieStore> m_cookies;
    QHash<QWidget *, QPointer<QWidget>> m_cameFrom;
};
