#pragma once

#include "TConfig.h"

#include <QString>
#include <QStringList>

// The addresses of the maker's site: the update information file and its two mirrors, the skins
// archive and the download counter. They are settings of config.qel ([Serveurs] "AdrMiseAJour",
// "AdrMiroir1", "AdrMiroir2", "AdrSkins", "AdrCompteur"); the defaults are built from the maker's
// host and port (AdrEditeur, PortEditeur), which point at the local orbelia-server.
struct MakerAddresses {
    QStringList updateAddresses; // the maker's update server first, then the two mirrors
    QString skinsArchive;
    QString downloadCounter;

    static MakerAddresses defaults(const TServiceHosts &hosts);
    // The settings of config.qel in a data folder, over the defaults.
    static MakerAddresses load(const QString &dataFolder, const TServiceHosts &hosts);
};
