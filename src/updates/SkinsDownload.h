#pragma once

#include "ArchiveExtractor.h"

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// The skins download: the maker's skins archive is fetched into "Skins/skins.zip" of the data
// folder, extracted into "Skins" and deleted, whatever happened. Progress is reported in percent;
// cancel() stops the download. finished() comes exactly once, with the French message to show.
class SkinsDownload : public QObject
{
    Q_OBJECT

public:
    // A skins pack is a few hundred kilobytes; the download stops beyond this.
    static constexpr qint64 MaxArchiveBytes = qint64(64) * 1024 * 1024;
    static constexpr int ReadTimeoutMs = 20000;

    SkinsDownload(QString dataFolder, QString address, QObject *parent = nullptr);
    ~SkinsDownload() override;

    void setReadTimeout(int ms) { m_readTimeout = ms; }
    // The program's own file, never overwritten by the archive (the running program by default).
    void setProtectedFiles(const QStringList &paths)
    {
        m_protected = paths;
        m_protectedSet = true;
    }

    // Starts the download (once).
    void start();
    // Stops the download; finished(false, ...) follows.
    void cancel();

    int value() const { return m_value; }
    bool isRunning() const { return m_started && !m_done; }
    QString archivePath() const;
    QString skinsFolder() const;
    // What the extraction did (empty until the archive has been downloaded).
    const ArchiveExtractor::Result &extraction() const { return m_extraction; }

    static QString successText();
    static QString failureText();

signals:
    void progress(int percent);
    void finished(bool ok, const QString &message);

private:
    void received();
    void replyFinished();
    void finish(bool ok);

    QString m_folder;
    QString m_address;
    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    QFile m_file;
    QStringList m_protected;
    bool m_protectedSet = false;
    int m_readTimeout = ReadTimeoutMs;
    int m_value = 0;
    qint64 m_written = 0;
    bool m_started = false;
    bool m_done = false;
    bool m_writeFailed = false;
    ArchiveExtractor::Result m_extraction;
};
