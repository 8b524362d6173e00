#pragma once

#include "ConversationKind.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class ConversationIndex;
class QProgressBar;
class QWidget;
class RoomLog;
class Tform_journal;
class Tform_recherche;
struct TConfig;

// The conversation history as the main window uses it: the room logs written as room messages are
// shown ([General] EnregistreLogSalons), every logged line handed to the search index, the first
// indexing started with the program and its progress shown, and the search window and the logs
// read back around a found line opened as child windows through the main window's own routines.
class ConversationSearch : public QObject
{
    Q_OBJECT

public:
    // What it asks of the main window.
    struct Host {
        // Adds a child window's tab (selecting it) or selects the tab of a window that has one.
        std::function<void(QWidget *)> addWindow;
        std::function<void(QWidget *)> selectWindow;
        // Shows the line of a private conversation in its window when it is open; false otherwise.
        std::function<bool(const QString &alias, const QString &line)> showInPrivate;
    };

    ConversationSearch(QString dataFolder, const TConfig *config, Host host, QObject *parent = nullptr);
    ~ConversationSearch() override;

    // Starts the first (or resumed) indexing of the logs in the background.
    void start();
    ConversationIndex &index() const { return *m_index; }
    // The status bar's progress of the indexing (hidden while there is none).
    QProgressBar *progressBar() const;
    void setProgressBar(QProgressBar *bar);

    // A room message shown (text with its four style digits): kept in the room's log when room logs
    // are on, and indexed. The lines of one turn of the event loop are written together when it ends.
    void roomMessageShown(const QString &room, const QString &alias, const QString &text);
    bool roomLinesPending() const;
    // A line appended to a private log: indexed.
    void privateLineLogged(const QString &alias, const QString &logPath);

    // "Rechercher dans les conversations": the search window, made once, brought to the front.
    void openSearchWindow();
    Tform_recherche *searchWindow() const;
    // A found line opened: the private window of the correspondent with the line, or the log read
    // back around it.
    void openResult(TConversationKind kind, const QString &conversation, const QString &logPath,
                    qint64 offset);
    Tform_journal *lastJournal() const;

private:
    void showProgress();

    QString m_dataFolder;
    const TConfig *m_config;
    Host m_host;
    std::unique_ptr<ConversationIndex> m_index;
    std::unique_ptr<RoomLog> m_roomLog;
    QPointer<Tform_recherche> m_window;
    QPointer<Tform_journal> m_journal;
    QPointer<QProgressBar> m_progress;
    QTimer m_roomLogFlush;
};
