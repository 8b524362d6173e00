/*
 * Sends each parsed request, by exact path and method, to a page builder that returns one
 * HttpResponse. Most pages find the caller's account through the IDENTIFIANT cookie:
 * WebSessionStore maps it to a session, and AccountStore maps the session's name to an account.
 * Without an account, they answer with a login form. The chat flow runs in order: login sets the
 * session cookies, chatPage offers the configuration form, validate stores the chosen profile in
 * the session, and interfacePage issues a temporary identifier for the applet. Forms that change
 * data carry an HMAC token tied to the session cookie and to a secret made once per run.
 */
#include "HttpSite.h"

#include "AccountStore.h"
#include "ChatHub.h"
#include "FormDecoder.h"
#include "HtmlText.h"
#include "MailStore.h"
#include "ServerLog.h"
#include "TextUtils.h"
#include "WebSessionStore.h"

#include <QLocale>
#include <QMessageAuthenticationCode>

using namespace Qt::StringLiterals;

namespace {

// Prefix of every mail path. handle matches request paths against it plus a fixed suffix, and the
// mail pages build their links from it.
const QString kMailBase = u"/Europe/Bin/Mail/Features"_s;

QString esc(const QString &text)
{
    return HtmlText::escape(text);
}

QByteArray cookieHeader(const QByteArray &name, const QByteArray &value)
{
    // ("IDENTIFIANT", "abc") gives "IDENTIFIANT=abc; path=/", so the browser sends the cookie back
    // on every path of the site.
    return name + '=' + value + "; path=/";
}

QString sexWord(QChar sex)
{
    // 'M' and 'F' get their words; any other value, 'X' included, reads as not specified.
    return sex == u'M' ? u"Homme"_s : sex == u'F' ? u"Femme"_s : u"Non précisé"_s;
}

// A secret of this run that binds the forms that change something to the session that loaded them.
const QByteArray &formSecret()
{
    // Created on the first call and kept for the rest of the process. After a restart, tokens from
    // earlier pages no longer match, and the posting form gets the 403 "Formulaire expiré" answer.
    static const QByteArray secret = WebSessionStore::randomToken(32);
    return secret;
}

QString formToken(const QByteArray &identifiant)
{
    // HMAC-SHA256 of the IDENTIFIANT cookie under the run's secret. The 32-byte digest gives 64
    // hex characters, and the first 32 are kept. compose and buddyPage embed the token; sendMail
    // and buddyPage recompute it from the cookie and compare.
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(identifiant, formSecret(), QCryptographicHash::Sha256)
            .toHex()
            .left(32));
}

QString dateText(const QDateTime &date)
{
    // Day, month, four-digit year, then 24-hour hours and minutes, with no seconds.
    return date.toString(u"dd/MM/yyyy HH:mm"_s);
}

} // namespace

HttpSite::HttpSite(AccountStore *accounts, WebSessionStore *sessions, MailStore *mail, ChatHub *hub,
                   const Settings &settings)
    : m_accounts(accounts)
    , m_sessions(sessions)
    , m_mail(mail)
    , m_hub(hub)
    , m_settings(settings)
{
}

