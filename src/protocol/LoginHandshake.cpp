/*
 * Builds the HTTP request of each login step and reads the server's answers to them. request turns
 * a state and the request context into one request text: header lines are joined with CRLF,
 * context values pass through clean and form values through formEncode. examine sends an answer to
 * its step's examiner, which looks for markers and cuts values out with valueAfter. A step is
 * Complete only when each value it needs has ended inside the answer, or the answer is finished;
 * until then the result stays incomplete. checkIdentity normalises the identity's texts in place
 * and checks them.
 */
#include "LoginHandshake.h"

#include "CodePage.h"

#include <QByteArrayView>

using namespace Qt::StringLiterals;

namespace LoginHandshake {

namespace {

// Fixed header lines: kA1 with kU1 serve every request but the temporary-identifier one, which
// uses kA2 with kU2.
const QString kA1 = u"Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
                    u"application/x-shockwave-flash, */*"_s;
const QString kA2 =
    u"Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-excel, "
    u"application/vnd.ms-powerpoint, application/msword, application/x-shockwave-flash, */*"_s;
const QString kU1 =
    u"User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; FREE; MyIE2; .NET CLR 1.1.4322)"_s;
const QString kU2 =
    u"User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; FREE; Crazy Browser 1.0.5; "
    u".NET CLR 1.0.3705)"_s;
const QString kCT = u"Content-Type: application/x-www-form-urlencoded"_s;
// Scheme put before the host in Referer lines.
const QString kW = u"http://"_s;
const QString kCRLF = u"\r\n"_s;

// No value may end a header line early or start a new one.
QString clean(const QString &value)
{
    // Most values hold no line break and are returned unchanged; otherwise every CR and LF is
    // removed, e.g. "ab\r\ncd" gives "abcd".
    if (!value.contains(u'\r') && !value.contains(u'\n'))
        return value;
    QString out = value;
    out.remove(u'\r');
    out.remove(u'\n');
    return out;
}

QString cookieHeader(const TRequestContext &c, bool withSession)
{
    // The first cookie is named by the login server followed by '#', the same marker
    // examineLoginPage reads webHost after. withSession adds JSESSIONID: the chat page request
    // goes without it, validation and the temporary identifier with it.
    QString line = u"Cookie: "_s + clean(c.loginServer) + u'#' + clean(c.idAddress) +
                   u"; AAD1=1; IDENTIFIANT="_s + clean(c.identifiant);
    if (withSession)
        line += u"; JSESSIONID="_s + clean(c.jsessionId);
    return line;
}

inline char lowerAscii(char c)
{
    // Only A to Z are folded; bytes above 0x7F stay as they are, so accented letters match only in
    // the same case.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// First occurrence of `needle` from `from`, ASCII letters compared without regard to case.
qsizetype indexOfNoCase(const QByteArray &hay, QByteArrayView needle, qsizetype from = 0)
{
    const qsizetype n = needle.size();
    // An empty needle matches at `from` itself while that lies within the text, its very end
    // included.
    if (n == 0)
        return from <= hay.size() ? from : -1;
    const char first = lowerAscii(needle[0]);
    const char *h = hay.constData();
    // i + n <= size keeps every compared byte inside hay: a 10-byte hay and a 3-byte needle try i
    // from `from` up to 7.
    for (qsizetype i = from; i + n <= hay.size(); ++i) {
        if (lowerAscii(h[i]) != first)
            continue;
        qsizetype k = 1;
        while (k < n && lowerAscii(h[i + k]) == lowerAscii(needle[k]))
            ++k;
        if (k == n)
            return i;
    }
    return -1;
}

bool containsNoCase(const QByteArray &hay, QByteArrayView needle)
{
    return indexOfNoCase(hay, needle) >= 0;
}

// The text after the first occurrence of `marker` up to the first `stop` (both without regard to
// case). The value also ends at a line break. `complete` is false when the end has not arrived yet
// and more may come; when nothing more comes, the value runs to the end of the answer.
QString valueAfter(const QByteArray &answer, QByteArrayView marker, char stop, bool finished, bool &complete)
{
    complete = true;
    const qsizetype at = indexOfNoCase(answer, marker);
    if (at < 0)
        return {};
    const qsizetype start = at + marker.size();
    qsizetype end = start;
    const char lowStop = lowerAscii(stop);
    // The value stops at the first stop character or line break, so a cookie value ends at ';' or
    // at the end of its header line.
    while (end < answer.size()) {
        const char c = answer[end];
        if (lowerAscii(c) == lowStop || c == '\r' || c == '\n')
            break;
        ++end;
    }
    // Running out of bytes is final only when the answer is finished: "JSESSIONID=AB" with more to
    // come may still turn out to be "ABCD;".
    if (end == answer.size() && !finished)
        complete = false;
    return CodePage::fromWindows1252(answer.constData() + start, end - start);
}

// A default-constructed result, which every examiner gives while its step cannot be decided yet.
TStepResult incomplete()
{
    return {};
}

TStepResult failed(TQelError error)
{
    TStepResult r;
    r.outcome = StepOutcome::Error;
    r.error = error;
    return r;
}

TStepResult examineLogin(const QByteArray &answer, bool finished)
{
    // Error pages are looked for first, with case ignored, so they win over a form in the same
    // answer.
    if (containsNoCase(answer, "Mauvais login ou mot de passe"))
        return failed(QelEBadPass);
    if (containsNoCase(answer, "Un probl&eacute;me -3 est survenu"))
        return failed(QelE3);
    if (containsNoCase(answer, "Un probl&eacute;me -4 est survenu"))
        return failed(QelE4);
    TStepResult r;
    // Compared with its case. A refused identification is reported through its flag, with the
    // outcome left at its default.
    if (answer.contains("msg=4")) {
        r.identificationRefused = true;
        return r;
    }
    static const QByteArray marker = "action=\"http://";
    // Without the form action yet, the result stays default and the step waits.
    if (!answer.contains(marker))
        return r;
    bool complete = false;
    r.loginServer = valueAfter(answer, marker, '/', finished, complete);
    if (complete)
        r.outcome = StepOutcome::Complete;
    return r;
}

TStepResult examineLoginPage(const QByteArray &answer, const QString &loginServer, bool finished)
{
    // The login server turned back to bytes, with '#' after it, as it appears in the cookie name.
    // All three markers must be there before any value is read.
    const QByteArray serverMarker = CodePage::toWindows1252(loginServer) + '#';
    if (!answer.contains("IDENTIFIANT=") || !answer.contains("JSESSIONID=") || !answer.contains(serverMarker))
        return incomplete();
    TStepResult r;
    bool c1 = false, c2 = false, c3 = false, c4 = false;
    r.identifiant = valueAfter(answer, "IDENTIFIANT=", ';', finished, c1);
    r.jsessionId = valueAfter(answer, "JSESSIONID=", ';', finished, c2);
    r.webHost = valueAfter(answer, serverMarker, ';', finished, c3);
    r.serversCookie = valueAfter(answer, "SERVERS=", ';', finished, c4);
    // SERVERS= is not among the required markers: when it is absent, valueAfter reports it
    // complete with an empty value, so it never holds the step back.
    if (c1 && c2 && c3 && c4)
        r.outcome = StepOutcome::Complete;
    return r;
}

TStepResult examineChatPage(const QByteArray &answer, bool finished)
{
    if (!answer.contains("JSESSIONID="))
        return incomplete();
    TStepResult r;
    bool complete = false;
    // Only the session cookie is taken from the chat page.
    r.jsessionId = valueAfter(answer, "JSESSIONID=", ';', finished, complete);
    if (complete)
        r.outcome = StepOutcome::Complete;
    return r;
}

TStepResult examineValidation(const QByteArray &answer)
{
    TStepResult r;
    // There is no value to wait for: any non-empty answer decides the step, and it is ServiceDown
    // only when both words appear, with their case.
    r.outcome = (answer.contains("error") && answer.contains("down")) ? StepOutcome::ServiceDown
                                                                      : StepOutcome::Complete;
    return r;
}

TStepResult examineTempId(const QByteArray &answer, bool finished)
{
    // This refusal page is recognised before the markers are required, so even a partial answer
    // ends the attempt with its error.
    if (containsNoCase(answer, "Unfortunately, Microsoft has added"))
        return failed(QelEMS);
    static const QByteArray tempMarker = "tempid value=";
    static const QByteArray portMarker = "\"port\" value=\"";
    static const QByteArray codeMarker = "codebase=\"http://";
    if (!answer.contains(tempMarker) || !answer.contains(portMarker) || !answer.contains(codeMarker))
        return incomplete();
    TStepResult r;
    bool c1 = false, c2 = false, c3 = false;
    // tempid has no quote, so its value runs to '>'; the port and the address are quoted and end
    // at '"'.
    r.tempId = valueAfter(answer, tempMarker, '>', finished, c1);
    const QString port = valueAfter(answer, portMarker, '"', finished, c2);
    r.chatAddress = valueAfter(answer, codeMarker, '"', finished, c3);
    bool number = false;
    // A port still arriving, e.g. "80" of "8080", parses and passes the range check; only c2 keeps
    // the step from completing on it.
    const int value = port.toInt(&number);
    // A port that is not a number never completes the step: the watchdog ends the attempt.
    if (!number || value <= 0 || value > 65535)
        return incomplete();
    r.chatPort = value;
    if (c1 && c2 && c3)
        r.outcome = StepOutcome::Complete;
    return r;
}

} // namespace

QString formEncode(const QString &text)
{
    // Works on the text's Windows-1252 bytes. Letters and digits stay, a space becomes '+', every
    // other byte becomes %XY in upper-case hex: "a b-1" gives "a+b%2D1".
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = CodePage::toWindows1252(text);
    QString out;
    // Room for the worst case, each byte written as three characters.
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
            out.append(QLatin1Char(ch));
        } else if (b == ' ') {
            out.append(u'+');
        } else if (b == 0xE9 || b == 0xE8 || b == 0xE7 || b == 0xE0 || b == 0xF9) {
            out.append(CodePage::fromByte(b));
        } else {
            out.append(u'%');
            out.append(QLatin1Char(hex[b >> 4]));
            out.append(QLatin1Char(hex[b & 0x0F]));
        }
    }
    return out;
}

