/*
 * Builds raw HTTP/1.1 request texts for the login, alias-fetch and unread-mail pages, extracts
 * values from raw answer bytes, and forms the addresses that browser windows open. Every outside
 * value that goes into a header passes through clean, and every value that goes into a query
 * passes through queryValue. wire encodes a request text in Windows-1252 and appends the final
 * CRLF. Answers are scanned through valueAfter and its wrappers, or by aliasesOf and
 * unreadCountText, and decideUnread turns a count into a log line. Every address goes through
 * serviceUrl, which normalises the host, the path and the port.
 */
#include "WebRequests.h"

#include "CodePage.h"
#include "TextUtils.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace WebRequests {

namespace {

const QString kCRLF = u"\r\n"_s;

// No value may end a header line early or start a new one.
QString clean(const QString &value)
{
    // Most values contain no line break and are returned without copying; otherwise every CR and
    // LF is removed, so "a\r\nX: y" becomes "aX: y".
    if (!value.contains(u'\r') && !value.contains(u'\n'))
        return value;
    QString out = value;
    out.remove(u'\r');
    out.remove(u'\n');
    return out;
}

qsizetype byteLength(const QString &text)
{
    // Content-Length must count the bytes that wire will send, which are the code-page bytes
    // rather than the QString's length.
    return CodePage::toWindows1252(text).size();
}

QString loginBody(const QString &pseudo, const QString &pass)
{
    // pseudo and pass only lose their line breaks here; the service is fixed to CHAT and redirect
    // is left empty.
    return u"membername="_s + clean(pseudo) + u"&password="_s + clean(pass) + u"&service=CHAT"_s +
           u"&redirect="_s;
}

// A value inside an address: its bytes in the program's code page, percent-encoded, so that no
// nickname can add a parameter or end the query.
QString queryValue(const QString &value)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    for (const char ch : CodePage::toWindows1252(value)) {
        const auto b = static_cast<unsigned char>(ch);
        // Only unreserved ASCII characters are kept as they are; every other byte becomes "%XY" in
        // upper-case hex, so "a b" gives "a%20b" and "&" gives "%26".
        if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '-' ||
            b == '.' || b == '_' || b == '~') {
            out.append(QLatin1Char(ch));
        } else {
            out.append(u'%');
            out.append(QLatin1Char(hex[b >> 4]));
            out.append(QLatin1Char(hex[b & 0x0F]));
        }
    }
    return out;
}

} // namespace

QString A2()
{
    return u"Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-excel, "
           u"application/vnd.ms-powerpoint, application/msword, application/x-shockwave-flash, */*"_s;
}

QString U2()
{
    return u"User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; FREE; Crazy Browser 1.0.5; "
           u".NET CLR 1.0.3705)"_s;
}

QString CT()
{
    return u"Content-Type: application/x-www-form-urlencoded"_s;
}

// This request line is shared by loginRequest, loginServerRequest, aliasLoginRequest and
// mailLoginRequest.
QString L1()
{
    return u"POST /lsu/Bin/Authentication/actionLoginPage.jsp HTTP/1.1"_s;
}

QByteArray wire(const QString &request)
{
    // GET texts end with their last header's CRLF, so the CRLF added here makes the blank line
    // that ends their headers; for POST texts it follows the body.
    return CodePage::toWindows1252(request) + "\r\n";
}

QString loginRequest(const QString &loginHost, const QString &authHost, const QString &pseudo,
                     const QString &pass)
{
    const QString body = loginBody(pseudo, pass);
    // The Referer is the authentication host and the Host is the login host; two of the headers
    // use a tab after the colon.
    return L1() + kCRLF + A2() + kCRLF + u"Referer:\thttp://"_s + clean(authHost) + u"/"_s + kCRLF +
           u"Accept-Language:\tfr"_s + kCRLF + CT() + kCRLF + u"Accept-Encoding: deflate"_s + kCRLF + U2() +
           kCRLF + u"Host: "_s + clean(loginHost) + kCRLF + u"Content-Length: "_s +
           QString::number(byteLength(body)) + kCRLF + u"Connection: Keep-Alive"_s + kCRLF + kCRLF + body;
}

QString loginServerRequest(const QString &loginHost, const QString &loginServer, const QString &pseudo,
                           const QString &pass)
{
    // The second page uses upper-case field names and no service field. Its Referer is the login
    // host's general.jsp and its Host is the login server named by the first answer.
    const QString body = u"MEMBERNAME="_s + clean(pseudo) + u"&PASSWORD="_s + clean(pass);
    return L1() + kCRLF + A2() + kCRLF + u"Referer:\thttp://"_s + clean(loginHost) + u"/general.jsp"_s +
           kCRLF + CT() + kCRLF + u"Accept-Encoding: deflate"_s + kCRLF + U2() + kCRLF + u"Host: "_s +
           clean(loginServer) + kCRLF + u"Cache-Control: no-cache"_s + kCRLF + u"Content-Length: "_s +
           QString::number(byteLength(body)) + kCRLF + u"Connection: Keep-Alive"_s + kCRLF + kCRLF + body;
}

