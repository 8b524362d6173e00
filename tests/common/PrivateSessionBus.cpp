/*
 * Starts a private dbus-daemon from a config written into a temporary folder and reads the bus
 * address it prints. connect() and environment() hand that address to test code and child
 * programs, so start() must succeed before either is used.
 */
#include "PrivateSessionBus.h"

#include <QDeadlineTimer>
#include <QFile>

#include <csignal>
#include <sys/prctl.h>

using namespace Qt::StringLiterals;

PrivateSessionBus::PrivateSessionBus() = default;

PrivateSessionBus::~PrivateSessionBus()
{
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        // Ends the daemon politely first and kills it after 5 s without an exit.
        if (!m_daemon.waitForFinished(5000))
            m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
}

void PrivateSessionBus::endWithParent(QProcess &process)
{
    // The modifier runs in the child between fork and exec, so the Linux parent-death signal is
    // set in the started program itself.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

bool PrivateSessionBus::start(QString *error)
{
    if (!m_dir.isValid()) {
        *error = u"no temporary folder"_s;
        return false;
    }
    // No <servicedir> and no standard service folders: nothing is started on demand.
    const QByteArray config =
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig>\n"
        "  <type>session</type>\n"
        "  <listen>unix:dir=" +
        m_dir.path().toUtf8() +
        "</listen>\n"
        "  <auth>EXTERNAL</auth>\n"
        "  <policy context=\"default\">\n"
        "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
        "    <allow eavesdrop=\"true\"/>\n"
        "    <allow own=\"*\"/>\n"
        "  </policy>\n"
        "</busconfig>\n";
    const QString configPath = m_dir.filePath(u"bus.conf"_s);
    QFile file(configPath);
    // A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size()) {
        *error = u"cannot write "_s + configPath;
        return false;
    }
    file.close();
    m_daemon.setProgram(u"dbus-daemon"_s);
    // --print-address=1 writes the address on standard output, and --nofork keeps the daemon as
    // this QProcess rather than a detached copy.
    m_daemon.setArguments({u"--config-file="_s + configPath, u"--nofork"_s, u"--print-address=1"_s});
    m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
    endWithParent(m_daemon);
    m_daemon.start();
    if (!m_daemon.waitForStarted(10000)) {
        *error = u"dbus-daemon does not start: "_s + m_daemon.errorString();
        return false;
    }
    QByteArray out;
    const QDeadlineTimer deadline(10000);
    // Reads until a full line arrives, with one 10 s deadline shared by all waits; a wait that
    // times out or fails ends the loop.
    while (!out.contains('\n') && !deadline.hasExpired()) {
        if (!m_daemon.waitForReadyRead(int(deadline.remainingTime())))
            break;
        out += m_daemon.readAllStandardOutput();
    }
    // Only the first line is kept, trimmed; an empty address is reported together with the
    // daemon's stderr.
    m_address = QString::fromUtf8(out.left(out.indexOf('\n'))).trimmed();
    if (m_address.isEmpty()) {
        *error = u"dbus-daemon gave no address: "_s + QString::fromUtf8(m_daemon.readAllStandardError());
        return false;
    }
    return true;
}

QDBusConnection PrivateSessionBus::connect(const QString &name) const
{
    // Qt keeps connections by name, so a name already in use returns that connection rather than a
    // new one.
    return QDBusConnection::connectToBus(m_address, name);
}

QProcessEnvironment PrivateSessionBus::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_address);
    return env;
}
