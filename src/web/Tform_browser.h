#pragma once

#include "ChildWindow.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>

class QProgressBar;
class QPushButton;
class QToolButton;
class QWebEngineProfile;
class QWebEngineView;
class WebAccountServices;
class BrowserPage;

// A browser window of the main window: the News window (tab 1) or a web page window (mailbox,
// buddy, mail, profile). Its openers install the service's session cookies in the browser's store
// once, then open their page; each ends in exactly one PageOpened. The frame cannot close it: its
// close button (or a middle click on its tab) asks the main window, which empties its slot.
class Tform_browser : public QWidget, public IChildWindow
{
    Q_OBJECT

public:
    // services and profile belong to the main window and outlive the window.
    Tform_browser(WebAccountServices *services, QWebEngineProfile *profile, bool news = false,
                  QWidget *parent = nullptr);
    ~Tform_browser() override;

    TChildKind childKind() const override { return m_news ? TChildKind::News : TChildKind::WebPage; }
    void closeCommand() override;
    // The user looks at the window: the News page, kept waiting until then, loads.
    void tabSelected() override;

    // The slot of the main window's browser window list (-1 for the News window).
    int Slot() const { return m_slot; }
    void setSlot(int slot) { m_slot = slot; }

    // --- Openers ----------------------------------------------------------------------------------
    void OpenMailbox();
    void OpenBuddyPage(const QString &nickname);
    void OpenMailCompose(const QString &nickname);
    void OpenProfilePage(const QString &nickname);
    // Navigates to an address (the News window's page, tests). The News window's page waits until
    // the user first looks at the window (PendingAddress): the web engine is the heaviest part of the
    // program, and many sessions never show the News.
    void Navigate(const QUrl &url);
    QUrl PendingAddress() const { return m_pending; }
    // Whether the window has made its web view (and so started the web engine).
    bool HasWebView() const { return WebBrowser != nullptr; }
    // The window's web view, made at the first call.
    QWebEngineView *webView();

    // The window that opens what a page asks to open in a new window (nullptr: nothing opens).
    void setNewWindowFactory(std::function<Tform_browser *()> factory) { m_newWindow = std::move(factory); }
    // Where the profile comes from when the window makes its web view (instead of the one given).
    void setProfileSource(std::function<QWebEngineProfile *()> source)
    {
        m_profileSource = std::move(source);
    }
    // Opens an address in the system's web browser (the forum button).
    void setExternalOpener(std::function<void(const QUrl &)> opener) { m_external = std::move(opener); }

    // Whether the page last requested may open new windows; how many it opened and was refused.
    bool NewWindowsBlocked() const;
    int NewWindowsOpened() const;
    int NewWindowsRefused() const;
    bool isBusy() const { return m_busy; }
    // Whether a page it was asked to open is still to be told by PageOpened (once told, no other
    // PageOpened comes for it).
    bool isOpeningPage() const { return static_cast<bool>(m_afterLoad); }

    // The mailbox button (MailboxRequested); the main window's "Accedez à votre boite mail" too.
    void FlatButton1Click();
    void btn_stopClick();
    void btn_closeClick();

signals:
    // An opener is done: its page is shown (ok) or the failure page is.
    void PageOpened(bool ok);
    // The mailbox button.
    void MailboxRequested();
    // The close button: the main window closes the window and empties its slot.
    void CloseRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The mailbox button.
    QToolButton *FlatButton1 = nullptr;

    void buildControls();
    void buildWebView();
    void buildWebViewNow();
    // Installs the session cookies unless done, then goes on (ok false when the step failed).
    void installCookies(std::function<void(bool)> next);
    // Loads a page and calls `then` once its loading ends.
    void load(const QUrl &url, std::function<void(bool)> then);
    void openSingle(const QUrl &url, bool hidePanel);
    // Opens a page of the account, after a web login when the credentials are not known yet (the
    // address is read once the login is over: it depends on the mail base the login gives).
    void openAfterWebLogin(std::function<QUrl()> address);
    void showFailure();
    void allowMedia(bool scripts);
    void onLoadFinished(bool ok);

    // Controls, by their form names (their object names too).
    QWidget *PanelBrowser = nullptr;
    // Made by webView(): nullptr until the window first shows or loads a page.
    QWebEngineView *WebBrowser = nullptr;
    QToolButton *bsSkinSpeedButton1 = nullptr;
    QToolButton *btn_back = nullptr;
    QToolButton *btn_frwd = nullptr;
    QToolButton *btn_stop = nullptr;
    QToolButton *btn_refresh = nullptr;
    QToolButton *btn_close = nullptr;
    QPushButton *FlatButton2 = nullptr;
    QProgressBar *ProgressBar = nullptr;

    WebAccountServices *m_services;
    QWebEngineProfile *m_profile = nullptr;
    BrowserPage *m_page = nullptr;
    QUrl m_pending;
    bool m_buildingView = false;
    bool m_viewQueued = false;
    bool m_news = false;
    bool m_closing = false;
    bool m_busy = false;
    int m_slot = -1;
    std::function<void(bool)> m_afterLoad;
    std::function<Tform_browser *()> m_newWindow;
    std::function<QWebEngineProfile *()> m_profileSource;
    std::function<void(const QUrl &)> m_external;
};
