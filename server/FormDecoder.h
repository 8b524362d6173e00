#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Decodes form bodies and query strings as the client writes them: '+' is a space, %XX one byte,
// and any other byte stands for itself (the client sends é è ç à ù as single Windows-1252 bytes).
// The bytes are Windows-1252; the results are program texts.
class FormDecoder
{
public:
    static QString decodeComponent(const QByteArray &raw);
    // Splits at '&' and at the first '=' of each item; an item without '=' has an empty value.
    static QList<QPair<QString, QString>> parse(const QByteArray &raw);
    // The first value of a field, or the empty text.
    static QString value(const QList<QPair<QString, QString>> &fields, const QString &name);
    static bool has(const QList<QPair<QString, QString>> &fields, const QString &name);
};