// Matching uses request.path only; the query string is kept apart in request.query. HEAD is taken
// the same way as GET. A known path with the wrong method falls through to the 404 at the end,
// except the login path, which answers 405.
HttpResponse HttpSite::handle(const HttpRequest &request)
{
    const QByteArray &path = request.path;
    const bool get = request.method == "GET" || request.method == "HEAD";
    const bool post = request.method == "POST";
    // Only POST reaches login; any other method on this path gets 405.
    if (path == kLoginPath)
        return post ? login(request) : HttpResponse::error(405, u"Utilisez le formulaire de connexion."_s);
    if (path == "/Local/Bin/Chat/chat.jsp" && get)
        return chatPage(request);
    if (path == "/Local/Bin/Chat/validate.jsp" && post)
        return validate(request);
    if (path == "/Local/Bin/Chat/interface_next.jsp" && get)
        return interfacePage(request);
    if (path == "/" && get)
        return mailRoot(request);
    if (path == kMailBase.toLatin1() + "/Home/mailFrame.jsp" && get)
        return mailFrame(request);
    if (path == kMailBase.toLatin1() + "/Home/mailHome.jsp" && get)
        return mailHome(request);
    if (path == kMailBase.toLatin1() + "/FolderContent/folderContent.jsp" && get)
        return folderContent(request);
    if (path == kMailBase.toLatin1() + "/Read/read.jsp" && get)
        return readMail(request);
    if (path == kMailBase.toLatin1() + "/Compose/compose.jsp" && get)
        return compose(request);
    if (path == kMailBase.toLatin1() + "/Compose/send.jsp" && post)
        return sendMail(request);
    if (path == "/cgi-bin/reopen" && get)
        return reopen(request);
    // The login check happens here because profilePage itself looks at no session. The nickname
    // comes from LOGIN in the query.
    if (path == "/Local/Bin/Profiles/myProfile.jsp" && get) {
        if (!accountOf(request))
            return loginRequired();
        return profilePage(FormDecoder::value(FormDecoder::parse(request.query), u"LOGIN"_s));
    }
    // GET reads login from the query and only shows the confirmation form. POST reads it from the
    // body and confirms the addition.
    if (path == "/Local/Bin/Chat/Buddies/addBuddy.jsp" && (get || post)) {
        const auto fields = FormDecoder::parse(post ? request.body : request.query);
        return buddyPage(request, FormDecoder::value(fields, u"login"_s), post);
    }
    return HttpResponse::error(404, u"Cette page n'existe pas."_s);
}

// Two lookups: the cookie gives the session, and the session's account name gives the account. If
// either is missing the result is nullptr, which the protected pages turn into loginRequired.
const Account *HttpSite::accountOf(const HttpRequest &request)
{
    WebSessionStore::Session *s = m_sessions->find(request.cookie("IDENTIFIANT"));
    return s ? m_accounts->find(s->account) : nullptr;
}

HttpResponse HttpSite::badLogin()
{
    // Answers with status 200, not an error code, and links back to the root login form.
    return HttpResponse::page(200, u"Identification"_s,
                              u"<h1>Identification</h1><p class=\"erreur\">Mauvais login ou mot de passe</p>"
                              u"<p><a href=\"/\">Réessayer</a></p>"_s);
}

HttpResponse HttpSite::loginRequired()
{
    // The form posts the lowercase field membername, so submitting it starts the first login step
    // in login.
    return HttpResponse::page(
        200, u"Identification requise"_s,
        u"<h1>Identification requise</h1><p>Veuillez vous identifier pour accéder à cette page.</p>"
        u"<form method=\"post\" action=\"/lsu/Bin/Authentication/actionLoginPage.jsp\">"
        u"<p>Pseudo : <input name=\"membername\" size=\"20\"></p>"
        u"<p>Mot de passe : <input type=\"password\" name=\"password\" size=\"20\"></p>"
        u"<input type=\"hidden\" name=\"service\" value=\"MAIL\">"
        u"<p><input type=\"submit\" value=\"Connexion\"></p></form>"_s);
}

