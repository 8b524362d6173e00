// Reads arbitrary web pages and update texts the way the account services and the update check do.
// Checks that a value taken from a page is one line of the page's own bytes, stopping where it
// should; that the alias list is non-empty, without repeats or empty names, each one offered by the
// page; that an unread count is only digits; that the update text gives either no link or an http(s)
// address with a host, a room that is not blank and a message without its ';'; that version order is
// an order; and that no value taken from a page adds a line to a request built with it.
//
// Input: a choice byte, then "page \x1E marker \x1E base address".

#include "CodePage.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "UpdateInfo.h"
#include "WebRequests.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

int lines(const QString &request)
{
    return static_cast<int>(request.count(u"\r\n"_s)) + static_cast<int>(request.count(u'\n')) +
           static_cast<int>(request.count(u'\r'));
}

void checkOneLine(const QString &value)
{
    FUZZ_CHECK(!value.contains(u'\r') && !value.contains(u'\n'));
}

void checkValues(const QByteArray &page, const QByteArray &marker, char stop)
{
    for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        const QString value = WebRequests::valueAfter(page, marker, stop, cs);
        checkOneLine(value);
        const QByteArray bytes = CodePage::toWindows1252(value);
        if (cs == Qt::CaseSensitive) {
            if (!page.contains(marker)) {
                FUZZ_CHECK(value.isEmpty());
            } else {
                // The bytes right after the first marker, up to the stop, a line end or the end.
                const qsizetype start = page.indexOf(marker) + marker.size();
                FUZZ_CHECK(page.mid(start).startsWith(bytes));
                const qsizetype end = start + bytes.size();
                FUZZ_CHECK(end == page.size() || page.at(end) == stop || page.at(end) == '\r' ||
                           page.at(end) == '\n');
                FUZZ_CHECK(!bytes.contains(stop));
            }
        } else if (!value.isEmpty()) {
            FUZZ_CHECK(page.contains(bytes));
        }
    }
    const QString server = WebRequests::loginServerOf(page);
    checkOneLine(server);
    FUZZ_CHECK(!server.contains(u'/'));
    const QString cookie = WebRequests::cookieOf(page, marker);
    checkOneLine(cookie);
    FUZZ_CHECK(!cookie.contains(u';'));

    // Values from the page go into the requests that follow: none may add a line.
    const QString plain = u"x"_s;
    for (const QString &v : {server, cookie, CodePage::fromWindows1252(page.left(64))}) {
        FUZZ_CHECK(lines(WebRequests::loginServerRequest(v, v, v, v)) ==
                   lines(WebRequests::loginServerRequest(plain, plain, plain, plain)));
        FUZZ_CHECK(lines(WebRequests::aliasChatPageRequest(v, v, v)) ==
                   lines(WebRequests::aliasChatPageRequest(plain, plain, plain)));
        FUZZ_CHECK(lines(WebRequests::mailRootRequest(v, v, v)) ==
                   lines(WebRequests::mailRootRequest(plain, plain, plain)));
        FUZZ_CHECK(lines(WebRequests::mailFrameRequest(v, v, v)) ==
                   lines(WebRequests::mailFrameRequest(plain, plain, plain)));
        FUZZ_CHECK(lines(WebRequests::mailHomeRequest(v, v, v, v)) ==
                   lines(WebRequests::mailHomeRequest(plain, plain, plain, plain)));
    }
}

void checkAliases(const QByteArray &page)
{
    const std::optional<QStringList> aliases = WebRequests::aliasesOf(page);
    if (!aliases)
        return;
    FUZZ_CHECK(!aliases->isEmpty());
    const QString text = CodePage::fromWindows1252(page);
    for (qsizetype i = 0; i < aliases->size(); ++i) {
        const QString &alias = aliases->at(i);
        FUZZ_CHECK(!alias.isEmpty());
        FUZZ_CHECK(!alias.contains(u'"'));
        FUZZ_CHECK(aliases->indexOf(alias) == i);
        FUZZ_CHECK(text.contains(u"<option value=\""_s + alias));
    }
}

void checkUnread(const QByteArray &page, qint32 last)
{
    const std::optional<QString> count = WebRequests::unreadCountText(page);
    if (!count)
        return;
    FUZZ_CHECK(!count->isEmpty() && count->size() <= 9);
    for (const QChar c : *count)
        FUZZ_CHECK(c >= u'0' && c <= u'9');
    const WebRequests::UnreadDecision decision = WebRequests::decideUnread(*count, last, u"12:00"_s);
    FUZZ_CHECK(decision.lastCount == count->toInt());
    FUZZ_CHECK(decision.line.isEmpty() == (decision.lastCount == last));
}

void checkUpdate(const QString &text, const QString &base)
{
    QString room = u"France"_s;
    QString message = u"avant"_s;
    UpdateInfo::readFields(text, room, message);
    if (!text.contains(u"SALON:"_s)) {
        FUZZ_CHECK(room == u"France"_s && message == u"avant"_s);
    } else {
        FUZZ_CHECK(!room.trimmed().isEmpty());
        FUZZ_CHECK(!message.contains(u';'));
        FUZZ_CHECK(room == u"France"_s || text.contains(room, Qt::CaseInsensitive));
    }

    const UpdateInfo::Offer offer = UpdateInfo::readOffer(text, base);
    if (!UpdateInfo::isInformation(text))
        FUZZ_CHECK(offer.version.isEmpty() && offer.link.isEmpty() && offer.fileName.isEmpty());
    for (const QString &value : {offer.version, offer.date, offer.fileName})
        checkOneLine(value);
    if (!offer.link.isEmpty()) {
        // The address handed to the desktop's browser.
        const QUrl url(offer.link, QUrl::StrictMode);
        FUZZ_CHECK(url.isValid());
        FUZZ_CHECK(url.scheme() == u"http"_s || url.scheme() == u"https"_s);
        FUZZ_CHECK(!url.host().isEmpty());
    }
    if (!offer.version.isEmpty())
        FUZZ_CHECK(!offer.fileName.isEmpty());

    // Version order is an order.
    const QString current = base.left(16);
    const int ab = UpdateInfo::compareVersions(offer.version, current);
    FUZZ_CHECK(ab == -UpdateInfo::compareVersions(current, offer.version));
    FUZZ_CHECK(UpdateInfo::compareVersions(current, current) == 0);
    FUZZ_CHECK(UpdateInfo::compareVersions(offer.version, offer.version) == 0);
    const QString third = offer.date.left(16);
    const int bc = UpdateInfo::compareVersions(current, third);
    if (ab <= 0 && bc <= 0)
        FUZZ_CHECK(UpdateInfo::compareVersions(offer.version, third) <= 0);
    if (UpdateInfo::isNewer(offer, current))
        FUZZ_CHECK(ab > 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const uint8_t choice = input.byte();
    const QByteArray page = input.piece();
    const QByteArray marker = input.piece();
    const QString base = CodePage::fromWindows1252(input.rest());

    checkValues(page, marker.isEmpty() ? QByteArray("JSESSIONID=") : marker, static_cast<char>(choice));
    checkAliases(page);
    checkUnread(page, choice % 3);
    checkUpdate(CodePage::fromWindows1252(page), base);
    return 0;
}
