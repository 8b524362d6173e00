/*
 * Runs whole HTTP exchanges against HttpSite: each raw request goes through HttpRequestParser, the
 * answer is serialized, and tests search the bytes for the markers a client reads, such as
 * cookies, form actions and hidden values. The fixture wires one AccountStore, WebSessionStore,
 * MailStore and ChatHub into the site and drives the session store's clock through the now field,
 * so tests can age temporary identifiers. Cookies taken from one answer are sent back in the next
 * request, following the order of the login, validation, chat, mail, profile and buddy sequences.
 */
#include "HttpSite.h"
#include "AccountStore.h"
#include "ChatHub.h"
#include "CodePage.h"
#include "FakeSink.h"
#include "HttpRequestParser.h"
#include "MailStore.h"
#include "TestSupport.h"
#include "WebSessionStore.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The text after a marker (case-insensitive, first occurrence) up to a stop, as the client reads it.
QByteArray after(const QByteArray &text, const QByteArray &marker, const QByteArray &stop)
{
    // Both sides are lowercased, so the marker matches in any case; a missing stop returns the
    // whole rest and a missing marker gives empty bytes. Example: in "Set-Cookie:
    // IDENTIFIANT=AB12; path=/" with marker "identifiant=" and stop ";" the result is AB12.
    const qsizetype at = text.toLower().indexOf(marker.toLower());
    if (at < 0)
        return {};
    const QByteArray rest = text.mid(at + marker.size());
    const qsizetype end = rest.toLower().indexOf(stop.toLower());
    return end < 0 ? rest : rest.left(end);
}

QByteArray post(const QByteArray &path, const QByteArray &body, const QByteArray &cookie = {})
{
    // Content-Length counts only the body, so the line feed appended after it lies beyond the
    // declared length.
    QByteArray r = "POST " + path +
                   " HTTP/1.1\r\nAccept-Language:\tfr\r\nHost: 127.0.0.1\r\nContent-Length: " +
                   QByteArray::number(body.size()) + "\r\n";
    if (!cookie.isEmpty())
        r += "Cookie: " + cookie + "\r\n";
    return r + "\r\n" + body + "\n";
}

QByteArray get(const QByteArray &target, const QByteArray &cookie = {})
{
    QByteArray r = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!cookie.isEmpty())
        r += "Cookie: " + cookie + "\r\n";
    // The blank line ending the head is a bare line feed after the last CRLF.
    return r + "\n";
}

class HttpSiteTest : public ::testing::Test
{
protected:
    // The clock lambda reads the now field, so adding to now moves time for the session store; the
    // 60000 passed here matches the bound the expiry test checks.
    HttpSiteTest()
        : accounts(AccountStore::builtIn())
        , sessions([this] { return now; }, 60000)
    {
        ChatHub::Settings hs;
        hs.pingIntervalMs = 0;
        hs.noRoomDelayMs = 0;
        hub = std::make_unique<ChatHub>(&accounts, hs);
        HttpSite::Settings ss;
        ss.host = u"chat.local"_s;
        ss.chatPort = 6543;
        site = std::make_unique<HttpSite>(&accounts, &sessions, &mail, hub.get(), ss);
    }

    QByteArray call(const QByteArray &raw)
    {
        HttpRequestParser parser;
        // EXPECT rather than ASSERT: a failed parse is reported, yet the request is still handed
        // to the site.
        EXPECT_EQ(parser.feed(raw), HttpRequestParser::State::Complete);
        return site->handle(parser.request()).toBytes();
    }

