#pragma once

#include <QString>

// Remote texts put into pages are escaped, never taken as markup.
class HtmlText
{
public:
    static QString escape(const QString &text);
    // For a query value inside a link: every byte but letters and digits as %XX (Windows-1252).
    static QString queryValue(const QString &text);
};
