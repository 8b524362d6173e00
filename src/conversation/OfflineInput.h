#pragma once

#include "PendingInput.h"

#include <QObject>
#include <QPalette>

#include <functional>

class ChatInputLine;
class QLabel;

// The offline state of a room or private window: a banner says that the connection is lost and
// being restored (or, in a private window, that the correspondent is being looked for or is gone),
// and a line sent meanwhile stays in the input, greyed, until the room is joined again and the
// correspondent is there; then the window's own send takes it. Nothing typed disappears without a
// word.
class OfflineInput : public QObject
{
    Q_OBJECT

public:
    // send: the window's own send of the input line's text.
    OfflineInput(ChatInputLine *input, QLabel *banner, std::function<void()> send, QObject *parent);

    bool isOffline() const { return m_offline || m_away; }
    bool isPending() const { return m_pending.isPending(); }

    // The main window's word on the connection.
    void setConnectionLost(bool lost, const QString &notice);
    // A private window's correspondent cannot be written to (looked for after a reconnection, or
    // gone): the notice says so, and what the line waits for.
    void setCorrespondentAway(bool away, const QString &notice, const QString &waitingFor);
    // Called first by the window's send: true when the line was kept to wait for the chat.
    bool holdWhileOffline();
    // A line that went out but did not arrive comes back into the empty input, waiting; false (and
    // the input left alone) when the user is typing something else or nothing waits.
    bool restore(const QString &line);

private:
    void showWaiting(bool on);
    void updateBanner();
    // Offline no more: the waiting line goes, unless the user changed it.
    void release();

    ChatInputLine *m_input;
    QLabel *m_banner;
    std::function<void()> m_send;
    PendingInput m_pending;
    QPalette m_normalPalette;
    QString m_notice;
    QString m_awayNotice;
    QString m_waitingFor;
    bool m_offline = false;
    bool m_away = false;
};
