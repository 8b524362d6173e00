#include "Tform_browser.h"

#include "BrowserPage.h"
#include "WebAccountServices.h"
#include "WebRequests.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace {

QToolButton *toolButton(QWidget *parent, const QString &name, const QString &text,
                        QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(text);
    b->setText(text);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setAutoRaise(true);
    return b;
}

} // namespace

Tform_browser::Tform_browser(WebAccountServices *services, QWebEngineProfile *profile, bool news,
                             QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_news(news)
{
    setObjectName(news ? u"form_news"_s : u"form_browser"_s);
    setWindowTitle(news ? u"News"_s : u"Browser"_s);
    m_profile = profile;
    buildControls();
    m_external = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    if (m_services)
        m_services->ClearWebLoginMark();
}

QWebEngineView *Tform_browser::webView()
{
    if (!WebBrowser)
        buildWebView();
    return WebBrowser;
}

void Tform_browser::buildWebView()
{
    // Starting the web engine runs events (the engine's own start, the new view's focus and
    // activation): one that comes back here finds the view being made, never makes a second one.
    if (m_buildingView)
        return;
    m_buildingView = true;
    buildWebViewNow();
    m_buildingView = false;
}

Tform_browser::~Tform_browser()
{
    // The view lets go of the page before the page goes.
    m_afterLoad = nullptr;
    if (WebBrowser)
        WebBrowser->setPage(nullptr);
    delete m_page;
}

void Tform_browser::buildControls()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(u"PanelTop"_s);
    bsSkinSpeedButton1 = toolButton(bar, u"bsSkinSpeedButton1"_s, u"News"_s, QStyle::SP_FileDialogInfoView);
    FlatButton1 = toolButton(bar, u"FlatButton1"_s, u"Boîte mail"_s, QStyle::SP_DirHomeIcon);
    btn_back = toolButton(bar, u"btn_back"_s, u"Précédent"_s, QStyle::SP_ArrowBack);
    btn_frwd = toolButton(bar, u"btn_frwd"_s, u"Suivant"_s, QStyle::SP_ArrowForward);
    btn_stop = toolButton(bar, u"btn_stop"_s, u"Arrêter"_s, QStyle::SP_BrowserStop);
    btn_refresh = toolButton(bar, u"btn_refresh"_s, u"Actualiser"_s, QStyle::SP_BrowserReload);
    btn_close = toolButton(bar, u"btn_close"_s, u"Fermer"_s, QStyle::SP_DialogCloseButton);
    FlatButton2 = new QPushButton(u"Forum Orbelia"_s, bar);
    FlatButton2->setObjectName(u"FlatButton2"_s);
    FlatButton2->setFlat(true);
    btn_back->setEnabled(false);
    btn_frwd->setEnabled(false);
    btn_close->setVisible(!m_news);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(2, 2, 2, 2);
    for (QWidget *w : std::initializer_list<QWidget *>{bsSkinSpeedButton1, FlatButton1, btn_back, btn_frwd,
                                                       btn_stop, btn_refresh})
        barLayout->addWidget(w);
    barLayout->addStretch(1);
    barLayout->addWidget(FlatButton2);
    barLayout->addWidget(btn_close);

    PanelBrowser = new QWidget(this);
    PanelBrowser->setObjectName(u"PanelBrowser"_s);
    ProgressBar = new QProgressBar(PanelBrowser);
    ProgressBar->setObjectName(u"ProgressBar"_s);
    ProgressBar->setOrientation(Qt::Vertical);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(1);
    ProgressBar->setTextVisible(false);
    ProgressBar->setFixedWidth(10);
    auto *panelLayout = new QHBoxLayout(PanelBrowser);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    panelLayout->addStretch(1);
    panelLayout->addWidget(ProgressBar);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(PanelBrowser, 1);

    connect(bsSkinSpeedButton1, &QToolButton::clicked, this, [this] {
        if (m_services)
            Navigate(WebRequests::serviceUrl(m_services->NewsUrl().host(), m_services->NewsUrl().port(),
                                             u"/newsorbe.php"_s));
    });
    connect(FlatButton1, &QToolButton::clicked, this, &Tform_browser::FlatButton1Click);
    connect(btn_back, &QToolButton::clicked, this, [this] { webView()->back(); });
    connect(btn_frwd, &QToolButton::clicked, this, [this] { webView()->forward(); });
    connect(btn_stop, &QToolButton::clicked, this, &Tform_browser::btn_stopClick);
    connect(btn_refresh, &QToolButton::clicked, this, [this] { webView()->reload(); });
    connect(btn_close, &QToolButton::clicked, this, &Tform_browser::btn_closeClick);
    connect(FlatButton2, &QPushButton::clicked, this, [this] {
        if (m_services && m_external)
            m_external(m_services->ForumUrl());
    });
}