QString request(TQelState state, const TRequestContext &c)
{
    const TChatIdentity &id = c.identity;
    // POST requests end their headers with an empty line and then the body, whose character count
    // is the Content-Length. QelSNil and QelSChat have no request and give an empty string.
    switch (state) {
    case QelJsessionID: {
        // Pseudo and password go in cleaned but not form-encoded, while the validation body
        // encodes its free texts with formEncode.
        const QString body = u"membername="_s + clean(id.Pseudo()) + u"&password="_s + clean(id.Pass()) +
                             u"&service=CHAT"_s + u"&redirect="_s;
        return u"POST /lsu/Bin/Authentication/actionLoginPage.jsp HTTP/1.1"_s + kCRLF + kA1 + kCRLF +
               u"Accept-Language:\tfr"_s + kCRLF + u"Accept-Encoding: deflate"_s + kCRLF + u"Referer:\t"_s +
               kW + clean(c.authHost) + u'/' + kCRLF + kCT + kCRLF + kU1 + kCRLF + u"Host: "_s +
               clean(c.idAddress) + kCRLF + u"Content-Length: "_s + QString::number(body.size()) + kCRLF +
               u"Cache-Control: no-cache"_s + kCRLF + u"Connection: Keep-Alive"_s + kCRLF + kCRLF + body;
    }
    case QelLoginPage: {
        // The same login form as the first step, with upper-case field names, sent with Host set
        // to the login server.
        const QString body = u"MEMBERNAME="_s + clean(id.Pseudo()) + u"&PASSWORD="_s + clean(id.Pass());
        return u"POST /lsu/Bin/Authentication/actionLoginPage.jsp HTTP/1.1"_s + kCRLF + kA1 + kCRLF +
               u"Accept-Language:\tfr"_s + kCRLF + u"Accept-Encoding: deflate"_s + kCRLF + u"Referer:\t"_s +
               kW + clean(c.loginHost) + u"/general.jsp"_s + kCRLF + kCT + kCRLF + kU1 + kCRLF + u"Host: "_s +
               clean(c.loginServer) + kCRLF + u"Cache-Control: no-cache"_s + kCRLF + u"Content-Length: "_s +
               QString::number(body.size()) + kCRLF + u"Connection: Keep-Alive"_s + kCRLF + kCRLF + body;
    }
    case QelSPageChat:
        return u"GET /Local/Bin/Chat/chat.jsp HTTP/1.1"_s + kCRLF + kA1 + kCRLF + u"Referer: "_s + kW +
               clean(c.idAddress) + u"/Local/Bin/Home/home.jsp"_s + kCRLF + u"Accept-Language:\tfr"_s +
               kCRLF + u"Accept-Encoding: deflate"_s + kCRLF + kU1 + kCRLF + u"Host: "_s +
               clean(c.idAddress) + kCRLF + u"Connection: Keep-Alive"_s + kCRLF + cookieHeader(c, false) +
               kCRLF;
    case QelSValidChat: {
        // The sex letter and the invisible code go in as they are; the room is sent twice, as r2
        // and as room0.
        const QString body = u"nickname="_s + clean(id.Alias()) + u"&g="_s + id.sexLetter() + u"&a="_s +
                             formEncode(id.Age()) + u"&c="_s + formEncode(id.Ville()) +
                             u"&age=&country=&topic="_s + u"&r2="_s + formEncode(id.Salon()) +
                             u"&invisible="_s + id.invisibleCode() + u"&status="_s + formEncode(id.Status()) +
                             u"&pager=0"_s + u"&res=800"_s + u"&room0="_s + formEncode(id.Salon()) +
                             u"&jvmcheck="_s;
        return u"POST /Local/Bin/Chat/validate.jsp HTTP/1.1"_s + kCRLF + kA1 + kCRLF + u"Referer:\t"_s + kW +
               clean(c.idAddress) + u"/Local/Bin/Chat/chat.jsp"_s + kCRLF + u"Accept-Language:\tfr"_s +
               kCRLF + kCT + kCRLF + u"Accept-Encoding: deflate"_s + kCRLF + kU1 + kCRLF + u"Host: "_s +
               clean(c.idAddress) + kCRLF + u"Content-Length: "_s + QString::number(body.size()) + kCRLF +
               u"Connection: Keep-Alive"_s + kCRLF + u"Cache-Control: no-cache"_s + kCRLF +
               cookieHeader(c, true) + kCRLF + kCRLF + body;
    }
    case QelSTempID:
        // The room is the only variable part of the query string.
        return u"GET /Local/Bin/Chat/interface_next.jsp?m=0&r=800&r0="_s + formEncode(id.Salon()) +
               u"&p=8617984%2cHelvetica%2c192%2c192%2c192&l=1 HTTP/1.1"_s + kCRLF + kA2 + kCRLF +
               u"Accept-Language: fr"_s + kCRLF + kCT + kCRLF + kU2 + kCRLF + u"Host: "_s +
               clean(c.idAddress) + kCRLF + u"Connection: Keep-Alive"_s + kCRLF + cookieHeader(c, true) +
               kCRLF;
    case QelSNil:
    case QelSChat:
        break;
    }
    return {};
}

