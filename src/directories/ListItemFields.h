#pragma once

#include <QString>
#include <QStringList>

// The directory lists keep each item as fields separated by line feeds (key, hint colour, hint
// text...). Fields come from the network: a line break inside one would shift every later field.
class ListItemFields
{
public:
    // The field at i, empty past the end.
    static QString at(const QStringList &fields, qsizetype i)
    {
        return i >= 0 && i < fields.size() ? fields.at(i) : QString();
    }

    // A field with its line breaks written as blanks.
    static QString oneLine(const QString &text)
    {
        QString out = text;
        out.replace(u'\n', u' ');
        out.replace(u'\r', u' ');
        return out;
    }

    // The item text: every field on one line, each followed by a line feed.
    static QString join(const QStringList &fields)
    {
        QString out;
        for (const QString &f : fields)
            out += oneLine(f) + u'\n';
        return out;
    }
};
