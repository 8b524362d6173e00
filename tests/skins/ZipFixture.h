#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Zip archives written with libzip for the tests; names are stored exactly as given.
namespace zipfixture {

struct Entry {
    QByteArray name;
    QByteArray data;
    bool symlink = false;
};

bool writeZip(const QString &path, const QList<Entry> &entries);
QByteArray zipBytes(const QList<Entry> &entries);

} // namespace zipfixture
