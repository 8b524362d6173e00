#pragma once

#include "HttpHandler.h"

#include <QByteArray>
#include <QString>

// The maker's web site: the update information file, the news page shown after login, the skins
// archive, the forum page and the download counter.
class MakerSite : public HttpHandler
{
public:
    MakerSite(const QString &defaultRoom, const QString &info);

    HttpResponse handle(const HttpRequest &request) override;

    QByteArray updateInfo() const;
    int downloadCount() const { return m_downloads; }

private:
    QString m_defaultRoom;
    QString m_info;
    QByteArray m_skins;
    int m_downloads = 0;
};