HttpResponse HttpSite::login(const HttpRequest &request)
{
    // The two steps are told apart by the case of the field name. Lowercase membername is checked
    // first, so a body carrying both names takes step one. A body with neither gets badLogin.
    const auto fields = FormDecoder::parse(request.body);
    const QString host = m_settings.host;
    if (FormDecoder::has(fields, u"membername"_s)) {
        // First step: the login host names the login server in the form it answers.
        const QString pseudo = FormDecoder::value(fields, u"membername"_s).trimmed();
        // A wrong pseudo or password gives badLogin. The log keeps at most 32 characters of
        // whatever pseudo was sent.
        const Account *a = m_accounts->authenticate(pseudo, FormDecoder::value(fields, u"password"_s));
        if (!a) {
            ServerLog::info(u"http"_s, u"login refused for "_s + pseudo.left(32));
            return badLogin();
        }
        ServerLog::info(u"http"_s, u"login step 1 for "_s + a->pseudo);
        // Each successful step opens its own session. find then fetches that session so its
        // JSESSIONID can go into a cookie.
        const QByteArray id = m_sessions->open(a->pseudo);
        WebSessionStore::Session *s = m_sessions->find(id);
        // The 302 carries both a Location header pointing at mail home and a form. The form posts
        // the uppercase MEMBERNAME to the login path on the configured host and asks for the
        // password again, which leads to step two.
        HttpResponse r = HttpResponse::page(
            302, u"Identification"_s,
            u"<h1>Identification</h1><form name=\"login\" method=\"post\" action=\"http://"_s + host +
                u"/lsu/Bin/Authentication/actionLoginPage.jsp\">"
                u"<input type=\"hidden\" name=\"MEMBERNAME\" value=\""_s +
                esc(a->pseudo) +
                u"\"><p>Mot de passe : <input type=\"password\" name=\"PASSWORD\"></p>"
                u"<p><input type=\"submit\" value=\"Continuer\"></p></form>"_s);
        r.addHeader("Location", "http://" + host.toLatin1() + kMailBase.toLatin1() + "/Home/mailHome.jsp");
        r.addHeader("Set-Cookie", cookieHeader("IDENTIFIANT", id));
        r.addHeader("Set-Cookie", cookieHeader("JSESSIONID", s->jsessionId));
        return r;
    }
    if (FormDecoder::has(fields, u"MEMBERNAME"_s)) {
        // Second step: the login server sets the session cookies and names the web server.
        const QString pseudo = FormDecoder::value(fields, u"MEMBERNAME"_s).trimmed();
        const Account *a = m_accounts->authenticate(pseudo, FormDecoder::value(fields, u"PASSWORD"_s));
        if (!a) {
            ServerLog::info(u"http"_s, u"login refused for "_s + pseudo.left(32));
            return badLogin();
        }
        ServerLog::info(u"http"_s, u"login for "_s + a->pseudo);
        const QByteArray id = m_sessions->open(a->pseudo);
        WebSessionStore::Session *s = m_sessions->find(id);
        HttpResponse r =
            HttpResponse::page(200, u"Connexion réussie"_s,
                               u"<h1>Connexion réussie</h1><p>Bonjour "_s + esc(a->pseudo) +
                                   u" !</p><p><a href=\"/Local/Bin/Chat/chat.jsp\">Accéder au chat</a> - "
                                   u"<a href=\"/\">Accéder à votre boîte mail</a></p>"_s);
        // The second step sets the cookies again for its new session, and adds SERVERS.
        r.addHeader("Set-Cookie", cookieHeader("IDENTIFIANT", id));
        r.addHeader("Set-Cookie", cookieHeader("JSESSIONID", s->jsessionId));
        r.addHeader("Set-Cookie", cookieHeader("SERVERS", host.toLatin1() + '#' + host.toLatin1()));
        return r;
    }
    return badLogin();
}

HttpResponse HttpSite::chatPage(const HttpRequest &request)
{
    WebSessionStore::Session *s = m_sessions->find(request.cookie("IDENTIFIANT"));
    const Account *a = s ? m_accounts->find(s->account) : nullptr;
    if (!a)
        return loginRequired();
    // Each load of this page replaces the session's JSESSIONID, and the new value goes back in a
    // cookie.
    const QByteArray jsession = m_sessions->renewJSession(s);
    QString options;
    // One option per alias, escaped in both the value and the text. An account with no aliases
    // gets an empty list.
    for (const QString &alias : a->aliases)
        options += u"<option value=\""_s + esc(alias) + u"\">"_s + esc(alias) + u"</option>\n"_s;
    // The list of the account's nicknames is the form's last field before its button: clients read
    // the aliases between the two.
    const QString body =
        u"<h1>Configuration du chat</h1><form name=\"chat\" method=\"post\" "
        u"action=\"/Local/Bin/Chat/validate.jsp\">"
        u"<p>Sexe : <select name=\"g\"><option value=\"M\">Homme</option><option "
        u"value=\"F\">Femme"
        u"</option><option value=\"X\">Non précisé</option></select> Age : <input name=\"a\" size=\"3\" value=\""_s +
        esc(a->age) + u"\"> Ville : <input name=\"c\" size=\"20\" value=\""_s + esc(a->city) +
        u"\"></p>\n<p>Salon : <input name=\"r2\" value=\"France\"></p>\n"
        u"<p>Pseudo : <select NAME=\"nickname\">\n"_s +
        options +
        u"</select></p>\n"
        u"<div class=\"button\"><input type=\"submit\" value=\"Entrer dans le chat\"></div></form>"_s;
    HttpResponse r = HttpResponse::page(200, u"Chat"_s, body);
    r.addHeader("Set-Cookie", cookieHeader("JSESSIONID", jsession));
    return r;
}

