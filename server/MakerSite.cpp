/*
 * Serves the maker's site over HTTP: one handle() call matches the request path exactly against a
 * fixed set of pages and builds each response on the spot. The update file is rebuilt on every
 * request from the default room and info text given at construction, the skins archive is built
 * once in the constructor, and the only state that changes is the download counter.
 */
#include "MakerSite.h"

#include "CodePage.h"
#include "FormDecoder.h"
#include "HtmlText.h"
#include "ServerLog.h"
#include "SkinPack.h"

using namespace Qt::StringLiterals;

MakerSite::MakerSite(const QString &defaultRoom, const QString &info)
    : m_defaultRoom(defaultRoom)
    , m_info(info)
    , m_skins(SkinPack::build())
{
}

QByteArray MakerSite::updateInfo() const
{
    // "SALON:" runs to the end of the file, so it comes last, without a line break after it.
    const QString text = u"#Orbelia - informations de mise à jour\r\n"
                         u"[Orbelia]\r\nVersion=1.4.2\r\nDate=07/13/2004\r\n"
                         u"Lien=/telechargement/\r\nFichier=Orbelia-1.4.2.tar.gz\r\n"
                         u"INFOSORBE:"_s +
                         m_info + u";\r\nSALON:"_s + m_defaultRoom;
    // The text is sent as Windows-1252 bytes, matching the charset that handle declares for it.
    return CodePage::toWindows1252(text);
}

HttpResponse MakerSite::handle(const HttpRequest &request)
{
    // Any method other than GET or HEAD gets 405 before the path is looked at.
    if (request.method != "GET" && request.method != "HEAD")
        return HttpResponse::error(405, u"Méthode non permise."_s);
    const QByteArray &path = request.path;
    // The update server and its two mirrors serve the same file.
    if (path == "/update.nfo" || path == "/miroir1/update.nfo" || path == "/miroir2/update.nfo")
        return HttpResponse::plain(200, "text/plain; charset=windows-1252", updateInfo());
    if (path == "/skins.zip") {
        HttpResponse r = HttpResponse::plain(200, "application/zip", m_skins);
        r.addHeader("Content-Disposition", "attachment; filename=\"skins.zip\"");
        return r;
    }
    if (path == "/newsorbe.php") {
        const auto fields = FormDecoder::parse(request.query);
        // Both query fields are cut to 32 characters and escaped before they reach the page. With
        // action=bob and action1=Bobby the title reads "Bonjour Bobby (bob), ..."; with only
        // action=bob, or with both fields equal, no parenthesis is added.
        const QString pseudo = FormDecoder::value(fields, u"action"_s).left(32);
        const QString alias = FormDecoder::value(fields, u"action1"_s).left(32);
        QString greeting = u"Bienvenue sur Orbelia !"_s;
        if (!pseudo.isEmpty() || !alias.isEmpty()) {
            greeting = u"Bonjour "_s + HtmlText::escape(alias.isEmpty() ? pseudo : alias) +
                       (pseudo.isEmpty() || pseudo == alias ? QString()
                                                            : u" ("_s + HtmlText::escape(pseudo) + u")"_s) +
                       u", bienvenue sur Orbelia !"_s;
        }
        return HttpResponse::page(
            200, u"Nouvelles d'Orbelia"_s,
            u"<h1>"_s + greeting +
                u"</h1>"
                u"<h2>Les nouvelles</h2><ul>"
                u"<li>Le serveur local Orbelia est en service : salons, privés et ami(e)s.</li>"
                u"<li>De nouveaux skins sont disponibles dans le menu Skins.</li>"
                u"<li>Rendez-vous dans le salon "_s +
                HtmlText::escape(m_defaultRoom) +
                u" pour faire connaissance.</li></ul>"
                u"<p><a href=\"/forum/\">Forum Orbelia</a></p>"_s);
    }
    // Three spellings of the forum path give the same static page, and its message counts are
    // fixed text.
    if (path == "/forum/" || path == "/forum" || path == "/forum/index.php") {
        return HttpResponse::page(200, u"Forum Orbelia"_s,
                                  u"<h1>Forum Orbelia</h1><table><tr><th>Sujet</th><th>Messages</th></tr>"
                                  u"<tr><td>Annonces</td><td>3</td></tr>"
                                  u"<tr><td>Aide et questions</td><td>12</td></tr>"
                                  u"<tr><td>Vos skins</td><td>5</td></tr></table>"_s);
    }
    if (path == "/telechargement/" || path == "/telechargement") {
        return HttpResponse::page(
            200, u"Télécharger Orbelia"_s,
            u"<h1>Télécharger Orbelia</h1>"
            u"<p>Orbelia est mis à jour par le gestionnaire de paquets de votre "
            u"système.</p><p><a href=\"/fclick/fclick.php?fid=7\">Orbelia 1.4.2</a></p>"_s);
    }
    if (path == "/fclick/fclick.php") {
        // Every request to this path counts, HEAD included and whatever its query; the counter
        // lives only in memory.
        ++m_downloads;
        ServerLog::debug(u"maker"_s, u"download counter: "_s + QString::number(m_downloads));
        return HttpResponse::plain(200, "text/plain; charset=us-ascii", "OK\n");
    }
    // Any path not matched above gets 404.
    return HttpResponse::error(404, u"Cette page n'existe pas."_s);
}
