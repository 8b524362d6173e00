#pragma once

#include "PrivateScreening.h"

#include <QObject>
#include <QString>
#include <QStringList>

class IChatOutput;
class ISessionPort;

// The one presence state of the session: the mode of the "Privés" menu, the status it saved, the busy
// reason, the idle minutes and whether busy was entered automatically; with the filters of new
// private conversations. Every mode is entered through enter(); the menu follows changed().
class PresenceModes : public QObject
{
    Q_OBJECT

public:
    // The numbers are those the private windows know: 0 normal ... 3 answering machine.
    enum class Mode { Normal = 0, NoNewPrivates = 1, Busy = 2, AnsweringMachine = 3 };
    // Who enters the mode: the user (the menu), the idle timer, or the login after a reconnection
    // (the mode chosen before goes to the service again).
    enum class Origin { User, Idle, Reconnection };

    PresenceModes(IChatOutput &output, ISessionPort &session, QObject *parent = nullptr);

    Mode mode() const { return m_mode; }
    bool isBusy() const { return m_mode == Mode::Busy; }
    // Busy entered by the idle timer (any activity of the user ends it).
    bool isAutomatic() const { return m_automatic; }
    QString savedStatus() const { return m_savedStatus; }
    QString busyReason() const { return m_busyReason; }
    int idleMinutes() const { return m_idleMinutes; }

    // Enters a mode and tells the service:
    // - Normal and AnsweringMachine: the saved status back, "26\t0";
    // - NoNewPrivates: the saved status back, "26\t2", then "19\t0\t" with each kept conversation's
    //   identifier followed by a tab (the line goes even with none);
    // - Busy by the user: "26\t1", the status saved once, the reason (trimmed) as busy status;
    // - Busy by the idle timer: "26\t1", the status saved, the away status.
    // By the user, entering the mode already in force does nothing. After a reconnection the mode in
    // force goes again (busy with the reason kept).
    void enter(Mode mode, Origin origin = Origin::User, const QString &reason = {},
               const QStringList &keptIdentifiers = {});
    // One minute of the busy timer while connected in the chat: after `limit` idle minutes, busy
    // comes by itself. Busy already resets the count.
    void idleMinute(int limit);
    // An action of the user: the idle count starts again, and an automatic busy ends (the saved status
    // back, "26\t0"). True when it ended one.
    bool userActive();
    // The session ended (the user's disconnect, or the server's): back to the normal mode with no
    // status saved, so that the next session starts afresh.
    void sessionEnded();

    // The filters: the men filter is on its own; the women and unknown filters clear each other
    // when checked, as the menu groups them.
    const PrivateScreening::TFilters &filters() const { return m_filters; }
    void toggleMen();
    void toggleWomen();
    void toggleUnknown();

signals:
    // The mode or the filters changed.
    void changed();

private:
    void saveStatus();
    void restoreStatus();
    void setMode(Mode mode, bool automatic);

    IChatOutput &m_output;
    ISessionPort &m_session;
    Mode m_mode = Mode::Normal;
    bool m_automatic = false;
    QString m_savedStatus;
    bool m_statusSaved = false;
    QString m_busyReason;
    int m_idleMinutes = 0;
    PrivateScreening::TFilters m_filters;
};
