#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The account pages the program reads itself, outside the embedded browser: the texts of the
// requests written by hand (without the line end the line writer appends), what is taken from
// their answers, and the addresses the browser windows open. Pure functions, no socket.
namespace WebRequests {

// Fixed lines of the service's pages.
QString A2();
QString U2();
QString CT();
QString L1();

// The bytes sent for a request text: the program's code page and the line end of the line writer.
QByteArray wire(const QString &request);

// --- Web login (and the first two requests of the alias fetch and the unread-mail check) --------
// First page, on the login host: names the login server.
QString loginRequest(const QString &loginHost, const QString &authHost, const QString &pseudo,
                     const QString &pass);
// Second page, on the login server: sets the session cookies.
QString loginServerRequest(const QString &loginHost, const QString &loginServer, const QString &pseudo,
                           const QString &pass);
// The alias fetch's first page (with an empty session cookie).
QString aliasLoginRequest(const QString &loginHost, const QString &authHost, const QString &pseudo,
                          const QString &pass);
// The chat configuration page that lists the account's aliases.
QString aliasChatPageRequest(const QString &loginServer, const QString &webServer,
                             const QString &identifiant);
// The unread-mail check's four pages.
QString mailLoginRequest(const QString &loginHost, const QString &authHost, const QString &pseudo,
                         const QString &pass);
QString mailRootRequest(const QString &mailHost, const QString &identifiant, const QString &session);
QString mailFrameRequest(const QString &mailHost, const QString &source, const QString &identifiant);
QString mailHomeRequest(const QString &mailHost, const QString &servers, const QString &identifiant,
                        const QString &session);

// --- Answers ------------------------------------------------------------------------------------
// The text after the first `marker` up to the first `stop` (or to the end of the answer); empty
// when the marker is missing. Line breaks never belong to a value.
QString valueAfter(const QByteArray &answer, const QByteArray &marker, char stop,
                   Qt::CaseSensitivity cs = Qt::CaseSensitive);
// The host of the login form: after `action="http://` up to "/", without regard to case.
QString loginServerOf(const QByteArray &answer);
// A cookie's value: after "NAME=" up to ";".
QString cookieOf(const QByteArray &answer, const QByteArray &name);

// The aliases the chat configuration page offers, each once, in order; nullopt when the page has
// none.
std::optional<QStringList> aliasesOf(const QByteArray &page);

// The unread count of the mail home page: its text, or nullopt when the page shows none (an empty
// cell, no counter, anything but digits).
std::optional<QString> unreadCountText(const QByteArray &page);
// What a new count means: the line to log (empty for none) and the count to remember.
struct UnreadDecision {
    QString line;
    qint32 lastCount = 0;
};
UnreadDecision decideUnread(const QString &countText, qint32 lastCount, const QString &time);

// --- Browser windows ----------------------------------------------------------------------------
// "http://" + host + path on the service's web port (a host that names its own port keeps it).
QUrl serviceUrl(const QString &host, int port, const QString &path);
// The mail base joined to a path: the base may be a bare host or "http://host/".
QUrl mailUrl(const QString &mailBase, int port, const QString &path);
QUrl mailboxUrl(const QString &mailBase, int port);
QUrl mailComposeUrl(const QString &mailBase, int port, const QString &nickname, const QString &mailDomain);
QUrl buddyUrl(const QString &servicesHost, int port, const QString &nickname);
QUrl profileUrl(const QString &servicesHost, int port, const QString &nickname);
QUrl newsUrl(const QString &makerHost, int makerPort, const QString &pseudo, const QString &alias);
QUrl forumUrl(const QString &makerHost, int makerPort);

// Whether a page at this address may not open new windows (advertising words, exact case).
bool blocksNewWindows(const QUrl &address);
// The gauge's position (of 100) for a reported progress.
int gaugePosition(qint64 progress, qint64 maximum);

// The page shown when a page could not be opened.
QString failedPageHtml();

} // namespace WebRequests