HttpResponse HttpSite::validate(const HttpRequest &request)
{
    WebSessionStore::Session *s = m_sessions->find(request.cookie("IDENTIFIANT"));
    const Account *a = s ? m_accounts->find(s->account) : nullptr;
    if (!a)
        return loginRequired();
    // Checked after the session lookup, so callers without a session still get the login page.
    // While the service is down, nothing is stored in the session.
    if (m_settings.down) {
        return HttpResponse::page(
            503, u"Service interrompu"_s,
            u"<h1>Service interrompu</h1><p>error: the chat service is down for maintenance."
            u"</p><p>Le chat est momentanément indisponible.</p>"_s);
    }
    const auto fields = FormDecoder::parse(request.body);
    ChatProfile p;
    p.account = a->pseudo;
    // Cleaned to 32 characters, then trimmed. An empty result falls back to the account pseudo,
    // and so does a nickname this account may not use, which is also logged as a warning.
    QString nickname = ChatHub::cleanText(FormDecoder::value(fields, u"nickname"_s), 32).trimmed();
    if (nickname.isEmpty())
        nickname = a->pseudo;
    if (!m_accounts->nicknameAllowed(a->pseudo, nickname)) {
        ServerLog::warning(u"http"_s,
                           a->pseudo + u" asked for the nickname of another account: "_s + nickname);
        nickname = a->pseudo;
    }
    p.nickname = nickname;
    const QString g = FormDecoder::value(fields, u"g"_s).trimmed().toUpper();
    // g is trimmed and uppercased, so " m " becomes 'M'. Anything other than M or F becomes 'X'.
    p.sex = g == "M"_L1 ? u'M' : g == "F"_L1 ? u'F' : u'X';
    p.age = ChatHub::cleanText(FormDecoder::value(fields, u"a"_s), 5).trimmed();
    p.city = ChatHub::cleanText(FormDecoder::value(fields, u"c"_s), 25).trimmed();
    // The room comes from r2. Only when that is empty after cleaning is room0 tried.
    p.room = ChatHub::cleanText(FormDecoder::value(fields, u"r2"_s), 30).trimmed();
    if (p.room.isEmpty())
        p.room = ChatHub::cleanText(FormDecoder::value(fields, u"room0"_s), 30).trimmed();
    // Only the exact value "1" sets invisible; "on" or "true" leave it false.
    p.invisible = FormDecoder::value(fields, u"invisible"_s) == "1"_L1;
    // The status is cut to 80 characters but, unlike the other fields, is not trimmed.
    p.status = ChatHub::cleanText(FormDecoder::value(fields, u"status"_s), 80);
    // interfacePage reads this profile. validated tells it not to overwrite the profile with the
    // account's own details.
    s->profile = p;
    s->validated = true;
    return HttpResponse::page(200, u"Chat"_s,
                              u"<h1>Chargement du chat</h1><p>Bienvenue "_s + esc(p.nickname) +
                                  u", le chat se prépare...</p>"_s);
}

HttpResponse HttpSite::interfacePage(const HttpRequest &request)
{
    WebSessionStore::Session *s = m_sessions->find(request.cookie("IDENTIFIANT"));
    const Account *a = s ? m_accounts->find(s->account) : nullptr;
    if (!a)
        return loginRequired();
    // Only account, nickname, sex, age and city are filled in; room, status and invisible stay as
    // already stored in the session.
    if (!s->validated) {
        // The configuration page was skipped: the account's own details stand in.
        s->profile.account = a->pseudo;
        s->profile.nickname = a->pseudo;
        s->profile.sex = a->sex;
        s->profile.age = a->age;
        s->profile.city = a->city;
    }
    // The identifier goes to the applet as its tempid parameter, together with the configured host
    // and chat port.
    const QByteArray temp = m_sessions->issueTempId(*s);
    ServerLog::info(u"http"_s, u"temporary identifier issued for "_s + a->pseudo);
    const QString body =
        u"<h1>Chat</h1>\n<applet code=\"Chat.class\" archive=\"chat.jar\" codebase=\"http://"_s +
        m_settings.host + u"\" width=\"800\" height=\"600\">\n<param name=tempid value="_s +
        QString::fromLatin1(temp) + u">\n<param name=\"port\" value=\""_s +
        QString::number(m_settings.chatPort) + u"\">\n<param name=\"nickname\" value=\""_s +
        esc(s->profile.nickname) + u"\">\n</applet>"_s;
    return HttpResponse::page(200, u"Chat"_s, body);
}