QString aliasLoginRequest(const QString &loginHost, const QString &authHost, const QString &pseudo,
                          const QString &pass)
{
    const QString body = loginBody(pseudo, pass);
    // This has the same body as loginRequest, plus a second Referer line without the trailing
    // slash and an empty JSESSIONID cookie.
    return L1() + kCRLF + A2() + kCRLF + u"Referer:\thttp://"_s + clean(authHost) + u"/"_s + kCRLF +
           u"Accept-Language:\tfr"_s + kCRLF + CT() + kCRLF + u"Accept-Encoding: deflate"_s + kCRLF + U2() +
           kCRLF + u"Host: "_s + clean(loginHost) + kCRLF + u"Referer: http://"_s + clean(authHost) + kCRLF +
           u"Cookie: JSESSIONID="_s + kCRLF + u"Content-Length: "_s + QString::number(byteLength(body)) +
           kCRLF + u"Connection: Keep-Alive"_s + kCRLF + kCRLF + body;
}

QString aliasChatPageRequest(const QString &loginServer, const QString &webServer, const QString &identifiant)
{
    // A GET with no body: the cookie joins loginServer and webServer with '#' and carries a fixed
    // AAD1=1 and the IDENTIFIANT from the second answer.
    return u"GET /Local/Bin/Chat/chat.jsp HTTP/1.1"_s + kCRLF + A2() + kCRLF + u"Referer: http://"_s +
           clean(webServer) + u"/Local/Bin/Home/home.jsp"_s + kCRLF + u"Cookie: "_s + clean(loginServer) +
           u"#"_s + clean(webServer) + u"; AAD1=1; IDENTIFIANT="_s + clean(identifiant) + kCRLF + CT() +
           kCRLF + U2() + kCRLF + u"Host: "_s + clean(webServer) + kCRLF + u"Cache-Control: no-cache"_s +
           kCRLF + u"Connection: Keep-Alive"_s + kCRLF;
}

QString mailLoginRequest(const QString &loginHost, const QString &authHost, const QString &pseudo,
                         const QString &pass)
{
    const QString body = loginBody(pseudo, pass);
    // Same body as loginRequest, but with no Accept-Language line and with gzip accepted besides
    // deflate.
    return L1() + kCRLF + A2() + kCRLF + u"Referer:\thttp://"_s + clean(authHost) + u"/"_s + kCRLF + CT() +
           kCRLF + u"Accept-Encoding: gzip, deflate"_s + kCRLF + U2() + kCRLF + u"Host: "_s +
           clean(loginHost) + kCRLF + u"Content-Length: "_s + QString::number(byteLength(body)) + kCRLF +
           u"Connection: Keep-Alive"_s + kCRLF + kCRLF + body;
}

QString mailRootRequest(const QString &mailHost, const QString &identifiant, const QString &session)
{
    // The SERVERS cookie is the mail host followed by an empty part after '#'.
    return u"GET / HTTP/1.1"_s + kCRLF + A2() + kCRLF + u"Cookie: SERVERS="_s + clean(mailHost) + u"#"_s +
           u"; AAD1=1; IDENTIFIANT="_s + clean(identifiant) + u"; JSESSIONID="_s + clean(session) + kCRLF +
           u"Accept-Encoding: deflate"_s + kCRLF + U2() + kCRLF + u"Host: "_s + clean(mailHost) + kCRLF +
           u"Cache-Control: no-cache"_s + kCRLF + u"Connection: Keep-Alive"_s + kCRLF;
}

QString mailFrameRequest(const QString &mailHost, const QString &source, const QString &identifiant)
{
    // The frame's address comes from the page: a space would end the request line early.
    QString path = clean(source);
    // A space becomes "%20", so "/a b.jsp" gives "/a%20b.jsp"; other characters of the page's
    // address are kept as they are.
    path.replace(u' ', u"%20"_s);
    return u"GET "_s + path + u" HTTP/1.1"_s + kCRLF + A2() + kCRLF + u"Cookie: SERVERS="_s +
           clean(mailHost) + u"#"_s + u"; AAD1=1; IDENTIFIANT="_s + clean(identifiant) + kCRLF +
           u"Accept-Encoding: gzip, deflate"_s + kCRLF + U2() + kCRLF + u"Host: "_s + clean(mailHost) +
           kCRLF + u"Cache-Control: no-cache"_s + kCRLF + u"Connection: Keep-Alive"_s + kCRLF;
}

