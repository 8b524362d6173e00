#pragma once

#include <QString>
#include <QStringList>

// The ban list BANS.qel and the anti-spam patterns AntiSpam.QEL of the data folder, as the protection
// lists window edits them. Each change reads nothing cached: the caller passes the list it shows and
// the file is written whole from it.
class ProtectionListFiles
{
public:
    explicit ProtectionListFiles(QString folder);

    QStringList LoadBans() const;
    QStringList LoadAntiSpam() const;

    // Appends a word to the anti-spam list unless it is empty, holds a line break, or is already
    // there (letter case ignored), and writes the file. True when the word was added.
    bool AddSpamWord(QStringList &list, const QString &word);
    // Removes the entry at a row and writes the file; the removed entry, empty for a bad row.
    QString RemoveSpamWord(QStringList &list, int row);
    QString RemoveBan(QStringList &list, int row);

    QString bansFile() const;
    QString antiSpamFile() const;
    // The French text of the last refused write ("" when none).
    QString lastError() const { return m_lastError; }

private:
    bool save(const QString &path, const QStringList &list);

    QString m_folder;
    QString m_lastError;
};