QString HttpSite::mailMenu() const
{
    // Links to mail home, the inbox (FOLDERID=5) and compose. It is appended to each mail page
    // after the heading.
    return u"<p><a href=\""_s + kMailBase + u"/Home/mailHome.jsp\">Accueil</a> | <a href=\""_s + kMailBase +
           u"/FolderContent/folderContent.jsp?FOLDERID=5\">Boîte de réception</a> | <a href=\""_s +
           kMailBase + u"/Compose/compose.jsp\">Écrire</a></p>"_s;
}

HttpResponse HttpSite::mailRoot(const HttpRequest &request)
{
    // Callers without an account get a root login form that starts the first login step. Others
    // get a frameset that loads mailFrame.
    if (!accountOf(request)) {
        return HttpResponse::page(
            200, u"Orbelia"_s,
            u"<h1>Orbelia</h1><p>Bienvenue sur le service Orbelia.</p>"
            u"<form method=\"post\" action=\"/lsu/Bin/Authentication/actionLoginPage.jsp\">"
            u"<p>Pseudo : <input name=\"membername\" size=\"20\"></p>"
            u"<p>Mot de passe : <input type=\"password\" name=\"password\" size=\"20\"></p>"
            u"<p><input type=\"submit\" value=\"Connexion\"></p></form>"_s);
    }
    return HttpResponse::page(200, u"Mail"_s,
                              u"<frameset rows=\"*\"><frame name=\"main\" SRC=\""_s + kMailBase +
                                  u"/Home/mailFrame.jsp\"></frameset>"
                                  u"<noframes><a href=\""_s +
                                  kMailBase + u"/Home/mailHome.jsp\">Boîte mail</a></noframes>"_s);
}

HttpResponse HttpSite::mailFrame(const HttpRequest &request)
{
    const Account *a = accountOf(request);
    if (!a)
        return loginRequired();
    HttpResponse r =
        HttpResponse::page(200, u"Mail"_s,
                           u"<p><a href=\""_s + kMailBase +
                               u"/Home/mailHome.jsp?language=fr\">Accéder à votre boîte mail</a></p>"_s);
    // Sets the same SERVERS cookie as the second login step, host#host.
    const QByteArray host = m_settings.host.toLatin1();
    r.addHeader("Set-Cookie", cookieHeader("SERVERS", host + '#' + host));
    return r;
}

HttpResponse HttpSite::mailHome(const HttpRequest &request)
{
    const Account *a = accountOf(request);
    if (!a)
        return loginRequired();
    const int unread = m_mail->unreadCount(a->pseudo);
    // An empty inbox shows no counter at all.
    const QString counter = m_mail->inbox(a->pseudo).isEmpty() ? u"&nbsp;"_s : QString::number(unread);
    const QString body =
        u"<h1>Mail de "_s + esc(a->pseudo) + u"</h1>"_s + mailMenu() +
        u"<table><tr><td><div class=\"folder\"><a href=\""_s + kMailBase +
        u"/FolderContent/folderContent.jsp?FOLDERID=5\"><b>Bo&icirc;te de r&eacute;ception</b></a>"
        u"</div></td><td class=\"count\"><span class=\"w65RBu\">"_s +
        counter + u"</span></td><td>message(s) non lu(s)</td></tr></table>"_s;
    return HttpResponse::page(200, u"Mail"_s, body);
}