TStepResult examine(TQelState state, const QByteArray &answer, const QString &loginServer, bool finished)
{
    // An empty answer is never examined: every step waits for its first bytes.
    if (answer.isEmpty())
        return incomplete();
    switch (state) {
    case QelJsessionID:
        return examineLogin(answer, finished);
    case QelLoginPage:
        return examineLoginPage(answer, loginServer, finished);
    case QelSPageChat:
        return examineChatPage(answer, finished);
    case QelSValidChat:
        return examineValidation(answer);
    case QelSTempID:
        return examineTempId(answer, finished);
    // These states have no answer to read and stay incomplete.
    case QelSNil:
    case QelSChat:
        break;
    }
    return incomplete();
}

TIdentityCheck checkIdentity(TChatIdentity &identity)
{
    // The texts are written back into the identity before any check, so the caller keeps the
    // trimmed, lower-cased values even when the check fails.
    identity.setPseudo(identity.Pseudo().trimmed().toLower());
    identity.setAlias(identity.Alias().trimmed().toLower());
    identity.setPass(identity.Pass().trimmed());
    TIdentityCheck check;
    if (identity.Pseudo().isEmpty()) {
        check.error = QelEBadTextPseudo;
        return check;
    }
    // An empty alias takes the pseudo, and the check ends there: ok, with aliasReplaced set.
    if (identity.Alias().isEmpty()) {
        identity.setAlias(identity.Pseudo());
        check.aliasReplaced = true;
        check.ok = true;
        return check;
    }
    // Reached only with a pseudo and an alias, both non-empty.
    if (identity.Pass().isEmpty()) {
        check.error = QelEBadTextPass;
        return check;
    }
    check.ok = true;
    return check;
}

} // namespace LoginHandshake