QString mailHomeRequest(const QString &mailHost, const QString &servers, const QString &identifiant,
                        const QString &session)
{
    // Unlike the other mail requests, SERVERS here is the caller's full value rather than being
    // built from the host.
    return u"GET /Europe/Bin/Mail/Features/Home/mailHome.jsp?language=fr HTTP/1.1"_s + kCRLF + A2() + kCRLF +
           u"Cookie: SERVERS="_s + clean(servers) + u"; AAD1=1; IDENTIFIANT="_s + clean(identifiant) +
           u"; JSESSIONID="_s + clean(session) + kCRLF + U2() + kCRLF + u"Host: "_s + clean(mailHost) +
           kCRLF + u"Cache-Control: no-cache"_s + kCRLF + u"Connection: Keep-Alive"_s + kCRLF;
}

QString valueAfter(const QByteArray &answer, const QByteArray &marker, char stop, Qt::CaseSensitivity cs)
{
    qsizetype at = -1;
    // For a case-insensitive search both sides are lowered; this keeps offsets because only ASCII
    // letters change and the byte count stays the same.
    if (cs == Qt::CaseSensitive)
        at = answer.indexOf(marker);
    else
        at = answer.toLower().indexOf(marker.toLower()); // ASCII markers: same offsets
    if (at < 0)
        return {};
    const qsizetype start = at + marker.size();
    qsizetype end = start;
    // The stop character is lowered once, so each byte needs only one comparison below.
    const char lowStop = cs == Qt::CaseSensitive ? stop : static_cast<char>(QChar::toLower(stop));
    while (end < answer.size()) {
        const char c = answer[end];
        const char folded = cs == Qt::CaseSensitive ? c : static_cast<char>(QChar::toLower(uchar(c)));
        // The value ends at the stop, at a line break, or at the end of the answer:
        // "IDENTIFIANT=abc; path=/" gives "abc".
        if (folded == lowStop || c == '\r' || c == '\n')
            break;
        ++end;
    }
    return CodePage::fromWindows1252(answer.constData() + start, end - start);
}

QString loginServerOf(const QByteArray &answer)
{
    return valueAfter(answer, "action=\"http://", '/', Qt::CaseInsensitive);
}

QString cookieOf(const QByteArray &answer, const QByteArray &name)
{
    // The first "NAME=" anywhere in the answer is matched, and the search is case-sensitive.
    return valueAfter(answer, name + '=', ';');
}

std::optional<QStringList> aliasesOf(const QByteArray &page)
{
    const QString text = CodePage::fromWindows1252(page);
    const QString startMarker = u"NAME=\"nickname\""_s;
    // The options are searched only after the nickname field; without that field there is nothing
    // to read.
    const qsizetype start = text.indexOf(startMarker);
    if (start < 0)
        return std::nullopt;
    const qsizetype from = start + startMarker.size();
    const qsizetype end = text.indexOf(u"<div class=\"button\">"_s, from);
    // If the button block is missing, the part runs to the end of the page.
    const QStringView part = QStringView(text).mid(from, end < 0 ? -1 : end - from);
    const QString option = u"<option value=\""_s;
    // One pass over the options, in page order, so that a page of a hundred thousand options costs
    // no more than reading it: each value runs to the next quote (the last one, to the end of the
    // list when it has none), and an alias offered twice is listed once.
    QStringList aliases;
    QSet<QString> listed;
    for (qsizetype at = part.indexOf(option); at >= 0;) {
        const qsizetype valueStart = at + option.size();
        const qsizetype quote = part.indexOf(u'"', valueStart);
        const QString alias = part.mid(valueStart, quote < 0 ? -1 : quote - valueStart).toString();
        // Empty values are skipped, and later duplicates are dropped: options a, b, a give [a, b].
        if (!alias.isEmpty() && !listed.contains(alias)) {
            listed.insert(alias);
            aliases.append(alias);
        }
        at = quote < 0 ? -1 : part.indexOf(option, quote + 1);
    }
    // A page whose list has no non-empty value counts as having no aliases.
    if (aliases.isEmpty())
        return std::nullopt;
    return aliases;
}

std::optional<QString> unreadCountText(const QByteArray &page)
{
    const QString text = CodePage::fromWindows1252(page);
    // The counter is looked for only within 255 characters after the inbox label, and its cell
    // within 100 characters after that.
    const qsizetype at = text.indexOf(u"r&eacute;ception</b></a></div>"_s);
    if (at < 0)
        return std::nullopt;
    const QString window = text.mid(at, 255);
    const QString cell = u"\"w65RBu\">"_s;
    const qsizetype c = window.indexOf(cell);
    if (c < 0)
        return std::nullopt;
    const QString after = window.mid(c + cell.size(), 100);
    // An "&nbsp;" in the cell means that it is empty and shows no count.
    if (after.contains(u"bsp;"_s))
        return std::nullopt;
    const qsizetype lt = after.indexOf(u'<');
    // The count runs up to the next tag, or to the end of the window.
    const QString count = lt < 0 ? after : after.left(lt);
    // One or more digits and nothing else; a long run could not be a count.
    if (count.isEmpty() || count.size() > 9 ||
        !TextUtils::WildMatchSets(count, u"["_s + QString::number(count.size()) + u":0..9]"_s))
        return std::nullopt;
    return count;
}