HttpResponse HttpSite::folderContent(const HttpRequest &request)
{
    const Account *a = accountOf(request);
    if (!a)
        return loginRequired();
    QString rows;
    const QList<MailStore::Mail> inbox = m_mail->inbox(a->pseudo);
    // Unread mails get the unread class, which the stylesheet in page makes bold. An empty subject
    // shows as "(sans objet)". Each subject links to read.jsp with the mail id.
    for (const MailStore::Mail &m : inbox) {
        rows += u"<tr"_s + (m.read ? QString() : u" class=\"unread\""_s) + u"><td>"_s + esc(m.from) +
                u"</td><td><a href=\""_s + kMailBase + u"/Read/read.jsp?ID="_s + QString::number(m.id) +
                u"\">"_s + esc(m.subject.isEmpty() ? u"(sans objet)"_s : m.subject) + u"</a></td><td>"_s +
                dateText(m.date) + u"</td></tr>\n"_s;
    }
    // With no mails, the table gets a single row spanning all three columns.
    if (inbox.isEmpty())
        rows = u"<tr><td colspan=\"3\">Aucun message.</td></tr>"_s;
    return HttpResponse::page(200, u"Boîte de réception"_s,
                              u"<h1>Boîte de réception de "_s + esc(a->pseudo) + u"</h1>"_s + mailMenu() +
                                  u"<table><tr><th>De</th><th>Objet</th><th>Date</th></tr>\n"_s + rows +
                                  u"</table>"_s);
}

HttpResponse HttpSite::readMail(const HttpRequest &request)
{
    const Account *a = accountOf(request);
    if (!a)
        return loginRequired();
    // A missing or non-numeric ID converts to 0.
    const int id = FormDecoder::value(FormDecoder::parse(request.query), u"ID"_s).toInt();
    const MailStore::Mail m = m_mail->open(a->pseudo, id);
    // A mail with id 0 counts as not found. Passing m.subject as the title below is fine because
    // page escapes titles.
    if (m.id == 0)
        return HttpResponse::page(404, u"Message"_s, u"<h1>Message introuvable</h1>"_s + mailMenu());
    return HttpResponse::page(200, m.subject,
                              u"<h1>"_s + esc(m.subject) + u"</h1>"_s + mailMenu() + u"<p>De : "_s +
                                  esc(m.from) + u"<br>Date : "_s + dateText(m.date) + u"</p><pre>"_s +
                                  esc(m.body) + u"</pre>"_s);
}

HttpResponse HttpSite::compose(const HttpRequest &request)
{
    const Account *a = accountOf(request);
    if (!a)
        return loginRequired();
    // TO from the query pre-fills the recipient, escaped into the field value. The subject and
    // body start empty.
    const QString to = FormDecoder::value(FormDecoder::parse(request.query), u"TO"_s);
    return HttpResponse::page(200, u"Écrire un message"_s,
                              u"<h1>Écrire un message</h1>"_s + mailMenu() +
                                  u"<form method=\"post\" accept-charset=\"windows-1252\" action=\""_s +
                                  kMailBase +
                                  u"/Compose/send.jsp\"><input type=\"hidden\" name=\"jeton\" value=\""_s +
                                  formToken(request.cookie("IDENTIFIANT")) +
                                  u"\"><p>À : <input name=\"TO\" size=\"40\" value=\""_s + esc(to) +
                                  u"\"></p><p>Objet : <input name=\"SUBJECT\" size=\"40\"></p>"
                                  u"<p><textarea name=\"BODY\" rows=\"10\" cols=\"60\"></textarea></p>"
                                  u"<p><input type=\"submit\" value=\"Envoyer\"></p></form>"_s);
}

HttpResponse HttpSite::sendMail(const HttpRequest &request)
{
    const Account *a = accountOf(request);
    if (!a)
        return loginRequired();
    const auto fields = FormDecoder::parse(request.body);
    // The token is checked before any field is used. A missing or different token gives 403.
    if (FormDecoder::value(fields, u"jeton"_s) != formToken(request.cookie("IDENTIFIANT")))
        return HttpResponse::error(403, u"Formulaire expiré : rechargez la page d'écriture."_s);
    QString to = FormDecoder::value(fields, u"TO"_s).trimmed();
    // Only the part before the first '@' is looked up, so "bob@anything" becomes "bob".
    const qsizetype at = to.indexOf(u'@');
    if (at >= 0)
        to = to.left(at);
    const Account *target = m_accounts->findByNickname(to);
    if (!target)
        return HttpResponse::page(200, u"Message non envoyé"_s,
                                  u"<h1>Message non envoyé</h1><p>Destinataire inconnu : "_s + esc(to) +
                                      u"</p>"_s + mailMenu());
    // The subject is cleaned to 120 characters. The body is cut to 20000 characters, and then
    // every CR is removed, so "a\r\nb" is stored as "a\nb".
    const QString subject = ChatHub::cleanText(FormDecoder::value(fields, u"SUBJECT"_s), 120);
    QString body = FormDecoder::value(fields, u"BODY"_s).left(20000);
    body.remove(u'\r');
    // A failed delivery is reported as the recipient's mailbox being full, with status 200.
    if (!m_mail->deliver(target->pseudo, a->pseudo, subject, body))
        return HttpResponse::page(200, u"Message non envoyé"_s,
                                  u"<h1>Message non envoyé</h1><p>La boîte de "_s + esc(target->pseudo) +
                                      u" est pleine.</p>"_s + mailMenu());
    ServerLog::info(u"http"_s, u"mail from "_s + a->pseudo + u" to "_s + target->pseudo);
    return HttpResponse::page(200, u"Message envoyé"_s,
                              u"<h1>Message envoyé</h1><p>Votre message a été envoyé à "_s +
                                  esc(target->pseudo) + u".</p>"_s + mailMenu());
}

