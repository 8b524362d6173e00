#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A session bus of the test's own: a dbus-daemon started on a socket in a temporary folder, with no
// service that the bus could start by itself (the desktop's own notification or keyring daemons must
// never answer a test). The daemon ends with the test process, even when the test dies.
class PrivateSessionBus
{
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    // Starts the daemon and waits (at most 10 s) for its address. False with a reason on failure.
    bool start(QString *error);
    QString address() const { return m_address; }
    // A new connection to the bus under a name of the caller's choice.
    QDBusConnection connect(const QString &name) const;
    // An environment in which programs talk to this bus as their session bus.
    QProcessEnvironment environment() const;

    // Makes a child process end when the test process ends (SIGTERM from the kernel).
    static void endWithParent(QProcess &process);

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
};
