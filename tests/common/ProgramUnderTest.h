#pragma once

#include "ISoundPlayer.h"
#include "UiWatchdog.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class ConversationModel;
class LocalServer;
class QAbstractItemView;
class QAction;
class QListView;
class QListWidget;
class QListWidgetItem;
class QModelIndex;
class QMdiSubWindow;
class QWidget;
class TMDITab;
class Tform_main;
class Tform_prive;
class Tform_salon;

// The program as its users start it: the main window made by the same start-up code as main(), with
// the same options (the demo's identity, the automatic connection, the maximised window), against a
// real orbelia-server; driven by mouse clicks and keys. A watchdog proves that the interface keeps
// redrawing, and the sounds the program asks for are recorded.
class ProgramUnderTest
{
public:
    ProgramUnderTest(LocalServer &server, QString dataFolder);
    ~ProgramUnderTest();

    // Writes the configuration that points at the server and starts the program as
    // `orbelia --data-dir DIR --demo-identity ACCOUNT` (password: the account's name).
    bool start(const QString &account = QStringLiteral("demo"));
    Tform_main &main() const { return *m_main; }
    UiWatchdog &watchdog() { return m_watchdog; }

    // Logged in with the room window filled with its members.
    bool waitForRoom(int timeoutMs = 30000);
    Tform_salon *room() const;
    // The room's member list, and the row of a nickname in it (invalid while it is not listed).
    QListView *memberList() const;
    QModelIndex memberRow(const QString &alias) const;
    Tform_prive *privateWith(const QString &alias) const { return privateWith(*m_main, alias); }
    // The private window of that correspondent in any main window (another user's program).
    static Tform_prive *privateWith(Tform_main &window, const QString &alias);
    // The text of a window's conversation (room or private), one line per message.
    static QString viewText(QWidget *window);
    static ConversationModel *conversationOf(QWidget *window);

    // The main window's tab strip.
    TMDITab *tabStrip() const;

    // The user's hands.
    void clickTab(int index);
    void pressKeys(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Opens a menu of the menu bar by a click on its title and clicks one of its items; false when
    // the item could not be chosen (disabled, not in a menu, or the click did not reach it).
    [[nodiscard]] bool chooseMenuItem(QAction *item);
    // Types a text, accents included, into the widget that has the focus.
    static void typeText(QWidget *widget, const QString &text);
    // Types a line into a window's input line and presses Enter.
    void typeLine(QWidget *window, const QString &text);
    void click(QWidget *widget);
    // A double click on a list's item, as a mouse gives it: press, release, press, double click.
    void doubleClick(QListWidget *list, QListWidgetItem *item);
    void doubleClick(QAbstractItemView *view, const QModelIndex &index);

    // What the user sees: the window of the selected tab is in front and shown.
    bool inFront(QWidget *window) const;
    QMdiSubWindow *subWindowOf(QWidget *window) const;

    // Modal boxes opened while the program runs (they block in their own loop): each one is
    // answered by its default button, and its text kept.
    QStringList modalTexts() const { return m_modalTexts; }
    // Looks at each modal window before it is answered.
    void setModalInspector(std::function<void(QWidget *)> inspect) { m_inspect = std::move(inspect); }
    QStringList sounds() const { return m_sounds; }

private:
    class SoundRecorder;
    void answerModal();
    static void settle();

    LocalServer &m_server;
    QString m_folder;
    UiWatchdog m_watchdog;
    std::unique_ptr<SoundRecorder> m_recorder;
    std::unique_ptr<Tform_main> m_main;
    QTimer m_modalTimer;
    QStringList m_modalTexts;
    std::function<void(QWidget *)> m_inspect;
    QStringList m_sounds;
};
