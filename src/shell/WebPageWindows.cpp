/*
 * Opens, tracks and closes the browser windows shown in the window manager's tabs. Each page
 * window records in m_cameFrom the window whose tab was selected when it opened. Closing it uses
 * that record to choose the tab to return to, falling back to the room window. The cookie store
 * wraps the web engine's default profile, fetched only when first needed, and stays registered
 * with the web account services for as long as this object lives.
 */
#include "WebPageWindows.h"

#include "TMDITab.h"
#include "TabRules.h"
#include "Tform_browser.h"
#include "WebAccountServices.h"
#include "WebEngineCookieStore.h"
#include "WindowManager.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWebEngineProfile>

using namespace Qt::StringLiterals;

WebPageWindows::WebPageWindows(WindowManager &windows, WebAccountServices *web,
                               std::function<QString()> nickname, QObject *parent)
    : QObject(parent)
    , m_windows(windows)
    , m_web(web)
    , m_nickname(std::move(nickname))
    // The web engine starts with the first browser window that shows a page, not with the program.
    , m_cookies(std::make_unique<WebEngineCookieStore>([] { return QWebEngineProfile::defaultProfile(); }))
{
    // Registered here and cleared in the destructor, so the account services never keep a pointer
    // to a store that is gone.
    m_web->setCookieStore(m_cookies.get());
}

WebPageWindows::~WebPageWindows()
{
    m_web->setCookieStore(nullptr);
}

Tform_browser *WebPageWindows::newBrowserWindow(bool news)
{
    // The window starts with no parent; it is reparented into a sub-window when it is added to a
    // tab.
    auto *window = new Tform_browser(m_web, nullptr, news);
    // Each window asks for the profile only when it needs one. This keeps the engine from starting
    // before the first page is shown.
    window->setProfileSource([this] { return m_cookies->profile(); });
    connect(window, &Tform_browser::MailboxRequested, this, &WebPageWindows::OpenMailbox);
    // What a page opens in a new window gets a web page window of its own.
    window->setNewWindowFactory([this] { return openPageWindow(u"Navigateur"_s, TabRules::IconWeb); });
    return window;
}

Tform_browser *WebPageWindows::openPageWindow(const QString &caption, int icon)
{
    Tform_browser *window = newBrowserWindow(false);
    window->setWindowTitle(caption);
    TMDITab *tab = m_windows.tabStrip();
    // A QPointer, so a window closed in the meantime reads as null when the page window closes.
    const QPointer<QWidget> cameFrom = tab->window(tab->currentIndex());
    // The slot is the window's position in the manager's browser list, as returned by
    // AddBrowserWindow.
    window->setSlot(m_windows.AddBrowserWindow(window, icon));
    m_cameFrom.insert(window, cameFrom);
    // Removing the entry on destruction keeps the hash free of keys that point to deleted windows.
    connect(window, &QObject::destroyed, this, [this, window] { m_cameFrom.remove(window); });
    connect(window, &Tform_browser::CloseRequested, this, [this, window] {
        // The browser slot is cleared first, so a later closeAll does not release this window a
        // second time.
        m_windows.forgetBrowserWindow(window);
        window->closeCommand();
        closePageWindow(window);
    });
    // After AddBrowserWindow the window's parent is its sub-window, which is shown maximised.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->showMaximized();
    return window;
}

bool WebPageWindows::closePageWindow(QWidget *window)
{
    if (!m_cameFrom.contains(window))
        return false;
    TMDITab *tab = m_windows.tabStrip();
    QWidget *current = tab->window(tab->currentIndex());
    // If another tab is in front (say a private window the user switched to), that tab stays in
    // front. If the closing window itself is in front, the window it came from is brought back.
    QPointer<QWidget> back = current != window ? QPointer<QWidget>(current) : m_cameFrom.value(window);
    // When there is no live window to go back to, the room window is used. It may be null too.
    if (!back || back == window)
        back = m_windows.SessionWindow(TChildKind::Room);
    if (back && tab->indexOfWidget(back) >= 0)
        m_windows.selectTab(tab->indexOfWidget(back));
    // Hiding the window makes the area activate another one of its own choice: the selection
    // above stands.
    const WindowManager::ProgramChange guard(m_windows);
    m_windows.ReleaseWindow(window);
    if (back) {
        QMdiArea *area = m_windows.area();
        // Releasing may let the area activate a sub-window of its own choosing. The chosen
        // window's sub-window is made active again when it is not already.
        if (QMdiSubWindow *sub = tab->subWindow(tab->indexOfWidget(back)); sub && area->activeSubWindow() != sub)
            area->setActiveSubWindow(sub);
    }
    return true;
}

void WebPageWindows::closeAll()
{
    // The manager's list is emptied by the take. Slots cleared by forgetBrowserWindow are null and
    // skipped. The News window is a session window and is not in this list.
    const QList<QPointer<QWidget>> windows = m_windows.takeBrowserWindows();
    for (const QPointer<QWidget> &window : windows) {
        if (auto *browser = qobject_cast<Tform_browser *>(window.data()))
            browser->closeCommand();
        if (window)
            m_windows.ReleaseWindow(window);
    }
}

void WebPageWindows::OpenMailbox()
{
    // The caption reads the nickname at the moment the mailbox is opened.
    openPageWindow(u"Compte Mail de ["_s + m_nickname() + u"]"_s, TabRules::IconWebAlt)->OpenMailbox();
}

void WebPageWindows::OpenBuddyPage(const QString &pseudo)
{
    openPageWindow(u"Ami ["_s + pseudo + u"]"_s, TabRules::IconWeb)->OpenBuddyPage(pseudo);
}

void WebPageWindows::OpenMailCompose(const QString &pseudo)
{
    openPageWindow(u"E-Mail ["_s + pseudo + u"]"_s, TabRules::IconWebAlt)->OpenMailCompose(pseudo);
}

void WebPageWindows::OpenProfilePage(const QString &pseudo)
{
    openPageWindow(u"Profil ["_s + pseudo + u"]"_s, TabRules::IconWeb)->OpenProfilePage(pseudo);
}
