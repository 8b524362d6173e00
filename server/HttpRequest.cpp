/*
 * Looks up headers and cookies of a parsed request: the first match wins and an absent one gives
 * empty bytes, so hasHeader is what tells absent from empty.
 */
#include "HttpRequest.h"

QByteArray HttpRequest::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

bool HttpRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray HttpRequest::cookie(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare("Cookie", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray &item : h.second.split(';')) {
            const QByteArray trimmed = item.trimmed();
            const qsizetype eq = trimmed.indexOf('=');
            // An item without '=' or with nothing before it is skipped; cookie names match
            // case-sensitively, unlike header names.
            if (eq <= 0)
                continue;
            if (trimmed.left(eq).trimmed() == name)
                return trimmed.mid(eq + 1).trimmed();
        }
    }
    return {};
}