    // Steps 2 to 4; returns the cookie header of step 5.
    QByteArray loginAndValidate(const QByteArray &validation)
    {
        // The uppercase MEMBERNAME form is answered with the IDENTIFIANT cookie; the cookie is
        // then rebuilt as the client sends it, bare server pair first, and chat.jsp adds
        // JSESSIONID before validate.jsp gets the profile fields.
        const QByteArray two = call(post(HttpSite::kLoginPath, "MEMBERNAME=demo&PASSWORD=demo"));
        identifiant = after(two, "IDENTIFIANT=", ";");
        QByteArray cookie = "chat.local#chat.local; AAD1=1; IDENTIFIANT=" + identifiant;
        const QByteArray three = call(get("/Local/Bin/Chat/chat.jsp", cookie));
        cookie += "; JSESSIONID=" + after(three, "JSESSIONID=", ";");
        call(post("/Local/Bin/Chat/validate.jsp", validation, cookie));
        return cookie;
    }

    qint64 now = 1000000;
    AccountStore accounts;
    WebSessionStore sessions;
    MailStore mail;
    std::unique_ptr<ChatHub> hub;
    // The site holds pointers to the stores and the hub; members are destroyed in reverse order,
    // so the site goes before everything it points to.
    std::unique_ptr<HttpSite> site;
    QByteArray identifiant;
};

TEST_F(HttpSiteTest, WrongPasswordOrUnknownAccountIsRefused)
{
    // A bad password, an unknown account, an empty password and a body with neither field must
    // each show the error text without a form action or an IDENTIFIANT cookie.
    for (const QByteArray &body : {QByteArray("membername=demo&password=nope&service=CHAT&redirect="),
                                   QByteArray("membername=nobody&password=demo&service=CHAT&redirect="),
                                   QByteArray("MEMBERNAME=demo&PASSWORD="), QByteArray("nothing=here")}) {
        const QByteArray answer = call(post(HttpSite::kLoginPath, body));
        EXPECT_TRUE(answer.contains("Mauvais login ou mot de passe")) << body.constData();
        EXPECT_FALSE(answer.contains("action=\"http://")) << body.constData();
        EXPECT_FALSE(answer.contains("IDENTIFIANT=")) << body.constData();
    }
}

TEST_F(HttpSiteTest, WholeLoginSequenceGivesTheClientItsMarkers)
{
    // The lowercase first step answers with a form whose action points at the configured host.
    const QByteArray one =
        call(post(HttpSite::kLoginPath, "membername=demo&password=demo&service=CHAT&redirect="));
    EXPECT_EQ(after(one, "action=\"http://", "/"), "chat.local");

    const QByteArray two = call(post(HttpSite::kLoginPath, "MEMBERNAME=demo&PASSWORD=demo"));
    EXPECT_TRUE(two.contains("IDENTIFIANT="));
    EXPECT_TRUE(two.contains("JSESSIONID="));
    EXPECT_EQ(after(two, "chat.local#", ";"), "chat.local");
    EXPECT_EQ(after(two, "SERVERS=", ";"), "chat.local#chat.local");
    const QByteArray id = after(two, "IDENTIFIANT=", ";");
    ASSERT_GE(id.size(), 16);

    QByteArray cookie = "chat.local#chat.local; AAD1=1; IDENTIFIANT=" + id;
    const QByteArray three = call(get("/Local/Bin/Chat/chat.jsp", cookie));
    const QByteArray jsession = after(three, "JSESSIONID=", ";");
    EXPECT_FALSE(jsession.isEmpty());
    // The nickname choices lie between the nickname field and the button div; the account's own
    // name must be among them.
    const QByteArray aliases = after(three, "NAME=\"nickname\"", "<div class=\"button\">");
    EXPECT_TRUE(aliases.contains("<option value=\"demo\""));

    cookie += "; JSESSIONID=" + jsession;
    const QByteArray four =
        call(post("/Local/Bin/Chat/validate.jsp",
                  "nickname=Jojo&g=F&a=31&c=Caf\xe9+Paris&age=&country=&topic=&r2=Paris"
                  "&invisible=1&status=l%27\xe9t\xe9&pager=0&res=800&room0=Paris&jvmcheck=",
                  cookie));
    // Only both words together mark a refused validation, as the down-switch test shows.
    EXPECT_FALSE(four.contains("error") && four.contains("down"));

    const QByteArray five = call(get(
        "/Local/Bin/Chat/interface_next.jsp?m=0&r=800&r0=Paris&p=8617984%2cHelvetica%2c192%2c192%2c192&l=1",
        cookie));
    // Port and codebase come from the site settings; the tempid is redeemed once through the
    // session store and carries the decoded city and status.
    const QByteArray temp = after(five, "tempid value=", ">");
    EXPECT_EQ(after(five, "\"port\" value=\"", "\""), "6543");
    EXPECT_EQ(after(five, "codebase=\"http://", "\""), "chat.local");
    ASSERT_FALSE(temp.isEmpty());

    const std::optional<ChatProfile> p = sessions.redeemTempId(temp);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->account, u"demo"_s);
    EXPECT_EQ(p->nickname, u"Jojo"_s);
    EXPECT_EQ(p->sex, u'F');
    EXPECT_EQ(p->age, u"31"_s);
    EXPECT_EQ(p->city, u"Café Paris"_s);
    EXPECT_EQ(p->room, u"Paris"_s);
    EXPECT_EQ(p->status, u"l'été"_s);
    EXPECT_TRUE(p->invisible);
    EXPECT_FALSE(sessions.redeemTempId(temp).has_value()); // single use
}

