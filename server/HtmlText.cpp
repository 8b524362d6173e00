/*
 * Makes texts fit for pages: escape swaps the five markup characters for entities and drops
 * control characters, and queryValue percent-encodes the Windows-1252 bytes of a text for use in a
 * link.
 */
#include "HtmlText.h"

#include "CodePage.h"

QString HtmlText::escape(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        case '\'':
            out += QStringLiteral("&#39;");
            break;
        default:
            // Tabs, carriage returns and the other characters below 0x20 are dropped; only the
            // line feed stays.
            if (ch.unicode() >= 0x20 || ch == u'\n')
                out += ch;
        }
    }
    return out;
}

QString HtmlText::queryValue(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    for (const char c : CodePage::toWindows1252(text)) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
            out += QLatin1Char(char(b));
        } else {
            out += QChar(u'%');
            // Example: a space, byte 0x20, becomes "%20", since 0x20 >> 4 is 2 and 0x20 & 15 is 0.
            out += QLatin1Char(hex[b >> 4]);
            out += QLatin1Char(hex[b & 15]);
        }
    }
    return out;
}
