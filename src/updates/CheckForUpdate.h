#pragma once

#include "UpdateInfo.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QNetworkAccessManager;
class QNetworkReply;

// The update check run once after start-up. It fetches the update information file from the maker's
// update server, then from its two mirrors, until one answers a text starting with '#'; that address
// becomes the information address and its text is handed to the updater (which reads the offered
// version). With the last text obtained it reads the default room and the information message.
// A fetch that fails counts as the text " " and moves on; errors are never shown to the user, only
// described on the debug signal.
//
// Asynchronous on the event loop; every fetch has a read time-out and the whole check a deadline,
// and finished() is emitted exactly once. The connection start waits for it (waitForFinished) so
// that the default room and the information message are settled.
class CheckForUpdate : public QObject
{
    Q_OBJECT

public:
    static constexpr int ReadTimeoutMs = 4000;
    static constexpr int DefaultDeadlineMs = 15000;
    // An information file is a few lines; a longer answer is not one.
    static constexpr qint64 MaxTextBytes = 64 * 1024;

    explicit CheckForUpdate(QObject *parent = nullptr);
    ~CheckForUpdate() override;

    void setAddresses(const QStringList &addresses) { m_addresses = addresses; }
    void setCounterAddress(const QString &address) { m_counterAddress = address; }
    void setCurrentVersion(const QString &version) { m_currentVersion = version; }
    void setReadTimeout(int ms) { m_readTimeout = ms; }
    void setDeadline(int ms) { m_deadline.setInterval(ms); }

    // The values the check reads, starting from the given ones; they keep those when the text does
    // not name them.
    void startFrom(const QString &defaultRoom, const QString &infoMessage)
    {
        m_defaultRoom = defaultRoom;
        m_infoMessage = infoMessage;
    }
    QString defaultRoom() const { return m_defaultRoom; }
    QString infoMessage() const { return m_infoMessage; }

    // Starts the check (once; a second call does nothing).
    void start();
    bool isRunning() const { return m_started && !m_finished; }
    bool isFinished() const { return m_finished; }
    // Runs the event loop until the check is over or ms have passed; true when it is over (or was
    // never started).
    bool waitForFinished(int ms);

    // The address whose text started with '#' (empty when none did), and the last text obtained.
    QString informationAddress() const { return m_informationAddress; }
    QString lastText() const { return m_lastText; }
    // What the information file offers, and whether it is newer than the running version.
    UpdateInfo::Offer offer() const { return m_offer; }
    bool updateAvailable() const;

    // The updater's file-done event: a file whose name contains "Orbelia" is counted on the maker's
    // download counter page (the answer is ignored).
    void auAutoUpgrader1FileDone(const QString &fileName);
    // How many counter requests were sent (tests see that none went without waiting).
    int counterRequests() const { return m_counterRequests; }

signals:
    void finished();
    // "[Upgrade] Host Unreachable", "[Upgrade] Connection Lost", "[Upgrade] Aborted".
    void OnDebug(const QString &text);

private:
    QString m_defaultRoom = QStringLiteral("france");
    QString m_infoMessage;
    void fetchNext();
    void replyFinished();
    void finish();

    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    QTimer m_deadline;
    QStringList m_addresses;
    QString m_counterAddress;
    QString m_currentVersion = QStringLiteral("1.4.2");
    int m_readTimeout = ReadTimeoutMs;
    int m_next = 0;
    int m_counterRequests = 0;
    bool m_started = false;
    bool m_finished = false;
    bool m_tooLong = false;
    QString m_informationAddress;
    QString m_lastText;
    UpdateInfo::Offer m_offer;
};
