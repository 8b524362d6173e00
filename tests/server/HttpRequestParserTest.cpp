/*
 * Feeds raw request bytes to HttpRequestParser and checks the state it ends in, the error status
 * it picks and the fields of a finished request. Parameterized cases cover well-formed heads,
 * unfinished input and refused input. The other tests read the parsed method, path, headers, body,
 * cookies and query, and show that bytes split over two feed calls give the same request as one
 * call.
 */
#include "HttpRequestParser.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Content-Length 46 covers the body up to the equals sign after redirect; the trailing line feed
// is byte 47, stays outside the body, and the request still completes.
const QByteArray kStep1 = "POST /lsu/Bin/Authentication/actionLoginPage.jsp HTTP/1.1\r\n"
                          "Accept: */*\r\n"
                          "Accept-Language:\tfr\r\n"
                          "Referer:\thttp://auth.example/\r\n"
                          "Content-Type: application/x-www-form-urlencoded\r\n"
                          "Host: 127.0.0.1\r\n"
                          "Content-Length: 46\r\n"
                          "Connection: Keep-Alive\r\n"
                          "\r\n"
                          "membername=x&password=y&service=CHAT&redirect=\n";

// The head ends with a bare line feed after the last CRLF, and the first cookie pair has no equals
// sign.
const QByteArray kStep3 = "GET /Local/Bin/Chat/chat.jsp HTTP/1.1\r\n"
                          "Accept-Language:\tfr\r\n"
                          "Host: 127.0.0.1\r\n"
                          "Cookie: 127.0.0.1#127.0.0.1; AAD1=1; IDENTIFIANT=ABC\r\n"
                          "\n";

struct ParseCase {
    const char *name;
    QByteArray bytes;
    HttpRequestParser::State state;
    int status; // error status, or 0
};

class HttpRequestParserCaseTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(HttpRequestParserCaseTest, EndsInTheExpectedState)
{
    const ParseCase &c = GetParam();
    HttpRequestParser parser;
    EXPECT_EQ(parser.feed(c.bytes), c.state);
    // The status is compared only for failed parses.
    if (c.state == HttpRequestParser::State::Error) {
        EXPECT_EQ(parser.errorStatus(), c.status);
    }
}

using S = HttpRequestParser::State;

// A well-formed length above the body limit (70000 here) gets 413, while a negative, non-numeric
// or 17-digit length is refused as malformed with 400, as are chunked transfer encoding and a head
// that grows too long, with or without its blank line.
INSTANTIATE_TEST_SUITE_P(
    Requests, HttpRequestParserCaseTest,
    ::testing::Values(
        ParseCase{"HandMadeLoginStep", kStep1, S::Complete, 0},
        ParseCase{"GetEndedByTheWritersLineFeed", kStep3, S::Complete, 0},
        ParseCase{"BareLineFeeds", "GET / HTTP/1.0\nHost: a\n\n", S::Complete, 0},
        ParseCase{"LeadingEmptyLines", "\r\n\r\nGET / HTTP/1.1\r\n\r\n", S::Complete, 0},
        // Empty lines without end count towards the head's limit: the parser never waits on them.
        ParseCase{"EndlessEmptyLines", QByteArray("\r\n").repeated(20000), S::Error, 400},
        ParseCase{"HeadNotFinished", "GET / HTTP/1.1\r\nHost: a\r\n", S::Incomplete, 0},
        ParseCase{"BodyNotFinished", "POST /x HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc", S::Incomplete, 0},
        ParseCase{"Empty", "", S::Incomplete, 0},
        ParseCase{"GarbageRequestLine", "HELLO\r\n\r\n", S::Error, 400},
        ParseCase{"LowerCaseMethod", "get / HTTP/1.1\r\n\r\n", S::Error, 400},
        ParseCase{"NotHttp", "GET / FTP/1.0\r\n\r\n", S::Error, 400},
        ParseCase{"RelativeTarget", "GET index.html HTTP/1.1\r\n\r\n", S::Error, 400},
        ParseCase{"HeaderWithoutColon", "GET / HTTP/1.1\r\nBroken header\r\n\r\n", S::Error, 400},
        ParseCase{"NegativeLength", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", S::Error, 400},
        ParseCase{"LetterInLength", "POST / HTTP/1.1\r\nContent-Length: 1x\r\n\r\n", S::Error, 400},
        ParseCase{"HugeLength", "POST / HTTP/1.1\r\nContent-Length: 99999999999999999\r\n\r\n", S::Error,
                  400},
        ParseCase{"BodyOverLimit", "POST / HTTP/1.1\r\nContent-Length: 70000\r\n\r\n", S::Error, 413},
        ParseCase{"Chunked", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", S::Error, 400},
        ParseCase{"HeadOverLimit", "GET / HTTP/1.1\r\nX: " + QByteArray(20000, 'a') + "\r\n\r\n", S::Error,
                  400},
        ParseCase{"EndlessHead", "GET / HTTP/1.1\r\nX: " + QByteArray(20000, 'a'), S::Error, 400}),
    [](const ::testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.name); });

TEST(HttpRequestParserTest, ReadsTheHandMadeLoginStep)
{
    HttpRequestParser parser;
    ASSERT_EQ(parser.feed(kStep1), HttpRequestParser::State::Complete);
    const HttpRequest &r = parser.request();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/lsu/Bin/Authentication/actionLoginPage.jsp");
    // Header lookup ignores case, and the tab after the colon is not part of the value.
    EXPECT_EQ(r.header("accept-language"), "fr");
    EXPECT_EQ(r.header("Referer"), "http://auth.example/");
    EXPECT_EQ(r.body, "membername=x&password=y&service=CHAT&redirect=");
}

TEST(HttpRequestParserTest, SplitAnywhereGivesTheSameRequest)
{
    // Cuts at 1, 8, 15 and so on: the first part must leave the parser waiting and the rest must
    // finish it, so partial input is kept between feed calls.
    for (qsizetype cut = 1; cut < kStep1.size(); cut += 7) {
        HttpRequestParser parser;
        EXPECT_EQ(parser.feed(kStep1.left(cut)), HttpRequestParser::State::Incomplete) << cut;
        ASSERT_EQ(parser.feed(kStep1.mid(cut)), HttpRequestParser::State::Complete) << cut;
        EXPECT_EQ(parser.request().body, "membername=x&password=y&service=CHAT&redirect=");
    }
}

TEST(HttpRequestParserTest, CookiesSkipTheBareServerPair)
{
    HttpRequestParser parser;
    ASSERT_EQ(parser.feed(kStep3), HttpRequestParser::State::Complete);
    // Only pairs with a name and a value can be looked up; a name absent from the header gives an
    // empty value.
    EXPECT_EQ(parser.request().cookie("IDENTIFIANT"), "ABC");
    EXPECT_EQ(parser.request().cookie("AAD1"), "1");
    EXPECT_TRUE(parser.request().cookie("JSESSIONID").isEmpty());
}

TEST(HttpRequestParserTest, QueryIsKeptRawAndPathDecoded)
{
    HttpRequestParser parser;
    ASSERT_EQ(parser.feed("GET /cgi-bin/re%6Fpen?URL=/a?b=%41 HTTP/1.1\r\n\r\n"),
              HttpRequestParser::State::Complete);
    // The path has its escapes decoded (%6F gives o), while everything after the first question
    // mark, including the second one and %41, stays raw in query.
    EXPECT_EQ(parser.request().path, "/cgi-bin/reopen");
    EXPECT_EQ(parser.request().query, "URL=/a?b=%41");
}

} // namespace
