/*
 * Drives the real program the way a user would, for journey tests. start() opens the main window
 * through the program's own start-up on a data folder. Lookup helpers find the room, the member
 * list, private windows and conversation text. Input helpers click, type and choose menus, and
 * each one ends with settle(). A 50 ms timer answers modal dialogs and records their texts, after
 * an optional inspector has seen them.
 */
#include "ProgramUnderTest.h"

#include "AppStartup.h"
#include "ChildWindow.h"
#include "CommandDispatcher.h"
#include "CommandLine.h"
#include "ConversationModel.h"
#include "ConversationView.h"
#include "LocalServer.h"
#include "TCaramail.h"
#include "TMDITab.h"
#include "TestSupport.h"
#include "Tform_main.h"
#include "Tform_prive.h"
#include "Tform_salon.h"
#include "WidgetLookup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

using namespace Qt::StringLiterals;

// Records each sound path in the list it was given instead of playing it; the list is borrowed, so
// it must outlive the recorder.
class ProgramUnderTest::SoundRecorder : public ISoundPlayer
{
public:
    explicit SoundRecorder(QStringList &played)
        : m_played(played)
    {
    }
    void play(const QString &path) override { m_played.append(path); }

private:
    QStringList &m_played;
};

ProgramUnderTest::ProgramUnderTest(LocalServer &server, QString dataFolder)
    : m_server(server)
    , m_folder(std::move(dataFolder))
    , m_recorder(std::make_unique<SoundRecorder>(m_sounds))
{
    // The timer also fires inside a dialog's own event loop, which is how answerModal() reaches
    // dialogs opened with exec().
    m_modalTimer.setInterval(50);
    QObject::connect(&m_modalTimer, &QTimer::timeout, [this] { answerModal(); });
    m_modalTimer.start();
}

ProgramUnderTest::~ProgramUnderTest()
{
    m_modalTimer.stop();
    // The quit handler is replaced again before the window is destroyed, so closing the window
    // cannot end the test process.
    if (m_main)
        m_main->setQuitHandler([] {});
    m_main.reset();
}

bool ProgramUnderTest::start(const QString &account)
{
    // A second start in the same folder keeps what the program saved (the server's ports stay).
    if (!QFileInfo::exists(m_folder + u"/config.qel"_s) &&
        !testsupport::writeFile(m_folder + u"/config.qel"_s, m_server.clientConfig()))
        return false;
    // The demo identity's password is the account's name, passed through the environment.
    qputenv("ORBELIA_DEMO_PASSWORD", account.toUtf8());
    const QStringList arguments{u"orbelia"_s, u"--data-dir"_s, m_folder, u"--demo-identity"_s, account};
    const CommandLine line = CommandLine::parse(arguments);
    if (!line.ok())
        return false;
    m_watchdog.setStage(u"start-up"_s);
    m_main = AppStartup::openMainWindow(line, arguments);
    // What the test changes of the program: the service's 5-second pause before the last login page
    // is shortened, the sounds are recorded instead of played, and quitting ends no process.
    m_main->Caramail()->setTempIdPause(200);
    m_main->setSoundPlayer(m_recorder.get());
    m_main->setQuitHandler([] {});
    // The user clicks into the window: it is the active one and takes the keys.
    m_main->activateWindow();
    // A window that is not active within 10 s makes the start fail, since key presses would go
    // elsewhere.
    if (!QTest::qWaitForWindowActive(m_main.get(), 10000))
        return false;
    m_watchdog.restart();
    return true;
}

bool ProgramUnderTest::waitForRoom(int timeoutMs)
{
    return QTest::qWaitFor(
        [this] {
            Tform_salon *r = room();
            // The room counts as reached only when its window exists, the session is in the chat
            // state, no member list is still loading and at least one member is shown.
            return r && m_main->Caramail()->State() == QelSChat && !m_main->Dispatcher().membersLoading() &&
                   memberList()->model()->rowCount() > 0;
        },
        timeoutMs);
}

Tform_salon *ProgramUnderTest::room() const
{
    return qobject_cast<Tform_salon *>(m_main->SessionWindow(TChildKind::Room));
}

QListView *ProgramUnderTest::memberList() const
{
    return testui::child<QListView>(room(), "list_membres");
}

QModelIndex ProgramUnderTest::memberRow(const QString &alias) const
{
    const QAbstractItemModel *members = memberList()->model();
    // Returns the first row whose column 0 text equals the alias exactly, or an invalid index when
    // none does.
    for (int row = 0; row < members->rowCount(); ++row) {
        const QModelIndex index = members->index(row, 0);
        if (index.data().toString() == alias)
            return index;
    }
    return {};
}

Tform_prive *ProgramUnderTest::privateWith(Tform_main &window, const QString &alias)
{
    return dynamic_cast<Tform_prive *>(window.Windows().conversationWindow(alias));
}

QString ProgramUnderTest::viewText(QWidget *window)
{
    ConversationModel *model = conversationOf(window);
    if (!model)
        return {};
    QStringList lines;
    // Ids run from firstId up to endId exclusive; for example, firstId 3 and endId 6 give three
    // lines joined with newlines.
    for (qint64 id = model->firstId(); id < model->endId(); ++id)
        lines.append(model->message(id).plainText());
    return lines.join(u'\n');
}

