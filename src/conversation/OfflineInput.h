#pragma once

#include "PendingInput.h"

#include <QObject>
#include <QPalette>

#include <functional>

class ChatInputLine;
class QLabel;

// The offline state of a room or private window: a banner says that the connection is lost and
// being restored, and a line sent meanwhile stays in the input, greyed, until the room is joined
// again; then the window's own send takes it. Nothing typed disappears without a word.
class OfflineInput : public QObject
{
    Q_OBJECT

public:
    // send: the window's own send of the input line's text.
    OfflineInput(ChatInputLine *input, QLabel *banner, std::function<void()> send, QObject *parent);

    bool isOffline() const { return m_offline; }
    bool isPending() const { return m_pending.isPending(); }

    // The main window's word on the connection.
    void setConnectionLost(bool lost, const QString &notice);
    // Called first by the window's send: true when the line was kept to wait for the chat.
    bool holdWhileOffline();

private:
    void showWaiting(bool on);
    void updateBanner();

    ChatInputLine *m_input;
    QLabel *m_banner;
    std::function<void()> m_send;
    PendingInput m_pending;
    QPalette m_normalPalette;
    QString m_notice;
    bool m_offline = false;
};
