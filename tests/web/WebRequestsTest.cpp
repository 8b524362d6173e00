#include "WebRequests.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kA2 =
    u"Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-excel, "
    u"application/vnd.ms-powerpoint, application/msword, application/x-shockwave-flash, */*"_s;
const QString kU2 =
    u"User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; FREE; Crazy Browser 1.0.5; "
    u".NET CLR 1.0.3705)"_s;

TEST(WebRequestsTest, LoginRequestIsWrittenByteForByte)
{
    const QString body = u"membername=jean&password=secret&service=CHAT&redirect="_s;
    const QString expected =
        u"POST /lsu/Bin/Authentication/actionLoginPage.jsp HTTP/1.1\r\n"_s + kA2 +
        u"\r\nReferer:\thttp://auth.example/\r\nAccept-Language:\tfr\r\n"
        u"Content-Type: application/x-www-form-urlencoded\r\nAccept-Encoding: deflate\r\n"_s +
        kU2 + u"\r\nHost: login.example\r\nContent-Length: 54\r\nConnection: Keep-Alive\r\n\r\n"_s + body;
    EXPECT_EQ(body.size(), 54);
    EXPECT_EQ(WebRequests::loginRequest(u"login.example"_s, u"auth.example"_s, u"jean"_s, u"secret"_s),
              expected);
    EXPECT_EQ(WebRequests::wire(expected), expected.toLatin1() + "\r\n");
}

TEST(WebRequestsTest, LoginServerRequestIsWrittenByteForByte)
{
    const QString expected =
        u"POST /lsu/Bin/Authentication/actionLoginPage.jsp HTTP/1.1\r\n"_s + kA2 +
        u"\r\nReferer:\thttp://login.example/general.jsp\r\n"
        u"Content-Type: application/x-www-form-urlencoded\r\nAccept-Encoding: deflate\r\n"_s +
        kU2 +
        u"\r\nHost: srv.example\r\nCache-Control: no-cache\r\nContent-Length: 27\r\n"
        u"Connection: Keep-Alive\r\n\r\nMEMBERNAME=jean&PASSWORD=é1"_s;
    // Content-Length counts bytes of the code page: "é" is one.
    EXPECT_EQ(WebRequests::loginServerRequest(u"login.example"_s, u"srv.example"_s, u"jean"_s, u"é1"_s),
              expected);
}

TEST(WebRequestsTest, AliasRequestsAreWrittenByteForByte)
{
    const QString first = WebRequests::aliasLoginRequest(u"L"_s, u"A"_s, u"p"_s, u"w"_s);
    EXPECT_TRUE(
        first.contains(u"\r\nHost: L\r\nReferer: http://A\r\nCookie: JSESSIONID=\r\nContent-Length: 46\r\n"
                       u"Connection: Keep-Alive\r\n\r\nmembername=p&password=w&service=CHAT&redirect="_s))
        << first.toStdString();
    EXPECT_EQ(
        WebRequests::aliasChatPageRequest(u"srv"_s, u"web"_s, u"ID1"_s),
        u"GET /Local/Bin/Chat/chat.jsp HTTP/1.1\r\n"_s + kA2 +
            u"\r\nReferer: http://web/Local/Bin/Home/home.jsp\r\nCookie: srv#web; AAD1=1; IDENTIFIANT=ID1\r\n"
            u"Content-Type: application/x-www-form-urlencoded\r\n"_s +
            kU2 + u"\r\nHost: web\r\nCache-Control: no-cache\r\nConnection: Keep-Alive\r\n"_s);
}