ConversationModel *ProgramUnderTest::conversationOf(QWidget *window)
{
    if (!window)
        return nullptr;
    // A room view is looked for first, then a private one; a window holding neither gives null.
    for (const char16_t *name : {u"rich_salon", u"rich_prive"}) {
        if (auto *view = window->findChild<ConversationView *>(QString::fromUtf16(name)))
            return view->model();
    }
    return nullptr;
}

TMDITab *ProgramUnderTest::tabStrip() const
{
    return testui::child<TMDITab>(m_main.get(), "MDITab");
}

void ProgramUnderTest::clickTab(int index)
{
    TMDITab *strip = tabStrip();
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(index).center());
    settle();
}

void ProgramUnderTest::pressKeys(int key, Qt::KeyboardModifiers modifiers)
{
    // Keys go to the active window: the user brings the program to the front first if it is not.
    if (QApplication::activeWindow() != m_main.get()) {
        m_main->activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(m_main.get(), 5000);
    }
    QWidget *target = QApplication::focusWidget();
    // When no widget in the main window has focus, the window itself gets the key.
    if (!target || target->window() != m_main.get())
        target = m_main.get();
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    settle();
}

bool ProgramUnderTest::chooseMenuItem(QAction *item)
{
    QMenuBar *bar = m_main->menuBar();
    QMenu *menu = nullptr;
    for (QAction *title : bar->actions()) {
        // Searches every menu of the bar; an item that sits in several menus ends up with the last
        // one found.
        if (title->menu() && title->menu()->actions().contains(item))
            menu = title->menu();
    }
    if (!menu || !item->isEnabled())
        return false;
    bool triggered = false;
    const QMetaObject::Connection seen =
        QObject::connect(item, &QAction::triggered, [&triggered] { triggered = true; });
    const QPoint title = bar->actionGeometry(menu->menuAction()).center();
    QTest::mouseMove(bar, title);
    QTest::mouseClick(bar, Qt::LeftButton, {}, title);
    // The item is clicked only if the menu shows within 5 s; otherwise the result stays false.
    if (QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000)) {
        const QPoint where = menu->actionGeometry(item).center();
        QTest::mouseMove(menu, where);
        QTest::mouseClick(menu, Qt::LeftButton, {}, where);
    }
    QObject::disconnect(seen);
    settle();
    return triggered;
}

void ProgramUnderTest::typeLine(QWidget *window, const QString &text)
{
    auto *input = window->findChild<QLineEdit *>(u"text_envoi"_s);
    if (!input)
        return;
    QTest::mouseClick(input, Qt::LeftButton);
    typeText(input, text);
    QTest::keyClick(input, Qt::Key_Return);
    settle();
}

void ProgramUnderTest::typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // Printable ASCII goes through its own key; any other character, such as 'é', is sent as
        // an unknown key carrying that text.
        if (c.unicode() < 0x80 && c.isPrint())
            QTest::keyClick(widget, c.toLatin1());
        else // a key of a French keyboard: its text is what counts
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void ProgramUnderTest::click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    settle();
}

void ProgramUnderTest::doubleClick(QListWidget *list, QListWidgetItem *item)
{
    list->scrollToItem(item);
    const QPoint where = list->visualItemRect(item).center();
    // A plain click comes before the double click, as when a user double-clicks.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where);
    settle();
}

void ProgramUnderTest::doubleClick(QAbstractItemView *view, const QModelIndex &index)
{
    view->scrollTo(index);
    const QPoint where = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, where);
    settle();
}

void ProgramUnderTest::settle()
{
    // A person's next action comes after the program has handled this one and redrawn.
    QCoreApplication::processEvents();
}

QMdiSubWindow *ProgramUnderTest::subWindowOf(QWidget *window) const
{
    return window ? qobject_cast<QMdiSubWindow *>(window->parentWidget()) : nullptr;
}

bool ProgramUnderTest::inFront(QWidget *window) const
{
    QMdiSubWindow *sub = subWindowOf(window);
    TMDITab *strip = tabStrip();
    const auto *area = testui::child<QMdiArea>(m_main.get(), "ClientArea");
    // A window is in front only when all of these hold: it is visible, not minimised, the area's
    // active subwindow and the strip's current tab.
    return sub && window->isVisible() && !sub->isMinimized() && area->activeSubWindow() == sub &&
           strip->currentIndex() == strip->indexOf(sub);
}

void ProgramUnderTest::answerModal()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    if (m_inspect) {
        // The guard notices when the inspector deleted the modal, so the deleted widget is not
        // touched afterwards.
        const QPointer<QWidget> guard(modal);
        m_inspect(modal);
        // A modal the inspector answered itself (a file chosen, a filter selected) stays answered.
        if (!guard || !guard->isVisible())
            return;
    }
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        m_modalTexts.append(box->text());
        // The default button is clicked, else the first button; a box with no button is rejected.
        // The box's text is kept for the test to check.
        QAbstractButton *button = box->defaultButton() ? static_cast<QAbstractButton *>(box->defaultButton())
                                                       : box->buttons().value(0);
        if (button)
            button->click();
        else
            box->reject();
        return;
    }
    if (auto *dialog = qobject_cast<QDialog *>(modal)) {
        // Other dialogs are recorded by title and rejected; modal widgets that are not dialogs are
        // left open.
        m_modalTexts.append(dialog->windowTitle());
        dialog->reject();
    }
}
