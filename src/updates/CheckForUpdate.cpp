/*
 * Tries the update addresses one at a time on the event loop. fetchNext starts one request;
 * replyFinished records the text and calls fetchNext again. The chain stops at the first text
 * accepted by UpdateInfo::isInformation, or when the list runs out. The shared state is m_next,
 * m_reply and m_lastText. A single deadline timer can cut the chain short at any point. Every path
 * ends in finish, which reads the default room and message from the last text and emits finished
 * at most once.
 */
#include "CheckForUpdate.h"

#include "CodePage.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

QNetworkRequest makeRequest(const QUrl &url, int readTimeout)
{
    QNetworkRequest request(url);
    // Redirects may not go from https to http, and there are at most five. The cache is bypassed
    // so each check sees the server's current file. A transfer that stalls for readTimeout
    // milliseconds ends in a time-out error.
    request.setHeader(QNetworkRequest::UserAgentHeader, u"Mozilla/3.0 (compatible; Indy Library)"_s);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(readTimeout);
    return request;
}

bool isWebAddress(const QUrl &url)
{
    // Only absolute http or https addresses with a host pass. Text such as "update.nfo" or an ftp
    // address is skipped like a failed fetch.
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == u"http"_s || url.scheme() == u"https"_s);
}

} // namespace

CheckForUpdate::CheckForUpdate(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    // The program always talks to its servers directly.
    m_network->setProxy(QNetworkProxy::NoProxy);
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(DefaultDeadlineMs);
    // The reply is disconnected before the abort, so its finished signal cannot reach
    // replyFinished and start the next address after the check is over.
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        emit OnDebug(u"[Upgrade] Aborted"_s);
        if (m_reply) {
            m_reply->disconnect(this);
            m_reply->abort();
            m_reply->deleteLater();
        }
        finish();
    });
}

CheckForUpdate::~CheckForUpdate()
{
    if (m_reply) {
        m_reply->disconnect(this);
        // The reply is disconnected before the abort, so replyFinished never runs on an object
        // being destroyed.
        m_reply->abort();
    }
}

void CheckForUpdate::start()
{
    if (m_started)
        return;
    m_started = true;
    m_deadline.start();
    // Always asynchronous, so that a caller connects to finished() after start() as well.
    QTimer::singleShot(0, this, &CheckForUpdate::fetchNext);
}

bool CheckForUpdate::waitForFinished(int ms)
{
    // With nothing started or already finished there is nothing to wait for. The loop ignores user
    // input so the window cannot be used meanwhile. The result is false when ms pass first.
    if (!m_started || m_finished)
        return true;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &CheckForUpdate::finished, &loop, &QEventLoop::quit);
    limit.start(ms);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return m_finished;
}

bool CheckForUpdate::updateAvailable() const
{
    // A newer version only counts when an information file was actually found.
    return !m_informationAddress.isEmpty() && UpdateInfo::isNewer(m_offer, m_currentVersion);
}

void CheckForUpdate::fetchNext()
{
    // A queued fetchNext can still arrive after the deadline has finished the check.
    if (m_finished)
        return;
    // Stop at the first information file, or when every address has been tried.
    if (UpdateInfo::isInformation(m_lastText) || m_next >= m_addresses.size()) {
        finish();
        return;
    }
    // m_next moves on before the request, so replyFinished finds this address at m_next - 1.
    const QUrl url(m_addresses.at(m_next++), QUrl::StrictMode);
    if (!isWebAddress(url)) {
        // An unusable address counts as a failed fetch. The next one is queued rather than called,
        // so a list of bad addresses does not recurse.
        m_lastText = u" "_s;
        QTimer::singleShot(0, this, &CheckForUpdate::fetchNext);
        return;
    }
    m_tooLong = false;
    m_reply = m_network->get(makeRequest(url, m_readTimeout));
    QNetworkReply *reply = m_reply;
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        // A reply over 64 KiB is aborted. It then finishes with a cancel error, and m_tooLong also
        // rejects it if it had completed anyway.
        if (reply->bytesAvailable() > MaxTextBytes) {
            m_tooLong = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, &CheckForUpdate::replyFinished);
}

void CheckForUpdate::replyFinished()
{
    QNetworkReply *reply = m_reply;
    // A null reply here means the pointer was already cleared or the reply was destroyed.
    if (!reply)
        return;
    m_reply = nullptr;
    // Deleted later, so readAll and error() below still read a live object.
    reply->deleteLater();
    const QString address = m_addresses.value(m_next - 1);
    if (reply->error() == QNetworkReply::NoError && !m_tooLong) {
        m_lastText = CodePage::fromWindows1252(reply->readAll());
        if (UpdateInfo::isInformation(m_lastText)) {
            // The updater checks this file: it offers the version it names.
            m_informationAddress = address;
            m_offer = UpdateInfo::readOffer(m_lastText, address);
        }
    } else {
        // The text " " fails the information test, so the loop moves on to the next address.
        m_lastText = u" "_s;
        switch (reply->error()) {
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::ConnectionRefusedError:
            emit OnDebug(u"[Upgrade] Host Unreachable"_s);
            break;
        case QNetworkReply::RemoteHostClosedError:
            emit OnDebug(u"[Upgrade] Connection Lost"_s);
            break;
        case QNetworkReply::OperationCanceledError:
        case QNetworkReply::TimeoutError:
            // Cancel covers the size abort too, so an oversized answer is logged as Aborted.
            emit OnDebug(u"[Upgrade] Aborted"_s);
            break;
        default:
            break;
        }
    }
    fetchNext();
}

void CheckForUpdate::finish()
{
    if (m_finished)
        return;
    // Marked first, so a second path reaching finish returns at the guard.
    m_finished = true;
    m_deadline.stop();
    UpdateInfo::readFields(m_lastText, m_defaultRoom, m_infoMessage);
    emit finished();
}

void CheckForUpdate::auAutoUpgrader1FileDone(const QString &fileName)
{
    // Only files whose name contains "Orbelia" are counted; others send nothing.
    if (!fileName.contains(u"Orbelia"_s))
        return;
    const QUrl url(m_counterAddress, QUrl::StrictMode);
    if (!isWebAddress(url))
        return;
    ++m_counterRequests;
    QNetworkReply *reply = m_network->get(makeRequest(url, m_readTimeout));
    // The reply deletes itself when done. It is not kept in m_reply, so neither the deadline nor
    // the destructor aborts it.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}