TEST_F(HttpSiteTest, TemporaryIdentifierExpiresAfterAMinute)
{
    const QByteArray cookie =
        loginAndValidate("nickname=demo&g=M&a=30&c=Paris&r2=France&invisible=0&status=");
    const QByteArray target = "/Local/Bin/Chat/interface_next.jsp?r0=France";
    // Both identifiers are issued at the same instant; the fresh one is still redeemable 59999
    // later, and the stale one is refused once 60000 has passed.
    const QByteArray fresh = after(call(get(target, cookie)), "tempid value=", ">");
    const QByteArray stale = after(call(get(target, cookie)), "tempid value=", ">");
    now += 59999;
    EXPECT_TRUE(sessions.redeemTempId(fresh).has_value());
    now += 1;
    EXPECT_FALSE(sessions.redeemTempId(stale).has_value());
}

TEST_F(HttpSiteTest, NicknameOfAnotherAccountFallsBackToTheOwnName)
{
    // The requested nickname is not one the demo account may use, so the profile issued for chat
    // carries demo instead.
    const QByteArray cookie =
        loginAndValidate("nickname=Alice&g=M&a=30&c=Paris&r2=France&invisible=0&status=");
    const QByteArray temp =
        after(call(get("/Local/Bin/Chat/interface_next.jsp", cookie)), "tempid value=", ">");
    EXPECT_EQ(sessions.redeemTempId(temp)->nickname, u"demo"_s);
}

TEST_F(HttpSiteTest, DownSwitchMakesTheValidationSayErrorAndDown)
{
    // A fresh site with down set and host and port left at their defaults; only the IDENTIFIANT
    // cookie is sent to validation.
    HttpSite::Settings ss;
    ss.down = true;
    site = std::make_unique<HttpSite>(&accounts, &sessions, &mail, hub.get(), ss);
    const QByteArray two = call(post(HttpSite::kLoginPath, "MEMBERNAME=demo&PASSWORD=demo"));
    const QByteArray cookie = "IDENTIFIANT=" + after(two, "IDENTIFIANT=", ";");
    const QByteArray four = call(post("/Local/Bin/Chat/validate.jsp", "nickname=demo", cookie));
    EXPECT_TRUE(four.contains("error"));
    EXPECT_TRUE(four.contains("down"));
}