UnreadDecision decideUnread(const QString &countText, qint32 lastCount, const QString &time)
{
    bool ok = false;
    // With "3" and a last count of 3, the line is empty and 3 is kept; with "5" and 3 at time
    // "12:00", the line is "[12:00] Vous avez 5 mail(s) non lu(s)." and 5 is kept. Unparsable text
    // also keeps the last count.
    const qint32 count = countText.toInt(&ok);
    if (!ok || count == lastCount)
        return {QString(), lastCount};
    return {u"["_s + time + u"] Vous avez "_s + countText + u" mail(s) non lu(s)."_s, count};
}

QUrl serviceUrl(const QString &host, int port, const QString &path)
{
    QString h = clean(host).trimmed();
    if (h.startsWith(u"http://"_s, Qt::CaseInsensitive))
        h = h.mid(7);
    while (h.endsWith(u'/'))
        h.chop(1);
    QUrl url(u"http://"_s + h + (path.startsWith(u'/') ? path : u'/' + path));
    if (url.port() < 0 && port > 0 && port != 80)
        url.setPort(port);
    return url;
}

QUrl mailUrl(const QString &mailBase, int port, const QString &path)
{
    // The chat login gives a bare host, the web login "http://" + host + "/": one slash joins either.
    return serviceUrl(mailBase, port, path);
}

QUrl mailboxUrl(const QString &mailBase, int port)
{
    return mailUrl(mailBase, port, u"/Europe/Bin/Mail/Features/FolderContent/folderContent.jsp?FOLDERID=5"_s);
}

QUrl mailComposeUrl(const QString &mailBase, int port, const QString &nickname, const QString &mailDomain)
{
    // The nickname and the domain are encoded separately and joined by "%40", the encoded "@".
    return mailUrl(mailBase, port,
                   u"/Europe/Bin/Mail/Features/Compose/compose.jsp?TO="_s + queryValue(nickname) + u"%40"_s +
                       queryValue(mailDomain));
}

QUrl buddyUrl(const QString &servicesHost, int port, const QString &nickname)
{
    // The nickname is encoded, so a '&' in it becomes "%26" and cannot add a parameter to the
    // outer query.
    return serviceUrl(servicesHost, port,
                      u"/cgi-bin/reopen?URL=/Local/Bin/Chat/Buddies/addBuddy.jsp?login="_s +
                          queryValue(nickname));
}

QUrl profileUrl(const QString &servicesHost, int port, const QString &nickname)
{
    return serviceUrl(servicesHost, port,
                      u"/cgi-bin/reopen?URL=/Local/Bin/Profiles/myProfile.jsp?LOGIN="_s +
                          queryValue(nickname));
}

QUrl newsUrl(const QString &makerHost, int makerPort, const QString &pseudo, const QString &alias)
{
    // The pseudo and the alias are sent as the values of action and action1, each encoded.
    return serviceUrl(makerHost, makerPort,
                      u"/newsorbe.php?action="_s + queryValue(pseudo) + u"&action1="_s + queryValue(alias));
}

QUrl forumUrl(const QString &makerHost, int makerPort)
{
    return serviceUrl(makerHost, makerPort, u"/forum/"_s);
}

bool blocksNewWindows(const QUrl &address)
{
    // The search is a case-sensitive substring test on the whole address, so "Popup" passes while
    // "pub" also matches inside longer words.
    const QString text = address.toString();
    for (const QString &word :
         {u"ads"_s, u"popup"_s, u"pub"_s, u"FlightID"_s, u"bannier"_s, u"doubleclick"_s, u"spray"_s}) {
        if (text.contains(word, Qt::CaseSensitive))
            return true;
    }
    return false;
}

int gaugePosition(qint64 progress, qint64 maximum)
{
    // Progress of 50 out of 200 gives 25; zero, negative or overflowing progress and a
    // non-positive maximum all give 1.
    if (progress <= 0 || progress > maximum || maximum <= 0)
        return 1;
    return static_cast<int>(progress * 100 / maximum);
}

QString failedPageHtml()
{
    return u"<html><body><div align=\"center\"><strong>La navigation a echouée.</strong></div></body></html>"_s;
}

} // namespace WebRequests
