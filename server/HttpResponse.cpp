/*
 * Builds HttpResponse values and turns them into bytes. The factory methods page, plain and error
 * set the status, headers and body. toBytes then writes everything as one byte array: the status
 * line, the headers, a computed Content-Length, Connection: close and the body, ready to go out in
 * a single write.
 */
#include "HttpResponse.h"

#include "CodePage.h"
#include "HtmlText.h"

using namespace Qt::StringLiterals;

// Any status not listed gets the generic phrase, so 201 produces the line "HTTP/1.1 201 Status".
QByteArray HttpResponse::reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Content Too Large";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

QByteArray HttpResponse::toBytes() const
{
    // Every line ends in CRLF. The Server header comes first, then the caller's headers in the
    // order they were added.
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
    out += "Server: orbelia-server\r\n";
    for (const auto &h : headers)
        out += h.first + ": " + h.second + "\r\n";
    // Content-Length always comes from the actual body, so a 5-byte body gives "Content-Length:
    // 5". It follows whatever headers the caller added.
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    // The blank line after this header ends the head, and the body follows directly.
    out += "Connection: close\r\n\r\n";
    out += body;
    return out;
}

HttpResponse HttpResponse::page(int status, const QString &title, const QString &bodyHtml)
{
    HttpResponse r;
    r.status = status;
    r.addHeader("Content-Type", "text/html; charset=windows-1252");
    r.addHeader("Cache-Control", "no-cache");
    // The title is escaped here, but bodyHtml goes in unchanged, so callers must pass HTML that is
    // already escaped.
    const QString html = u"<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"windows-1252\">"
                         u"<title>"_s +
                         HtmlText::escape(title) +
                         u"</title>"
                         u"<style>body{font-family:Tahoma,Arial,sans-serif;font-size:10pt;margin:16px}"
                         u"h1{font-size:14pt;color:#1a1a8c}table{border-collapse:collapse}"
                         u"td,th{border:1px solid #ccd;padding:3px 8px}.unread{font-weight:bold}</style>"
                         u"</head>\n<body>\n"_s +
                         bodyHtml + u"\n</body></html>\n"_s;
    // The page is built as QString and encoded only at the end, so the bytes match the
    // windows-1252 charset declared in both the header and the meta tag.
    r.body = CodePage::toWindows1252(html);
    return r;
}

HttpResponse HttpResponse::plain(int status, const QByteArray &contentType, const QByteArray &body)
{
    HttpResponse r;
    r.status = status;
    r.addHeader("Content-Type", contentType);
    r.body = body;
    return r;
}

HttpResponse HttpResponse::error(int status, const QString &text)
{
    // The title and the heading both read like "404 Not Found". Only the caller's text is escaped.
    return page(status, QString::number(status) + u' ' + QString::fromLatin1(reason(status)),
                u"<h1>"_s + QString::number(status) + u' ' + QString::fromLatin1(reason(status)) +
                    u"</h1><p>"_s + HtmlText::escape(text) + u"</p>"_s);
}