TEST_F(HttpSiteTest, PagesThatNeedTheCookiesAskForALogin)
{
    const QList<QByteArray> targets = {"/Local/Bin/Chat/chat.jsp",
                                       "/Local/Bin/Chat/interface_next.jsp",
                                       "/Europe/Bin/Mail/Features/Home/mailHome.jsp",
                                       "/Europe/Bin/Mail/Features/FolderContent/folderContent.jsp?FOLDERID=5",
                                       "/Europe/Bin/Mail/Features/Compose/compose.jsp?TO=bob@x",
                                       "/cgi-bin/reopen?URL=/Local/Bin/Profiles/myProfile.jsp?LOGIN=bob"};
    for (const QByteArray &t : targets) {
        // Each page is tried with no cookie and with an identifier the site never issued; both
        // must get the login-required page and no chat or session markers.
        for (const QByteArray &cookie : {QByteArray(), QByteArray("IDENTIFIANT=forged")}) {
            const QByteArray answer = call(get(t, cookie));
            EXPECT_TRUE(answer.contains("Identification requise")) << t.constData();
            EXPECT_FALSE(answer.contains("tempid value=")) << t.constData();
            EXPECT_FALSE(answer.contains("JSESSIONID=")) << t.constData();
        }
    }
    EXPECT_TRUE(call(get("/nowhere")).startsWith("HTTP/1.1 404"));
}

TEST_F(HttpSiteTest, UnreadMailSequenceEndsWithTheCounterCell)
{
    // 1: the login answer carries the cookies and the mail host.
    const QByteArray one =
        call(post(HttpSite::kLoginPath, "membername=demo&password=demo&service=CHAT&redirect="));
    // The same lowercase login answer carries the cookies and a Location header whose host is the
    // mail host.
    const QByteArray id = after(one, "IDENTIFIANT=", ";");
    const QByteArray session = after(one, "JSESSIONID=", ";");
    const QByteArray mailHost = after(one, "Location: http://", "/");
    EXPECT_EQ(mailHost, "chat.local");
    // 2: the home page names its frame.
    const QByteArray root =
        call(get("/", "SERVERS=" + mailHost + "#; AAD1=1; IDENTIFIANT=" + id + "; JSESSIONID=" + session));
    // The frame source must be a site-relative path; it is then requested with only the host half
    // of the server pair filled in.
    const QByteArray source = after(root, "SRC=\"", "\"");
    ASSERT_TRUE(source.startsWith("/"));
    // 3: the frame sets the server pair.
    const QByteArray frame = call(get(source, "SERVERS=" + mailHost + "#; AAD1=1; IDENTIFIANT=" + id));
    const QByteArray servers = after(frame, "SERVERS=", ";");
    EXPECT_EQ(servers, "chat.local#chat.local");
    // 4: the mail home page.
    const auto home = [&] {
        return call(get("/Europe/Bin/Mail/Features/Home/mailHome.jsp?language=fr",
                        "SERVERS=" + servers + "; AAD1=1; IDENTIFIANT=" + id + "; JSESSIONID=" + session));
    };
    // Finds the end of the inbox link, then the counter cell's marker within the next 255 bytes,
    // and returns the text after the nine-byte marker up to the next tag, or absent when either
    // search fails.
    const auto count = [](const QByteArray &page) {
        const qsizetype at = page.indexOf("r&eacute;ception</b></a></div>");
        if (at < 0)
            return QByteArray("absent");
        const QByteArray cell = page.mid(at, 255);
        const qsizetype m = cell.indexOf("\"w65RBu\">");
        if (m < 0)
            return QByteArray("absent");
        const QByteArray text = cell.mid(m + 9, 100);
        return text.left(text.indexOf('<'));
    };
    EXPECT_EQ(count(home()), "1"); // the welcome mail

    // Writing to demo through the compose form raises the count.
    const QByteArray two = call(post(HttpSite::kLoginPath, "MEMBERNAME=bob&PASSWORD=bob"));
    const QByteArray bob = "IDENTIFIANT=" + after(two, "IDENTIFIANT=", ";");
    const QByteArray form = call(get("/Europe/Bin/Mail/Features/Compose/compose.jsp?TO=demo@orbelia", bob));
    EXPECT_TRUE(form.contains("value=\"demo@orbelia\""));
    const QByteArray token = after(form, "name=\"jeton\" value=\"", "\"");
    EXPECT_TRUE(call(post("/Europe/Bin/Mail/Features/Compose/send.jsp",
                          "jeton=" + token + "&TO=demo%40orbelia&SUBJECT=Coucou&BODY=Salut+%21", bob))
                    .contains("Message envoy"));
    EXPECT_TRUE(
        call(post("/Europe/Bin/Mail/Features/Compose/send.jsp", "jeton=forged&TO=demo&SUBJECT=x&BODY=y", bob))
            .startsWith("HTTP/1.1 403"));
    EXPECT_EQ(count(home()), "2");
    const QByteArray box = call(
        get("/Europe/Bin/Mail/Features/FolderContent/folderContent.jsp?FOLDERID=5", "IDENTIFIANT=" + id));
    EXPECT_TRUE(box.contains("Coucou"));
}

