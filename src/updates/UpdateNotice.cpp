/*
 * Runs one CheckForUpdate per notice and feeds its answer back to the CommandDispatcher. start()
 * seeds the check with the dispatcher's current room and message. When the check finishes, the
 * check's values are copied back. If a newer version exists, it is offered on a later turn of the
 * event loop, and the browser opens the link when the user accepts. waitForEnd() blocks the caller
 * until the check ends or the deadline passes.
 */
#include "UpdateNotice.h"

#include "CheckForUpdate.h"
#include "CommandDispatcher.h"
#include "MakerAddresses.h"
#include "UiMessages.h"

#include <QDesktopServices>
#include <QTimer>
#include <QUrl>
#include <QWidget>

using namespace Qt::StringLiterals;

UpdateNotice::UpdateNotice(QWidget *window, CommandDispatcher &dispatcher, const QString &version)
    : QObject(window)
    , m_window(window)
    , m_dispatcher(dispatcher)
    , m_version(version)
{
}

void UpdateNotice::start(const MakerAddresses &addresses)
{
    if (m_check)
        return;
    m_check = new CheckForUpdate(this);
    m_check->setObjectName(u"ThreadUpdate"_s);
    m_check->setAddresses(addresses.updateAddresses);
    m_check->setCounterAddress(addresses.downloadCounter);
    m_check->setCurrentVersion(m_version);
    m_check->startFrom(m_dispatcher.defaultRoom(), m_dispatcher.infoMessage());
    connect(m_check, &CheckForUpdate::OnDebug, this, &UpdateNotice::debug);
    connect(m_check, &CheckForUpdate::finished, this, &UpdateNotice::finished);
    m_check->start();
}

void UpdateNotice::waitForEnd()
{
    // One second beyond the check's own deadline.
    if (m_check && m_check->isRunning())
        m_check->waitForFinished(CheckForUpdate::DefaultDeadlineMs + 1000);
}

void UpdateNotice::finished()
{
    // Copied back whether or not an update is available.
    m_dispatcher.setDefaultRoom(m_check->defaultRoom());
    m_dispatcher.setInfoMessage(m_check->infoMessage());
    if (!m_check->updateAvailable())
        return;
    // Offered once the connection start (which may be waiting for the check) has gone on.
    QTimer::singleShot(0, this, [this] {
        const UpdateInfo::Offer offer = m_check->offer();
        const QString text = u"Une nouvelle version d'Orbelia est disponible : %1 (vous utilisez la version %2)."_s
                                 .arg(offer.version, m_version);
        if (offer.link.isEmpty()) {
            UiMessages::information(m_window, text);
            return;
        }
        if (UiMessages::question(m_window, text + u"\nVoulez-vous ouvrir la page de téléchargement ?"_s)) {
            QDesktopServices::openUrl(QUrl(offer.link));
            // Reported only when the user accepted, with the offer's file name.
            m_check->auAutoUpgrader1FileDone(offer.fileName);
        }
    });
}
