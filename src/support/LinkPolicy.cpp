#include "LinkPolicy.h"

using namespace Qt::StringLiterals;

namespace {

bool startsWithCi(const QString &text, QStringView prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

bool hasControl(const QString &text)
{
    // Tabs and line feeds count as control characters; trimmed() only removes those at the ends.
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

QUrl checked(const QString &text, QStringView scheme, bool hierarchical)
{
    // The parsed scheme is compared again, in case tolerant parsing read the text differently from
    // the prefix test.
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().compare(scheme, Qt::CaseInsensitive) != 0)
        return {};
    // A web or ftp address without a host ("http:///etc/passwd") names no server: what a browser
    // would make of it is anybody's guess.
    if (hierarchical && url.host().isEmpty())
        return {};
    return url;
}

} // namespace

QUrl LinkPolicy::target(const QString &link)
{
    const QString text = link.trimmed();
    if (text.isEmpty() || hasControl(text))
        return {};
    static constexpr QStringView schemes[] = {u"http", u"https", u"ftp", u"mailto", u"news"};
    for (QStringView scheme : schemes) {
        const bool hierarchical = scheme != u"mailto" && scheme != u"news";
        const QString prefix = scheme.toString() + (hierarchical ? u"://"_s : u":"_s);
        if (startsWithCi(text, prefix))
            return text.size() > prefix.size() ? checked(text, scheme, hierarchical) : QUrl();
    }
    // Any other "scheme:" is refused, whatever follows it.
    const qsizetype colon = text.indexOf(u':');
    const qsizetype slash = text.indexOf(u'/');
    // A colon counts as a scheme separator only before any slash, so "page/a:b" is not treated as
    // having a scheme.
    if (colon > 0 && (slash < 0 || colon < slash)) {
        // Text is scheme-like when it starts with a letter followed by letters, digits, '+', '-'
        // or '.': "telnet:host" is refused, but "12:30" is not scheme-like and goes on.
        bool schemeLike = text.at(0).isLetter();
        for (qsizetype i = 1; i < colon && schemeLike; ++i) {
            const QChar c = text.at(i);
            schemeLike = c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.';
        }
        // "www.exemple.fr:8080/page" is an address with a port, not a scheme.
        if (schemeLike && !startsWithCi(text, u"www.") && !startsWithCi(text, u"ftp."))
            return {};
    }
    if (startsWithCi(text, u"www.") && text.size() > 4)
        return checked(u"http://"_s + text, u"http", true);
    if (startsWithCi(text, u"ftp.") && text.size() > 4)
        return checked(u"ftp://"_s + text, u"ftp", true);
    const qsizetype at = text.indexOf(u'@');
    // The '@' must be neither first nor last, with no slash or space: "a@b" becomes "mailto:a@b",
    // while "@b" and "a@" are refused.
    if (at > 0 && at < text.size() - 1 && !text.contains(u'/') && !text.contains(u' '))
        return checked(u"mailto:"_s + text, u"mailto", false);
    return {};
}

QString LinkPolicy::refusalText()
{
    // The message shown to the user when a link is refused.
    return u"Ce lien n'a pas été ouvert : seules les adresses web (http, https, www.), ftp, mail et "
           u"news sont ouvertes par Orbelia. Les autres liens (file:, telnet: ...) pourraient lancer "
           u"un programme ou ouvrir un fichier de votre ordinateur."_s;
}
