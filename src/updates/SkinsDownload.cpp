/*
 * Fetches the skins archive over HTTP(S) into Skins/skins.zip, writing each chunk as readyRead
 * delivers it. It stops past MaxArchiveBytes. Control runs start() → received() → replyFinished()
 * → finish(); cancel(), a refused address or a file that cannot be opened also end in finish().
 * m_done ensures finish() extracts, removes the archive and emits finished() once.
 */
#include "SkinsDownload.h"

#include "DataFolder.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

SkinsDownload::SkinsDownload(QString dataFolder, QString address, QObject *parent)
    : QObject(parent)
    , m_folder(std::move(dataFolder))
    , m_address(std::move(address))
    , m_network(new QNetworkAccessManager(this))
{
    m_network->setProxy(QNetworkProxy::NoProxy);
}

SkinsDownload::~SkinsDownload()
{
    // Disconnected before abort, so the abort's finished signal cannot reach replyFinished on an
    // object being destroyed.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    // A download cut short by the program's end leaves no archive behind either.
    if (m_file.isOpen()) {
        m_file.close();
        m_file.remove();
    }
}

QString SkinsDownload::skinsFolder() const
{
    return DataFolder::resolve(m_folder, u"Skins"_s);
}

QString SkinsDownload::archivePath() const
{
    return DataFolder::resolve(skinsFolder(), u"skins.zip"_s);
}

QString SkinsDownload::successText()
{
    return u"Fichier transferé. Veuillez relancer Orbelia\nVous pourrez choisir votre interface dans le menu Skins"_s;
}

QString SkinsDownload::failureText()
{
    return u"Problème lors du téléchargement.\nVeuillez re-éssayer plus tard."_s;
}

void SkinsDownload::start()
{
    if (m_started)
        return;
    m_started = true;
    const QUrl url(m_address, QUrl::StrictMode);
    // A link or an old archive under the name is replaced, never written through.
    QDir().mkpath(skinsFolder());
    // The old file is removed and then opened with NewOnly, so the open fails if anything
    // reappears under the name.
    QFile::remove(archivePath());
    m_file.setFileName(archivePath());
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"http"_s && url.scheme() != u"https"_s) ||
        !m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        // Deferred, so finished() comes after start() returns and after the caller's connections
        // are made.
        QTimer::singleShot(0, this, [this] { finish(false); });
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, u"Mozilla/3.0 (compatible; Indy Library)"_s);
    // With this policy a redirect from https to http is refused; at most 5 redirects are followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(m_readTimeout);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &SkinsDownload::received);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 got, qint64 total) {
        if (total <= 0)
            return;
        // got 150000 of total 600000 gives 25. Only a changed percent is emitted, and an unknown
        // total emits nothing.
        const int percent = int(std::min<qint64>(100, got * 100 / total));
        if (percent != m_value) {
            m_value = percent;
            emit progress(percent);
        }
    });
    connect(m_reply, &QNetworkReply::finished, this, &SkinsDownload::replyFinished);
}

void SkinsDownload::cancel()
{
    if (m_reply)
        m_reply->abort();
    else if (m_started && !m_done)
        finish(false);
}

void SkinsDownload::received()
{
    // The body of a non-200 answer is never written to the archive.
    if (!m_reply || m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return;
    const QByteArray bytes = m_reply->readAll();
    // The chunk is counted before writing, so the one that crosses 64 MiB is what aborts.
    m_written += bytes.size();
    if (m_written > MaxArchiveBytes || m_file.write(bytes) != bytes.size()) {
        m_writeFailed = true;
        m_reply->abort();
    }
}

void SkinsDownload::replyFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    // The last buffered data is drained before the reply is judged.
    if (reply->error() == QNetworkReply::NoError)
        received();
    // Cleared before finish(), so a later cancel() or the destructor does not abort a reply that
    // is already over.
    m_reply = nullptr;
    reply->deleteLater();
    // A missing header reads as 0 and skips the check; 500000 announced but 499000 written fails.
    const qint64 expected = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    const bool ok = reply->error() == QNetworkReply::NoError && !m_writeFailed &&
                    reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200 &&
                    (expected <= 0 || expected == m_written);
    finish(ok);
}

void SkinsDownload::finish(bool ok)
{
    if (m_done)
        return;
    m_done = true;
    // A failed flush counts as a failed download even when the reply was good.
    const bool written = m_file.isOpen() && m_file.flush();
    m_file.close();
    if (ok && written) {
        if (m_value != 100) {
            m_value = 100;
            emit progress(100);
        }
        ArchiveExtractor extractor(archivePath());
        // Without setProtectedFiles the extractor keeps its own setting.
        if (m_protectedSet)
            extractor.setProtectedFiles(m_protected);
        m_extraction = extractor.extractAll(skinsFolder());
        ok = m_extraction.ok();
    } else {
        ok = false;
    }
    // Reached on every path, so the archive never stays behind after finish().
    QFile::remove(archivePath());
    emit finished(ok, ok ? successText() : failureText());
}