void Tform_browser::buildWebViewNow()
{
    if (m_profileSource)
        m_profile = m_profileSource();
    m_page = new BrowserPage(m_profile ? m_profile : QWebEngineProfile::defaultProfile(), this);
    // Images and background sounds, no plug-ins (no Java).
    allowMedia(true);
    m_page->setNewWindowFactory([this]() -> QWebEnginePage * {
        Tform_browser *window = m_newWindow ? m_newWindow() : nullptr;
        return window ? window->webView()->page() : nullptr;
    });
    WebBrowser = new QWebEngineView(PanelBrowser);
    WebBrowser->setObjectName(u"WebBrowser"_s);
    WebBrowser->setPage(m_page);
    auto *panelLayout = static_cast<QHBoxLayout *>(PanelBrowser->layout());
    // In the place of the stretch that held it.
    delete panelLayout->takeAt(0);
    panelLayout->insertWidget(0, WebBrowser, 1);
    // Back and forward follow the page's history.
    QAction *back = m_page->action(QWebEnginePage::Back);
    QAction *forward = m_page->action(QWebEnginePage::Forward);
    connect(back, &QAction::changed, this, [this, back] { btn_back->setEnabled(back->isEnabled()); });
    connect(forward, &QAction::changed, this,
            [this, forward] { btn_frwd->setEnabled(forward->isEnabled()); });
    connect(m_page, &QWebEnginePage::loadProgress, this,
            [this](int progress) { ProgressBar->setValue(WebRequests::gaugePosition(progress, 100)); });
    connect(m_page, &QWebEnginePage::loadStarted, this, [this] { m_busy = true; });
    connect(m_page, &QWebEnginePage::loadFinished, this, &Tform_browser::onLoadFinished);
}

void Tform_browser::allowMedia(bool scripts)
{
    webView();
    QWebEngineSettings *s = m_page->settings();
    s->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, scripts);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
}

bool Tform_browser::NewWindowsBlocked() const
{
    return m_page && m_page->newWindowsBlocked();
}

int Tform_browser::NewWindowsOpened() const
{
    return m_page ? m_page->opened() : 0;
}

int Tform_browser::NewWindowsRefused() const
{
    return m_page ? m_page->refused() : 0;
}

void Tform_browser::onLoadFinished(bool ok)
{
    m_busy = false;
    if (m_services)
        m_services->ClearWebLoginMark();
    if (m_afterLoad) {
        std::function<void(bool)> then = std::move(m_afterLoad);
        m_afterLoad = nullptr;
        then(ok);
    }
}

void Tform_browser::load(const QUrl &url, std::function<void(bool)> then)
{
    m_afterLoad = std::move(then);
    m_busy = true;
    m_pending.clear();
    webView()->load(url);
}

void Tform_browser::Navigate(const QUrl &url)
{
    m_afterLoad = nullptr;
    if (m_news && !WebBrowser) {
        m_pending = url;
        return;
    }
    m_pending.clear();
    webView()->load(url);
}