HttpResponse HttpSite::reopen(const HttpRequest &request)
{
    if (!accountOf(request))
        return loginRequired();
    QByteArray raw = request.query;
    // The query must start with "URL=" followed by the inner path and an optional inner query;
    // otherwise the answer is 404.
    if (!raw.startsWith("URL="))
        return HttpResponse::error(404, u"Adresse incomplète."_s);
    raw = raw.mid(4);
    // Trace: "URL=/Local/Bin/Profiles/myProfile.jsp%3FLOGIN=bob" loses its first 4 bytes. With no
    // '?', "%3F" (in any case, since only the copy is uppercased and has the same length) is found
    // and replaced, giving "/Local/Bin/Profiles/myProfile.jsp?LOGIN=bob".
    qsizetype q = raw.indexOf('?');
    if (q < 0) {
        // Some browsers encode the inner question mark.
        q = raw.toUpper().indexOf("%3F");
        if (q >= 0)
            raw = raw.left(q) + '?' + raw.mid(q + 3);
    }
    // Only the path part is percent-decoded. Without a '?', the inner page gets no fields.
    const QByteArray innerPath = QByteArray::fromPercentEncoding(q < 0 ? raw : raw.left(q));
    const auto innerFields = FormDecoder::parse(q < 0 ? QByteArray() : raw.mid(q + 1));
    if (innerPath == "/Local/Bin/Profiles/myProfile.jsp")
        return profilePage(FormDecoder::value(innerFields, u"LOGIN"_s));
    // Through this path, the buddy page is always shown unconfirmed, as its form.
    if (innerPath == "/Local/Bin/Chat/Buddies/addBuddy.jsp")
        return buddyPage(request, FormDecoder::value(innerFields, u"login"_s), false);
    return HttpResponse::error(404, u"Cette page n'existe pas."_s);
}

HttpResponse HttpSite::profilePage(const QString &rawNickname)
{
    // The nickname is cleaned to 32 characters and trimmed before either lookup.
    const QString nickname = ChatHub::cleanText(rawNickname, 32).trimmed();
    QString age, city, status, alias = nickname;
    QChar sex = u'X';
    bool online = false;
    // A chat user connected under this alias comes first, but only when a hub exists; it also
    // supplies the status. Next comes an account with this nickname, which gives an offline
    // profile. Otherwise the answer is 404.
    if (const ChatUser *u = m_hub ? m_hub->userByAlias(nickname) : nullptr) {
        alias = u->alias;
        age = u->age;
        sex = u->sex;
        city = u->city;
        status = u->status;
        online = true;
    } else if (const Account *a = m_accounts->findByNickname(nickname)) {
        alias = nickname;
        age = a->age;
        sex = a->sex;
        city = a->city;
    } else {
        return HttpResponse::page(404, u"Profil"_s,
                                  u"<h1>Profil</h1><p>Aucun membre ne porte le pseudo "_s + esc(nickname) +
                                      u".</p>"_s);
    }
    // An empty age or city shows as "?". The state line shows the user's status, or "connecté(e)"
    // when it is empty, for online users, and "non connecté(e)" otherwise. The add link goes
    // through reopen, with the alias query-encoded.
    const QString body = u"<h1>Profil de "_s + esc(alias) +
                         u"</h1><table>"
                         u"<tr><th>Age</th><td>"_s +
                         esc(age.isEmpty() ? u"?"_s : age) + u"</td></tr><tr><th>Sexe</th><td>"_s +
                         sexWord(sex) + u"</td></tr><tr><th>Ville</th><td>"_s +
                         esc(city.isEmpty() ? u"?"_s : city) + u"</td></tr><tr><th>Etat</th><td>"_s +
                         (online ? esc(status.isEmpty() ? u"connecté(e)"_s : status) : u"non connecté(e)"_s) +
                         u"</td></tr></table>"
                         u"<p><a href=\"/cgi-bin/reopen?URL=/Local/Bin/Chat/Buddies/addBuddy.jsp?login="_s +
                         HtmlText::queryValue(alias) + u"\">Ajouter à mes ami(e)s</a></p>"_s;
    return HttpResponse::page(200, u"Profil de "_s + alias, body);
}

