#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes a zip archive in memory with stored (uncompressed) entries, as any unzip tool reads them.
class ZipWriter
{
public:
    // Adds a file; a name ending with '/' is a folder (data ignored). Names use '/'.
    void addFile(const QString &name, const QByteArray &data);
    void addFolder(const QString &name);
    QByteArray finish() const;

    static quint32 crc32(const QByteArray &data);

private:
    struct Entry {
        QByteArray name;
        QByteArray data;
        quint32 crc;
    };
    QList<Entry> m_entries;
};
