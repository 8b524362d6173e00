#pragma once

#include <QObject>
#include <QString>

// Whether the session is in the chat, as the user must see it. A chat connection lost without the
// user asking for it is being restored until the room is joined again; while it is, the status bar
// and the room and private windows say so, and lines the user types wait. The chat session alone
// tells it what happened; the windows listen.
class ConnectionNotice : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    static QString lostText();

    bool isRestoring() const { return m_restoring; }
    QString text() const { return m_restoring ? lostText() : QString(); }

    // The chat connection closed by itself: the automatic reconnection is under way.
    void connectionLost();
    // Back in a room after a reconnection: the waiting lines may go.
    void roomJoined();
    // The session is over by choice or by the server: nothing is being restored any more.
    void sessionEnded();

signals:
    void changed(bool restoring);

private:
    void set(bool restoring);

    bool m_restoring = false;
};