TEST(WebRequestsTest, MailRequestsAreWrittenByteForByte)
{
    EXPECT_TRUE(
        WebRequests::mailLoginRequest(u"L"_s, u"A"_s, u"p"_s, u"w"_s)
            .contains(u"\r\nReferer:\thttp://A/\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                      u"Accept-Encoding: gzip, deflate\r\n"_s));
    EXPECT_EQ(WebRequests::mailRootRequest(u"m"_s, u"I"_s, u"S"_s),
              u"GET / HTTP/1.1\r\n"_s + kA2 +
                  u"\r\nCookie: SERVERS=m#; AAD1=1; IDENTIFIANT=I; JSESSIONID=S\r\n"
                  u"Accept-Encoding: deflate\r\n"_s +
                  kU2 + u"\r\nHost: m\r\nCache-Control: no-cache\r\nConnection: Keep-Alive\r\n"_s);
    EXPECT_EQ(WebRequests::mailFrameRequest(u"m"_s, u"/f.jsp"_s, u"I"_s),
              u"GET /f.jsp HTTP/1.1\r\n"_s + kA2 +
                  u"\r\nCookie: SERVERS=m#; AAD1=1; IDENTIFIANT=I\r\n"
                  u"Accept-Encoding: gzip, deflate\r\n"_s +
                  kU2 + u"\r\nHost: m\r\nCache-Control: no-cache\r\nConnection: Keep-Alive\r\n"_s);
    EXPECT_EQ(WebRequests::mailHomeRequest(u"m"_s, u"a#b"_s, u"I"_s, u"S"_s),
              u"GET /Europe/Bin/Mail/Features/Home/mailHome.jsp?language=fr HTTP/1.1\r\n"_s + kA2 +
                  u"\r\nCookie: SERVERS=a#b; AAD1=1; IDENTIFIANT=I; JSESSIONID=S\r\n"_s + kU2 +
                  u"\r\nHost: m\r\nCache-Control: no-cache\r\nConnection: Keep-Alive\r\n"_s);
}

TEST(WebRequestsTest, NoValueCanAddAHeaderLine)
{
    const QString r = WebRequests::mailRootRequest(u"m\r\nX-Evil: 1"_s, u"I\n"_s, u"S\r"_s);
    EXPECT_FALSE(r.contains(u"\r\nX-Evil"_s));
    EXPECT_TRUE(r.contains(u"Host: mX-Evil: 1\r\n"_s));
    EXPECT_TRUE(WebRequests::mailFrameRequest(u"m"_s, u"/a b\r\nc"_s, u"I"_s)
                    .startsWith(u"GET /a%20bc HTTP/1.1\r\n"_s));
}

struct ValueCase {
    const char *name;
    QByteArray answer;
    QString loginServer;
    QString identifiant;
};

class AnswerValuesTest : public ::testing::TestWithParam<ValueCase>
{
};

TEST_P(AnswerValuesTest, TakesTheMarkedValues)
{
    EXPECT_EQ(WebRequests::loginServerOf(GetParam().answer), GetParam().loginServer);
    EXPECT_EQ(WebRequests::cookieOf(GetParam().answer, "IDENTIFIANT"), GetParam().identifiant);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnswerValuesTest,
    ::testing::Values(
        ValueCase{"Both", "Set-Cookie: IDENTIFIANT=abc; path=/\r\n\r\n<form action=\"http://srv.ex/lsu\">",
                  u"srv.ex"_s, u"abc"_s},
        ValueCase{"MarkerCaseIgnored", "<FORM ACTION=\"HTTP://Srv/x\">", u"Srv"_s, QString()},
        ValueCase{"NoSlashKeepsTheRestOfTheLine", "action=\"http://srv\r\nmore", u"srv"_s, QString()},
        ValueCase{"NoSemicolonKeepsTheRest", "IDENTIFIANT=xyz", QString(), u"xyz"_s},
        ValueCase{"Empty", "", QString(), QString()},
        ValueCase{"LowerCaseCookieNameIsNotTaken", "identifiant=abc;", QString(), QString()},
        ValueCase{"Truncated", "action=\"http", QString(), QString()}),
    [](const auto &info) { return std::string(info.param.name); });

struct AliasCase {
    const char *name;
    QByteArray page;
    std::optional<QStringList> aliases;
};

class AliasPageTest : public ::testing::TestWithParam<AliasCase>
{
};

TEST_P(AliasPageTest, ListsEachAliasOnce)
{
    EXPECT_EQ(WebRequests::aliasesOf(GetParam().page), GetParam().aliases);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AliasPageTest,
    ::testing::Values(
        AliasCase{
            "ABA",
            "<select NAME=\"nickname\">\n<option value=\"a\">a</option>\n<option value=\"b\">b</option>\n"
            "<option value=\"a\">a</option>\n</select><div class=\"button\">",
            QStringList{u"a"_s, u"b"_s}},
        AliasCase{"PrefixOfAnother",
                  "NAME=\"nickname\"<option value=\"a\"><option value=\"ab\"><div class=\"button\">",
                  QStringList{u"a"_s, u"ab"_s}},
        AliasCase{"OptionsAfterTheFormAreNotAliases",
                  "NAME=\"nickname\"<option value=\"x\"><div class=\"button\"><option value=\"y\">",
                  QStringList{u"x"_s}},
        AliasCase{"NoSelect", "<option value=\"x\">", std::nullopt},
        AliasCase{"NoOption", "NAME=\"nickname\"></select><div class=\"button\">", std::nullopt},
        AliasCase{"UpperCaseOptionIsNotTaken", "NAME=\"nickname\"<OPTION VALUE=\"x\">", std::nullopt},
        AliasCase{"TruncatedValue", "NAME=\"nickname\"<option value=\"abc", QStringList{u"abc"_s}},
        // A value runs to the next quote, which may close an option written inside it.
        AliasCase{"ValueHoldingAnotherOption",
                  "NAME=\"nickname\"<option value=\"a<option value=\"b<option value=\"c",
                  QStringList{u"a<option value="_s, u"c"_s}},
        AliasCase{"EmptyValue", "NAME=\"nickname\"<option value=\"\">", std::nullopt},
        AliasCase{"Empty", "", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AliasPage, PageAtTheAnswerLimitIsReadInOnePass)
{
    // The alias fetch reads answers of up to 4 MB: a page of options up to that size is read whole,
    // every alias once and in order (striking each alias out of the rest of the page, as an earlier
    // reader did, took minutes of the interface thread for such a page).
    QByteArray page = "NAME=\"nickname\">";
    int count = 0;
    while (page.size() < 4 * 1000 * 1000) {
        page += "<option value=\"alias" + QByteArray::number(count) + "\">x</option>";
        if (count % 3 == 0)
            page += "<option value=\"alias0\">again</option>";
        ++count;
    }
    const std::optional<QStringList> aliases = WebRequests::aliasesOf(page);
    ASSERT_TRUE(aliases.has_value());
    ASSERT_EQ(aliases->size(), count);
    EXPECT_EQ(aliases->first(), u"alias0"_s);
    EXPECT_EQ(aliases->at(count / 2), u"alias"_s + QString::number(count / 2));
    EXPECT_EQ(aliases->last(), u"alias"_s + QString::number(count - 1));
}

QByteArray mailHome(const QByteArray &cell)
{
    return "<h1>Mail</h1><div class=\"folder\"><a href=\"x\"><b>Bo&icirc;te de r&eacute;ception</b></a></div>"
           "</td><td class=\"count\"><span class=\"w65RBu\">" +
           cell + "</td></tr>";
}

struct CountCase {
    const char *name;
    QByteArray page;
    std::optional<QString> count;
};

class UnreadCountTest : public ::testing::TestWithParam<CountCase>
{
};

TEST_P(UnreadCountTest, ReadsTheCounterCell)
{
    EXPECT_EQ(WebRequests::unreadCountText(GetParam().page), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadCountTest,
    ::testing::Values(CountCase{"Three", mailHome("3</span>"), u"3"_s},
                      CountCase{"Zero", mailHome("0</span>"), u"0"_s},
                      CountCase{"NoBreakSpace", mailHome("&nbsp;</span>"), std::nullopt},
                      CountCase{"NotDigits", mailHome("3a</span>"), std::nullopt},
                      CountCase{"EmptyCell", mailHome("</span>"), std::nullopt},
                      CountCase{"NoEndKeepsTheHundredCharacters", mailHome("42"), u"42"_s},
                      CountCase{"NoFolderMarker", "<span class=\"w65RBu\">3</span>", std::nullopt},
                      CountCase{"CellBeyondTheWindow",
                                "r&eacute;ception</b></a></div>" + QByteArray(300, ' ') + "\"w65RBu\">3<",
                                std::nullopt},
                      CountCase{"Empty", "", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

struct DecisionCase {
    const char *name;
    QString count;
    qint32 last;
    QString line;
    qint32 newLast;
};

class UnreadDecisionTest : public ::testing::TestWithParam<DecisionCase>
{
};

TEST_P(UnreadDecisionTest, LogsOnlyAChange)
{
    const WebRequests::UnreadDecision d =
        WebRequests::decideUnread(GetParam().count, GetParam().last, u"12:00:00"_s);
    EXPECT_EQ(d.line, GetParam().line);
    EXPECT_EQ(d.lastCount, GetParam().newLast);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadDecisionTest,
    ::testing::Values(DecisionCase{"FirstZero", u"0"_s, 0, QString(), 0},
                      DecisionCase{"Three", u"3"_s, 0, u"[12:00:00] Vous avez 3 mail(s) non lu(s)."_s, 3},
                      DecisionCase{"Equal", u"3"_s, 3, QString(), 3},
                      DecisionCase{"Fewer", u"1"_s, 3, u"[12:00:00] Vous avez 1 mail(s) non lu(s)."_s, 1},
                      DecisionCase{"BackToZero", u"0"_s, 2, u"[12:00:00] Vous avez 0 mail(s) non lu(s)."_s,
                                   0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(WebRequestsTest, PopupFilterWordsAreCaseSensitive)
{
    EXPECT_TRUE(WebRequests::blocksNewWindows(QUrl(u"http://h/popup.html"_s)));
    EXPECT_FALSE(WebRequests::blocksNewWindows(QUrl(u"http://h/Popup.html"_s)));
    for (const QString &word :
         {u"ads"_s, u"pub"_s, u"FlightID"_s, u"bannier"_s, u"doubleclick"_s, u"spray"_s})
        EXPECT_TRUE(WebRequests::blocksNewWindows(QUrl(u"http://h/x?"_s + word))) << word.toStdString();
    EXPECT_FALSE(WebRequests::blocksNewWindows(QUrl(u"http://h/news.html"_s)));
}

TEST(WebRequestsTest, GaugeShowsOneWhenOutOfRange)
{
    EXPECT_EQ(WebRequests::gaugePosition(0, 100), 1);
    EXPECT_EQ(WebRequests::gaugePosition(-5, 100), 1);
    EXPECT_EQ(WebRequests::gaugePosition(150, 100), 1);
    EXPECT_EQ(WebRequests::gaugePosition(40, 100), 40);
    EXPECT_EQ(WebRequests::gaugePosition(100, 100), 100);
}

TEST(WebRequestsTest, AddressesUseTheWebPortAndEscapeNicknames)
{
    EXPECT_EQ(WebRequests::profileUrl(u"127.0.0.1"_s, 18080, u"bob"_s).toString(),
              u"http://127.0.0.1:18080/cgi-bin/reopen?URL=/Local/Bin/Profiles/myProfile.jsp?LOGIN=bob"_s);
    EXPECT_EQ(WebRequests::buddyUrl(u"h"_s, 80, u"a&b=c"_s).toString(QUrl::FullyEncoded),
              u"http://h/cgi-bin/reopen?URL=/Local/Bin/Chat/Buddies/addBuddy.jsp?login=a%26b%3Dc"_s);
    // A bare host (chat login) and "http://host/" (web login) give the same mail address.
    EXPECT_EQ(WebRequests::mailboxUrl(u"srv"_s, 81), WebRequests::mailboxUrl(u"http://srv/"_s, 81));
    EXPECT_EQ(WebRequests::mailboxUrl(u"srv"_s, 81).toString(),
              u"http://srv:81/Europe/Bin/Mail/Features/FolderContent/folderContent.jsp?FOLDERID=5"_s);
    EXPECT_EQ(WebRequests::mailComposeUrl(u"srv"_s, 80, u"bob"_s, u"mail.ex"_s).toString(QUrl::FullyEncoded),
              u"http://srv/Europe/Bin/Mail/Features/Compose/compose.jsp?TO=bob%40mail.ex"_s);
    EXPECT_EQ(WebRequests::newsUrl(u"maker"_s, 18081, u"jean"_s, u"Jeannot"_s).toString(),
              u"http://maker:18081/newsorbe.php?action=jean&action1=Jeannot"_s);
    // A host that names its port keeps it.
    EXPECT_EQ(WebRequests::serviceUrl(u"h:9000"_s, 80, u"/x"_s).port(), 9000);
}

} // namespace
