#include "UpdateInfo.h"

#include <QStringList>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace UpdateInfo {

namespace {

// Numbers of a dotted version, or an empty list when a part is not a number.
QList<int> versionParts(const QString &version)
{
    QList<int> parts;
    const QString trimmed = version.trimmed();
    if (trimmed.isEmpty())
        return parts;
    for (const QString &part : trimmed.split(u'.')) {
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok || value < 0 || part.size() > 6)
            return {};
        parts.append(value);
    }
    return parts;
}

} // namespace

bool isInformation(const QString &text)
{
    return text.startsWith(u'#');
}

void readFields(const QString &text, QString &defaultRoom, QString &infoMessage)
{
    if (!text.contains(u"SALON:"_s))
        return;
    infoMessage.clear();
    if (text.contains(u"INFOSORBE"_s)) {
        const QString marker = u"INFOSORBE:"_s;
        const qsizetype at = text.indexOf(marker, 0, Qt::CaseInsensitive);
        // "INFOSORBE" without its colon names no message.
        if (at >= 0) {
            const qsizetype start = at + marker.size();
            const qsizetype end = text.indexOf(u';', start);
            infoMessage = text.mid(start, end < 0 ? -1 : end - start);
        }
    }
    const QString marker = u"SALON:"_s;
    const qsizetype at = text.indexOf(marker, 0, Qt::CaseInsensitive);
    // A marker with nothing after it names no room: the program keeps its default.
    const QString room = text.mid(at + marker.size());
    if (!room.trimmed().isEmpty())
        defaultRoom = room;
}

Offer readOffer(const QString &text, const QString &baseAddress)
{
    Offer offer;
    if (!isInformation(text))
        return offer;
    // The program's fields close the updater's part: "SALON:" runs to the end of the text.
    const qsizetype room = text.indexOf(u"SALON:"_s, 0, Qt::CaseInsensitive);
    QString part = room < 0 ? text : text.left(room);
    // Lines end with LF, CR LF or a CR alone: no value runs on into the next line.
    part.replace(u'\r', u'\n');
    for (QString line : part.split(u'\n')) {
        line = line.trimmed();
        const qsizetype equal = line.indexOf(u'=');
        if (equal <= 0)
            continue;
        const QString key = line.left(equal).trimmed().toLower();
        const QString value = line.mid(equal + 1).trimmed();
        if (key == u"version"_s)
            offer.version = value;
        else if (key == u"date"_s)
            offer.date = value;
        else if (key == u"lien"_s)
            offer.link = value;
        else if (key == u"fichier"_s)
            offer.fileName = value;
    }
    // The link is handed to the desktop's browser: only web addresses.
    QUrl url(offer.link, QUrl::StrictMode);
    if (url.isValid() && url.isRelative() && !baseAddress.isEmpty())
        url = QUrl(baseAddress, QUrl::StrictMode).resolved(url);
    offer.link = url.toString();
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"http"_s && url.scheme() != u"https"_s))
        offer.link.clear();
    if (offer.fileName.isEmpty() && !offer.version.isEmpty())
        offer.fileName = u"Orbelia "_s + offer.version;
    return offer;
}

int compareVersions(const QString &a, const QString &b)
{
    const QList<int> x = versionParts(a);
    const QList<int> y = versionParts(b);
    if (x.isEmpty() || y.isEmpty())
        return x.isEmpty() == y.isEmpty() ? 0 : (x.isEmpty() ? -1 : 1);
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        const int l = x.value(i, 0);
        const int r = y.value(i, 0);
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

bool isNewer(const Offer &offer, const QString &currentVersion)
{
    return !offer.version.isEmpty() && !versionParts(offer.version).isEmpty() &&
           compareVersions(offer.version, currentVersion) > 0;
}

} // namespace UpdateInfo
