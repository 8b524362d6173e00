#pragma once

#include <QObject>
#include <QString>

class CheckForUpdate;
class CommandDispatcher;
class QWidget;
struct MakerAddresses;

// The check for a newer version that start-up begins. Its answer also brings the default room and
// the information message, which the dispatcher takes at its end; a newer version is offered to the
// user, whose browser shows its page (the system's package manager updates the program: nothing is
// downloaded or run here).
class UpdateNotice : public QObject
{
    Q_OBJECT

public:
    // `window` is the parent of the offer's message box.
    UpdateNotice(QWidget *window, CommandDispatcher &dispatcher, const QString &version);

    // Starts the check at the addresses (once).
    void start(const MakerAddresses &addresses);
    CheckForUpdate *check() const { return m_check; }
    // The connection start waits, with a time-out, until the check is over.
    void waitForEnd();

signals:
    void debug(const QString &text);

private:
    void finished();

    QWidget *m_window;
    CommandDispatcher &m_dispatcher;
    QString m_version;
    CheckForUpdate *m_check = nullptr;
};
