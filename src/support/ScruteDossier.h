#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

// Walks a folder tree and reports every file matching a filter and every sub-folder it meets, down
// to a maximum depth. The walk runs on the calling thread and lets the event loop run between
// entries, so a long walk keeps the interface alive.
class TScruteDossier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Dossier READ Dossier WRITE setDossier)
    Q_PROPERTY(QString Filtre READ Filtre WRITE setFiltre)
    Q_PROPERTY(bool SousDossier READ SousDossier WRITE setSousDossier)
    Q_PROPERTY(int MaxPenetration READ MaxPenetration WRITE setMaxPenetration)

public:
    explicit TScruteDossier(QObject *owner = nullptr);

    QString Dossier() const { return m_dossier; }
    void setDossier(const QString &folder) { m_dossier = folder; }
    // One or more file-name patterns separated by ';' (matched without regard to case, "*.*"
    // meaning every name).
    QString Filtre() const { return m_filtre; }
    void setFiltre(const QString &filter) { m_filtre = filter; }
    bool SousDossier() const { return m_sousDossier; }
    void setSousDossier(bool enter) { m_sousDossier = enter; }
    // Deepest level entered (0 is Dossier itself); negative means no limit.
    int MaxPenetration() const { return m_maxPenetration; }
    void setMaxPenetration(int depth) { m_maxPenetration = depth; }

    // Runs one walk: OnExecute first, OnFinExecute last.
    void Execute();
    // Ends the walk under way at its next entry.
    void Stop() { m_stop = true; }

    // Walk state, readable from the event handlers.
    QString lastFile() const { return m_lastFile; }
    qint64 lastFileSize() const { return m_lastFileSize; }
    QDateTime lastFileTime() const { return m_lastFileTime; }
    QString lastFolder() const { return m_lastFolder; }
    int depth() const { return m_depth; }
    bool stopped() const { return m_stop; }

signals:
    void OnFichier(const QString &filePath);
    void OnDossier(const QString &folderPath);
    void OnCreate(); // kept for compatibility with the component's published events; never fired
    void OnExecute();
    void OnFinExecute();

private:
    void walk(QString folder, int depth);

    QString m_dossier;
    QString m_filtre;
    bool m_sousDossier = true;
    int m_maxPenetration = 10000;

    QString m_lastFile;
    qint64 m_lastFileSize = 0;
    QDateTime m_lastFileTime;
    QString m_lastFolder;
    int m_depth = 0;
    bool m_stop = false;
};
