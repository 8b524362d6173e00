/*
 * Builds the update, skins and download-counter addresses from the maker's host and port. Any of
 * them can be overridden from the Serveurs section of config.qel in the data folder.
 */
#include "MakerAddresses.h"

#include "DataFolder.h"
#include "IniFile.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

QString address(const TServiceHosts &hosts, const QString &path, const QString &query = QString())
{
    QUrl url;
    url.setScheme(u"http"_s);
    url.setHost(hosts.AdrEditeur.isEmpty() ? u"127.0.0.1"_s : hosts.AdrEditeur);
    if (hosts.PortEditeur > 0 && hosts.PortEditeur != 80)
        url.setPort(hosts.PortEditeur);
    url.setPath(path);
    if (!query.isEmpty())
        url.setQuery(query);
    return url.toString();
}

} // namespace

MakerAddresses MakerAddresses::defaults(const TServiceHosts &hosts)
{
    MakerAddresses a;
    a.updateAddresses = {address(hosts, u"/update.nfo"_s), address(hosts, u"/miroir1/update.nfo"_s),
                         address(hosts, u"/miroir2/update.nfo"_s)};
    a.skinsArchive = address(hosts, u"/skins.zip"_s);
    a.downloadCounter = address(hosts, u"/fclick/fclick.php"_s, u"fid=7"_s);
    return a;
}

MakerAddresses MakerAddresses::load(const QString &dataFolder, const TServiceHosts &hosts)
{
    MakerAddresses a = defaults(hosts);
    const IniFile ini(DataFolder::resolve(dataFolder, u"config.qel"_s));
    const QString section = u"Serveurs"_s;
    const QString keys[] = {u"AdrMiseAJour"_s, u"AdrMiroir1"_s, u"AdrMiroir2"_s};
    // The three keys match the main address and the two mirrors in order. A missing key keeps the
    // default, and every value is trimmed.
    for (int i = 0; i < 3; ++i)
        a.updateAddresses[i] = ini.readString(section, keys[i], a.updateAddresses[i]).trimmed();
    a.skinsArchive = ini.readString(section, u"AdrSkins"_s, a.skinsArchive).trimmed();
    a.downloadCounter = ini.readString(section, u"AdrCompteur"_s, a.downloadCounter).trimmed();
    return a;
}
