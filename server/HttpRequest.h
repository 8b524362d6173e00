#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// One parsed HTTP request. Names and values are the raw bytes of the request.
struct HttpRequest {
    QByteArray method;
    QByteArray target; // path and query as sent
    QByteArray path;   // before '?', percent-decoded
    QByteArray query;  // after '?', raw
    QByteArray version;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // First header of that name (case-insensitive), trimmed; empty when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    // The value of one cookie of the Cookie headers; items without '=' are skipped.
    QByteArray cookie(const QByteArray &name) const;
};
