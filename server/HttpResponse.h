#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// One HTTP answer, written in one piece (hand-made clients examine each received chunk alone, so
// the whole answer goes out in a single write) and followed by the end of the connection.
struct HttpResponse {
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    void addHeader(const QByteArray &name, const QByteArray &value) { headers.append({name, value}); }
    QByteArray toBytes() const;
    static QByteArray reason(int status);

    // An HTML page in Windows-1252 with the given title and inner body (already escaped HTML).
    static HttpResponse page(int status, const QString &title, const QString &bodyHtml);
    static HttpResponse plain(int status, const QByteArray &contentType, const QByteArray &body);
    static HttpResponse error(int status, const QString &text);
};