void Tform_browser::tabSelected()
{
    // After the selection is over: the engine's start is not part of the tab change.
    if (WebBrowser || m_viewQueued)
        return;
    m_viewQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_viewQueued = false;
            if (WebBrowser)
                return;
            const QUrl pending = std::exchange(m_pending, QUrl());
            if (pending.isValid())
                webView()->load(pending);
            else
                webView();
        },
        Qt::QueuedConnection);
}

void Tform_browser::installCookies(std::function<void(bool)> next)
{
    if (!m_services || m_services->CookiesInstalled()) {
        next(true);
        return;
    }
    m_services->WriteSessionCookies();
    QPointer<Tform_browser> self(this);
    load(m_services->AuthPageUrl(), [this, self, next](bool ok) {
        if (!self)
            return;
        if (ok)
            m_services->setCookiesInstalled(true);
        next(ok);
    });
}

void Tform_browser::showFailure()
{
    m_afterLoad = nullptr;
    webView()->show();
    PanelBrowser->show();
    WebBrowser->setHtml(WebRequests::failedPageHtml());
    emit PageOpened(false);
}

void Tform_browser::openSingle(const QUrl &url, bool hidePanel)
{
    installCookies([this, url, hidePanel](bool ok) {
        if (!ok) {
            showFailure();
            return;
        }
        webView()->show();
        allowMedia(true);
        load(url, [this, hidePanel](bool loaded) {
            if (!loaded) {
                showFailure();
                return;
            }
            if (hidePanel)
                PanelBrowser->show();
            emit PageOpened(true);
        });
    });
}

void Tform_browser::OpenMailbox()
{
    if (!m_services)
        return;
    QPointer<Tform_browser> self(this);
    const auto navigate = [this, self] {
        if (!self)
            return;
        allowMedia(true);
        load(m_services->MailboxUrl(), [this](bool ok) {
            if (!ok) {
                showFailure();
                return;
            }
            emit PageOpened(true);
        });
        webView()->show();
    };
    if (m_services->CookiesInstalled()) {
        navigate();
        return;
    }
    m_services->WebLogin([this, self, navigate] {
        if (!self)
            return;
        installCookies([this, navigate](bool ok) {
            if (!ok) {
                showFailure();
                return;
            }
            navigate();
        });
    });
}

void Tform_browser::OpenBuddyPage(const QString &nickname)
{
    if (m_services)
        openAfterWebLogin([services = m_services, nickname] { return services->BuddyUrl(nickname); });
}

void Tform_browser::OpenMailCompose(const QString &nickname)
{
    if (m_services)
        openAfterWebLogin([services = m_services, nickname] { return services->MailComposeUrl(nickname); });
}

void Tform_browser::openAfterWebLogin(std::function<QUrl()> address)
{
    QPointer<Tform_browser> self(this);
    const auto open = [this, self, address] {
        if (!self)
            return;
        // The browser stays hidden and runs no script while it visits the authentication page.
        webView()->hide();
        allowMedia(false);
        openSingle(address(), false);
    };
    if (m_services->MailBase().isEmpty())
        m_services->WebLogin(open);
    else
        open();
}

void Tform_browser::OpenProfilePage(const QString &nickname)
{
    if (!m_services)
        return;
    // A profile never needs a web login: it shows what the service shows without one.
    PanelBrowser->hide();
    openSingle(m_services->ProfileUrl(nickname), true);
}

void Tform_browser::FlatButton1Click()
{
    emit MailboxRequested();
}

void Tform_browser::btn_stopClick()
{
    if (WebBrowser)
        WebBrowser->stop();
    if (m_services)
        m_services->ClearWebLoginMark();
}

void Tform_browser::btn_closeClick()
{
    emit CloseRequested();
}

void Tform_browser::closeCommand()
{
    m_afterLoad = nullptr;
    if (WebBrowser)
        WebBrowser->stop();
}

void Tform_browser::closeEvent(QCloseEvent *event)
{
    // The frame's close is refused; the close button asks the main window.
    event->ignore();
}