TEST_F(HttpSiteTest, ProfilePageShowsTheConnectedPersonEscaped)
{
    FakeSink sink;
    ChatProfile p;
    p.nickname = u"<b>Zoé</b>"_s;
    p.sex = u'F';
    p.age = u"27"_s;
    p.city = u"Nice"_s;
    p.status = u"en vacances"_s;
    hub->addUser(&sink, p);
    const QByteArray two = call(post(HttpSite::kLoginPath, "MEMBERNAME=demo&PASSWORD=demo"));
    const QByteArray cookie = "IDENTIFIANT=" + after(two, "IDENTIFIANT=", ";");
    const QByteArray page =
        call(get("/cgi-bin/reopen?URL=/Local/Bin/Profiles/myProfile.jsp?LOGIN=%3Cb%3EZo%E9%3C/b%3E", cookie));
    EXPECT_TRUE(page.contains("&lt;b&gt;Zo\xe9&lt;/b&gt;"));
    EXPECT_FALSE(page.contains("<b>Zo"));
    EXPECT_TRUE(page.contains("27"));
    EXPECT_TRUE(page.contains("Femme"));
    EXPECT_TRUE(page.contains("Nice"));
    EXPECT_TRUE(page.contains("en vacances"));
    // A login with no connected user gives 404.
    EXPECT_TRUE(call(get("/cgi-bin/reopen?URL=/Local/Bin/Profiles/myProfile.jsp?LOGIN=personne", cookie))
                    .startsWith("HTTP/1.1 404"));
}

TEST_F(HttpSiteTest, BuddyPageAsksThenAddsAndTellsTheChat)
{
    Account carol;
    carol.pseudo = u"carol"_s;
    carol.password = u"c"_s;
    accounts.add(carol);
    FakeSink sink;
    ChatProfile p;
    p.account = u"demo"_s;
    p.nickname = u"demo"_s;
    hub->addUser(&sink, p);
    // Drops the lines sent when demo joined, so only what the buddy steps cause is checked.
    sink.clear();

    const QByteArray two = call(post(HttpSite::kLoginPath, "MEMBERNAME=demo&PASSWORD=demo"));
    const QByteArray cookie = "IDENTIFIANT=" + after(two, "IDENTIFIANT=", ";");
    const QByteArray ask =
        call(get("/cgi-bin/reopen?URL=/Local/Bin/Chat/Buddies/addBuddy.jsp?login=carol", cookie));
    // The GET only asks: the buddy list stays unchanged until the form is posted back with its
    // jeton.
    EXPECT_FALSE(accounts.find(u"demo"_s)->buddies.contains(u"carol"_s));
    const QByteArray token = after(ask, "name=\"jeton\" value=\"", "\"");
    call(post("/Local/Bin/Chat/Buddies/addBuddy.jsp", "login=carol&jeton=" + token, cookie));
    EXPECT_TRUE(accounts.find(u"demo"_s)->buddies.contains(u"carol"_s));
    // Posting also reaches demo's chat session through the hub, as a 330 line whose parameters
    // include carol:0.
    EXPECT_TRUE(sink.last(u"330"_s).params.contains(u"carol:0"_s));
}

} // namespace
