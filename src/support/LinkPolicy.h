#pragma once

#include <QString>
#include <QUrl>

// Which links of a conversation may be handed to the desktop. Links come from strangers: only web,
// ftp, mail and news addresses are opened ("http", "https", "ftp", "mailto", "news", and the
// "www." and "ftp." forms opened as http and ftp, and a bare mail address as mailto); web and ftp
// addresses must name a host. "file:", "telnet:", "javascript:" and every other scheme are shown but
// never executed.
class LinkPolicy
{
public:
    // The address to open for a link's text or target; an empty (invalid) QUrl when it is refused.
    static QUrl target(const QString &link);
    static bool canOpen(const QString &link) { return target(link).isValid(); }
    // The message shown instead of opening a refused link.
    static QString refusalText();
};
