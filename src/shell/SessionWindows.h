#pragma once

#include <QObject>
#include <QStringList>

class CommandDispatcher;
class ISessionWindows;

// The private and directory windows follow the session: each change the session publishes goes to
// the window that shows it, when that window is open (the room window follows the session itself,
// Tform_salon::followSession). The session never calls a window; a window calls the session's
// routines.
class SessionWindows : public QObject
{
    Q_OBJECT

public:
    SessionWindows(CommandDispatcher &session, ISessionWindows &windows, QObject *parent = nullptr);

private:
    void searchAnswered(const QStringList &params);

    ISessionWindows &m_windows;
};