HttpResponse HttpSite::buddyPage(const HttpRequest &request, const QString &rawNickname, bool confirm)
{
    // Checks run in order: login, the buddy exists, the buddy is not the caller, and the buddy is
    // not already listed. Only after those do the confirmation form or the token check apply.
    const Account *a = accountOf(request);
    if (!a)
        return loginRequired();
    const QString nickname = ChatHub::cleanText(rawNickname, 32).trimmed();
    const Account *buddy = m_accounts->findByNickname(nickname);
    if (!buddy)
        return HttpResponse::page(404, u"Ami(e)s"_s,
                                  u"<h1>Ami(e)s</h1><p>Aucun compte ne porte le pseudo "_s + esc(nickname) +
                                      u".</p>"_s);
    // The self check ignores case, so "Bob" cannot add "bob".
    if (buddy->pseudo.compare(a->pseudo, Qt::CaseInsensitive) == 0)
        return HttpResponse::page(200, u"Ami(e)s"_s,
                                  u"<h1>Ami(e)s</h1><p>Vous ne pouvez pas vous ajouter vous-même.</p>"_s);
    if (a->buddies.contains(buddy->pseudo, Qt::CaseInsensitive))
        return HttpResponse::page(200, u"Ami(e)s"_s,
                                  u"<h1>Ami(e)s</h1><p>"_s + esc(buddy->pseudo) +
                                      u" est déjà dans vos ami(e)s.</p>"_s);
    if (!confirm) {
        // Adding changes the account: it takes a form posted from this page, not a bare link.
        return HttpResponse::page(
            200, u"Ami(e)s"_s,
            u"<h1>Ajouter un(e) ami(e)</h1><form method=\"post\" "
            u"action=\"/Local/Bin/Chat/Buddies/addBuddy.jsp\">"
            u"<input type=\"hidden\" name=\"login\" value=\""_s +
                esc(buddy->pseudo) + u"\"><input type=\"hidden\" name=\"jeton\" value=\""_s +
                formToken(request.cookie("IDENTIFIANT")) + u"\"><p>Ajouter <b>"_s + esc(buddy->pseudo) +
                u"</b> à vos ami(e)s ?</p><p><input type=\"submit\" value=\"Ajouter\"></p></form>"_s);
    }
    // The token travels in the posted body, so a confirmation that comes from a GET or through
    // reopen never gets this far.
    if (FormDecoder::value(FormDecoder::parse(request.body), u"jeton"_s) !=
        formToken(request.cookie("IDENTIFIANT")))
        return HttpResponse::error(403, u"Formulaire expiré : rechargez la page."_s);
    const QString account = a->pseudo;
    // After storing, the hub is told about the change if one exists. The callback then runs so the
    // accounts can be kept between runs.
    m_accounts->addBuddy(account, buddy->pseudo);
    ServerLog::info(u"http"_s, account + u" added the buddy "_s + buddy->pseudo);
    if (m_hub)
        m_hub->buddiesChanged(account);
    if (m_accountsChanged)
        m_accountsChanged();
    return HttpResponse::page(200, u"Ami(e)s"_s,
                              u"<h1>Ami(e)s</h1><p>"_s + esc(buddy->pseudo) +
                                  u" a été ajouté(e) à vos ami(e)s.</p>"_s);
}
