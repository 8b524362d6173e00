/*
 * Checks the pure parts of the login handshake without any socket: the form encoder, the HTTP
 * request text built for each step, how each step reads its answer, and the identity check. Each
 * group is a parameterised gtest suite whose cases carry a name, which PrintTo and the
 * instantiation's name generator both reuse, so a failing case shows up by that name. The answer
 * cases go through mainValue, which folds the fields a step yields into one string so that a
 * single comparison covers them. The prefix suite replays every prefix of an answer to show that a
 * step waits rather than taking a value cut short.
 */
#include "LoginHandshake.h"
#include "CodePage.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using LoginHandshake::StepOutcome;

namespace {

// --- Form encoder ----------------------------------------------------------------------------------

struct EncodeCase {
    // Used both as the printed label and as the gtest suffix of the case, so it must stay unique
    // in its list and made of letters and digits.
    const char *name;
    QString text;
    QString encoded;
};
// Makes gtest print a failing case by its name instead of dumping the struct's raw bytes.
void PrintTo(const EncodeCase &c, std::ostream *os)
{
    *os << c.name;
}
class FormEncodeTest : public ::testing::TestWithParam<EncodeCase>
{
};
TEST_P(FormEncodeTest, Encodes)
{
    // Both sides are QString, so the expectation is on text; any conversion to bytes for the wire
    // happens later, as the session tests' bodies show.
    EXPECT_EQ(LoginHandshake::formEncode(GetParam().text), GetParam().encoded);
}
// The cases pin the encoder's rules: space becomes '+', letters and digits stay, the five accented
// letters é è ç à ù stay as they are, and other accented letters, form syntax and line breaks
// become %XX with upper-case hex (É to %C9, ' to %27, & to %26, CR LF to %0D%0A); an empty text
// stays empty.
INSTANTIATE_TEST_SUITE_P(
    Texts, FormEncodeTest,
    ::testing::Values(EncodeCase{"SpaceBecomesPlus", u"Café Paris"_s, u"Café+Paris"_s},
                      EncodeCase{"ApostropheEncodedAccentsKept", u"l'été"_s, u"l%27été"_s},
                      EncodeCase{"FiveLettersKept", u"éèçàù"_s, u"éèçàù"_s},
                      EncodeCase{"OtherAccentsEncoded", u"ÉüÀ"_s, u"%C9%FC%C0"_s},
                      EncodeCase{"FormSyntaxEncoded", u"a&b=c+d%"_s, u"a%26b%3Dc%2Bd%25"_s},
                      EncodeCase{"LineBreakEncoded", u"a\r\nb"_s, u"a%0D%0Ab"_s},
                      EncodeCase{"Empty", QString(), QString()},
                      EncodeCase{"DigitsAndLetters", u"Az09"_s, u"Az09"_s}),
    [](const auto &info) { return std::string(info.param.name); });

// --- Requests --------------------------------------------------------------------------------------

LoginHandshake::TRequestContext context()
{
    // The hosts differ on purpose (login.example against auth.example), so each header line shows
    // which of the two it took.
    LoginHandshake::TRequestContext c;
    c.loginHost = u"login.example"_s;
    c.authHost = u"auth.example"_s;
    c.idAddress = u"login.example"_s;
    c.loginServer = u"ls1"_s;
    c.identifiant = u"ID42"_s;
    c.jsessionId = u"JS9"_s;
    // A pseudo and a pass of one letter each keep the first step's body short and easy to count.
    c.identity.setPseudo(u"x"_s);
    c.identity.setPass(u"y"_s);
    return c;
}

TEST(RequestTest, FirstStepBodyIs46Bytes)
{
    // The first step, QelJsessionID, posts the credentials as a form.
    const QString request = LoginHandshake::request(QelJsessionID, context());
    const QString body = u"membername=x&password=y&service=CHAT&redirect="_s;
    // Worked length: 'membername=x&' is 13 bytes, 'password=y&' 11, 'service=CHAT&' 13 and
    // 'redirect=' 9, which makes 46, the value the Content-Length header must announce.
    EXPECT_EQ(body.size(), 46);
    // The body follows the blank line directly, and the request text ends with the body itself;
    // the extra line feed seen on the wire in the session tests is not part of this string.
    EXPECT_TRUE(request.endsWith(u"\r\n\r\n"_s + body));
    EXPECT_TRUE(request.contains(u"\r\nContent-Length: 46\r\n"_s));
    // Referer takes the auth host with a tab after its colon, while Host takes the login host with
    // a space; the exact separators are pinned here.
    EXPECT_TRUE(request.contains(u"\r\nReferer:\thttp://auth.example/\r\n"_s));
    EXPECT_TRUE(request.contains(u"\r\nHost: login.example\r\n"_s));
}

TEST(RequestTest, NoRequestOutsideTheLogin)
{
    // Only the login steps build a request: the idle state and the chat phase give an empty
    // string.
    EXPECT_TRUE(LoginHandshake::request(QelSNil, context()).isEmpty());
    EXPECT_TRUE(LoginHandshake::request(QelSChat, context()).isEmpty());
}

TEST(RequestTest, ValuesCannotAddHeaderLines)
{
    LoginHandshake::TRequestContext c = context();
    // CR and LF inside a value must not open a new header line; the expectations show they are
    // removed, not escaped, so 'web\r\nX-Evil: 1' ends up as the Host value 'webX-Evil: 1'.
    c.idAddress = u"web\r\nX-Evil: 1"_s;
    c.jsessionId = u"a\nb"_s;
    const QString request = LoginHandshake::request(QelSTempID, c);
    EXPECT_FALSE(request.contains(u"\r\nX-Evil"_s));
    EXPECT_TRUE(request.contains(u"Host: webX-Evil: 1\r\n"_s));
    // The cookie value follows the same rule: 'a\nb' is sent as 'ab'.
    EXPECT_TRUE(request.contains(u"; JSESSIONID=ab\r\n"_s));
}

// --- Answers ---------------------------------------------------------------------------------------

struct AnswerCase {
    const char *name;
    TQelState state;
    QByteArray answer;
    // True when the answer is whole because the peer closed; only then may a step take a value
    // that runs to the end of the data.
    bool finished;
    StepOutcome outcome;
    // Compared only when the expected outcome is Error.
    TQelError error;
    QString value; // the main value of the step (login server, identifiant, session, temporary id)
};
void PrintTo(const AnswerCase &c, std::ostream *os)
{
    *os << c.name;
}

// Joins the fields a step fills with '|', so one comparison covers all of them; states with no
// value give an empty string, and the cases compare this only for Complete outcomes.
QString mainValue(TQelState state, const LoginHandshake::TStepResult &r)
{
    switch (state) {
    case QelJsessionID:
        return r.loginServer;
    case QelLoginPage:
        // The login page yields four values; as the cases show, webHost is the part after '#' of
        // the server pair, so 'a#b' gives webHost 'b'.
        return r.identifiant + u'|' + r.jsessionId + u'|' + r.webHost + u'|' + r.serversCookie;
    case QelSPageChat:
        return r.jsessionId;
    case QelSTempID:
        // The port is joined as a number, so a port that could not be read would show as 0 rather
        // than as its text.
        return r.tempId + u'|' + r.chatAddress + u'|' + QString::number(r.chatPort);
    default:
        return {};
    }
}

class AnswerTest : public ::testing::TestWithParam<AnswerCase>
{
};
TEST_P(AnswerTest, Examines)
{
    const AnswerCase &c = GetParam();
    // The error is compared only for Error outcomes and the value only for Complete ones, so the
    // other fields of a case are ignored otherwise.
    const LoginHandshake::TStepResult r = LoginHandshake::examine(c.state, c.answer, u"a"_s, c.finished);
    EXPECT_EQ(static_cast<int>(r.outcome), static_cast<int>(c.outcome));
    if (c.outcome == StepOutcome::Error) {
        EXPECT_EQ(r.error, c.error);
    }
    if (c.outcome == StepOutcome::Complete) {
        EXPECT_EQ(mainValue(c.state, r), c.value);
    }
}

// A temp-id page: the chat address comes from the codebase URL without its scheme, the tempid
// value is unquoted and ends at '>', and the port is the quoted number.
const QByteArray kStep5 = "<applet codebase=\"http://chat.example\">\n<param name=\"tempid value=T77>\n"
                          "<param name=\"port\" value=\"6667\">";

INSTANTIATE_TEST_SUITE_P(
    Steps, AnswerTest,
    ::testing::Values(
        AnswerCase{"LoginMarkerGivesServer", QelJsessionID, "<form action=\"http://a/page\">", false,
                   StepOutcome::Complete, QelEUnknown, u"a"_s},
        AnswerCase{"LoginServerWaitsForItsEnd",
                   QelJsessionID,
                   "<form action=\"http://ls",
                   false,
                   StepOutcome::Incomplete,
                   QelEUnknown,
                   {}},
        AnswerCase{"LoginServerEndsWithTheAnswer", QelJsessionID, "<form action=\"http://ls", true,
                   StepOutcome::Complete, QelEUnknown, u"ls"_s},
        AnswerCase{"LoginMarkerIsCaseSensitive",
                   QelJsessionID,
                   "<form ACTION=\"http://a/page\">",
                   false,
                   StepOutcome::Incomplete,
                   QelEUnknown,
                   {}},
        AnswerCase{"BadPasswordAnyCase",
                   QelJsessionID,
                   "<b>MAUVAIS login OU mot de passe</b>",
                   false,
                   StepOutcome::Error,
                   QelEBadPass,
                   {}},
        AnswerCase{"ProblemMinus3",
                   QelJsessionID,
                   "Un probl&eacute;me -3 est survenu",
                   false,
                   StepOutcome::Error,
                   QelE3,
                   {}},
        AnswerCase{"ProblemMinus4",
                   QelJsessionID,
                   "un PROBL&EACUTE;ME -4 est survenu",
                   false,
                   StepOutcome::Error,
                   QelE4,
                   {}},
        AnswerCase{"Msg4BlocksTheMarker",
                   QelJsessionID,
                   "msg=4 <form action=\"http://a/p\">",
                   true,
                   StepOutcome::Incomplete,
                   QelEUnknown,
                   {}},
        AnswerCase{"LoginPageComplete", QelLoginPage,
                   "Set-Cookie: IDENTIFIANT=id1; path=/\r\nSet-Cookie: JSESSIONID=js1; path=/\r\n"
                   "Set-Cookie: SERVERS=a#b; path=/\r\n",
                   false, StepOutcome::Complete, QelEUnknown, u"id1|js1|b|a#b"_s},
        AnswerCase{"LoginPageLowerCaseCookieName",
                   QelLoginPage,
                   "identifiant=id1; JSESSIONID=js1; SERVERS=a#b;",
                   false,
                   StepOutcome::Incomplete,
                   QelEUnknown,
                   {}},
        AnswerCase{"LoginPageExtractionIgnoresCase", QelLoginPage,
                   "Identifiant=first; IDENTIFIANT=second; JSESSIONID=js1; a#web;", false,
                   StepOutcome::Complete, QelEUnknown, u"first|js1|web|"_s},
        AnswerCase{"LoginPageNeedsServerPair",
                   QelLoginPage,
                   "IDENTIFIANT=i; JSESSIONID=j;",
                   true,
                   StepOutcome::Incomplete,
                   QelEUnknown,
                   {}},
        AnswerCase{"LoginPageValueEndsAtLineBreak", QelLoginPage,
                   "IDENTIFIANT=i\r\nJSESSIONID=j\r\nSERVERS=a#w\r\n", false, StepOutcome::Complete,
                   QelEUnknown, u"i|j|w|a#w"_s},
        AnswerCase{"ChatPageSession", QelSPageChat, "Set-Cookie: JSESSIONID=js2; path=/", false,
                   StepOutcome::Complete, QelEUnknown, u"js2"_s},
        AnswerCase{"ChatPageWithoutSession",
                   QelSPageChat,
                   "HTTP/1.1 200 OK\r\n\r\n<html>",
                   true,
                   StepOutcome::Incomplete,
                   QelEUnknown,
                   {}},
        AnswerCase{"ValidationErrorAlone",
                   QelSValidChat,
                   "an error occurred",
                   false,
                   StepOutcome::Complete,
                   QelEUnknown,
                   {}},
        AnswerCase{
            "ValidationDownAlone", QelSValidChat, "down", false, StepOutcome::Complete, QelEUnknown, {}},
        AnswerCase{"ValidationServiceDown",
                   QelSValidChat,
                   "error: service down",
                   false,
                   StepOutcome::ServiceDown,
                   QelEUnknown,
                   {}},
        AnswerCase{"ValidationWordsAreCaseSensitive",
                   QelSValidChat,
                   "ERROR: service DOWN",
                   false,
                   StepOutcome::Complete,
                   QelEUnknown,
                   {}},
        AnswerCase{
            "ValidationEmptyAnswer", QelSValidChat, "", true, StepOutcome::Incomplete, QelEUnknown, {}},
        AnswerCase{"TempIdComplete", QelSTempID, kStep5, false, StepOutcome::Complete, QelEUnknown,
                   u"T77|chat.example|6667"_s},
        AnswerCase{"TempIdPortNotANumber",
                   QelSTempID,
                   "tempid value=T>\"port\" value=\"66x\" codebase=\"http://c\"",
                   true,
                   StepOutcome::Incomplete,
                   QelEUnknown,
                   {}},
        AnswerCase{"TempIdWithoutCodeBase",
                   QelSTempID,
                   "tempid value=T>\"port\" value=\"6667\"",
                   true,
                   StepOutcome::Incomplete,
                   QelEUnknown,
                   {}},
        AnswerCase{"TempIdMicrosoft",
                   QelSTempID,
                   "UNFORTUNATELY, Microsoft has added " + kStep5,
                   false,
                   StepOutcome::Error,
                   QelEMS,
                   {}},
        AnswerCase{
            "NothingToExamineInChat", QelSChat, kStep5, true, StepOutcome::Incomplete, QelEUnknown, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AnswerTest, Msg4IsReported)
{
    // Called with three arguments, so finished takes its default; the result flags
    // identificationRefused for an answer holding 'msg=4', apart from its outcome.
    EXPECT_TRUE(LoginHandshake::examine(QelJsessionID, "x?msg=4", {}).identificationRefused);
}

// Every prefix of an answer either waits or gives the values of the whole answer: a marker or a
// value cut by TCP is never taken half.
struct PrefixCase {
    const char *name;
    TQelState state;
    QByteArray answer;
};
void PrintTo(const PrefixCase &c, std::ostream *os)
{
    *os << c.name;
}
class PrefixTest : public ::testing::TestWithParam<PrefixCase>
{
};
// The whole answer, examined as finished, must complete; then every prefix from empty to full is
// examined as unfinished.
TEST_P(PrefixTest, PrefixesWaitOrAgree)
{
    const PrefixCase &c = GetParam();
    const LoginHandshake::TStepResult whole = LoginHandshake::examine(c.state, c.answer, u"ls"_s, true);
    ASSERT_EQ(static_cast<int>(whole.outcome), static_cast<int>(StepOutcome::Complete));
    bool completed = false;
    // n runs to answer.size() inclusive, so the whole answer is also tried as unfinished, which is
    // what lets completed become true.
    for (qsizetype n = 0; n <= c.answer.size(); ++n) {
        const auto r = LoginHandshake::examine(c.state, c.answer.left(n), u"ls"_s, false);
        if (r.outcome == StepOutcome::Incomplete)
            continue;
        // A prefix may wait or complete, but never fail.
        ASSERT_EQ(static_cast<int>(r.outcome), static_cast<int>(StepOutcome::Complete)) << "prefix " << n;
        // Any prefix that completes must give exactly the whole answer's values; a port '66' taken
        // from a cut '6667', for example, would fail here.
        EXPECT_EQ(mainValue(c.state, r), mainValue(c.state, whole)) << "prefix " << n;
        completed = true;
    }
    EXPECT_TRUE(completed);
}
// Each answer ends with a character that closes its last value (a '/' after the server, a line
// break after the cookies, a line feed after the port), so the unfinished whole answer can still
// complete.
INSTANTIATE_TEST_SUITE_P(
    Steps, PrefixTest,
    ::testing::Values(PrefixCase{"Login", QelJsessionID, "<form action=\"http://ls/x\">"},
                      PrefixCase{"LoginPage", QelLoginPage,
                                 "IDENTIFIANT=id1; path=/\r\nJSESSIONID=js1;\r\nSERVERS=ls#web; path=/\r\n"},
                      PrefixCase{"ChatPage", QelSPageChat, "JSESSIONID=js2; path=/\r\n"},
                      PrefixCase{"TempId", QelSTempID, kStep5 + "\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// --- Identity check --------------------------------------------------------------------------------

struct IdentityCase {
    const char *name;
    QString pseudo, alias, pass;
    bool ok;
    TQelError error;
    // Whether checkIdentity reports that the alias was filled in from the pseudo.
    bool replaced;
    // The texts expected after the check, compared only when it passes.
    QString finalPseudo, finalAlias;
};
void PrintTo(const IdentityCase &c, std::ostream *os)
{
    *os << c.name;
}
class IdentityTest : public ::testing::TestWithParam<IdentityCase>
{
};
TEST_P(IdentityTest, Checks)
{
    const IdentityCase &c = GetParam();
    TChatIdentity id;
    id.setPseudo(c.pseudo);
    id.setAlias(c.alias);
    id.setPass(c.pass);
    // checkIdentity changes the identity in place: as the cases show, the pseudo and alias are
    // trimmed and lower-cased, so ' Jean ' becomes 'jean' and 'JeJe' becomes 'jeje'.
    const LoginHandshake::TIdentityCheck check = LoginHandshake::checkIdentity(id);
    EXPECT_EQ(check.ok, c.ok);
    if (!c.ok) {
        EXPECT_EQ(check.error, c.error);
    }
    // aliasReplaced is compared even when the check fails, and there it must stay false.
    EXPECT_EQ(check.aliasReplaced, c.replaced);
    if (c.ok) {
        EXPECT_EQ(id.Pseudo(), c.finalPseudo);
        EXPECT_EQ(id.Alias(), c.finalAlias);
    }
}
// An alias of spaces is replaced by the normalised pseudo ('Jean ' gives 'jean' for both); a
// pseudo or a pass made only of spaces fails with its own error.
INSTANTIATE_TEST_SUITE_P(
    Identities, IdentityTest,
    ::testing::Values(
        IdentityCase{"AllGiven", u" Jean "_s, u"JeJe"_s, u"pw"_s, true, QelEUnknown, false, u"jean"_s,
                     u"jeje"_s},
        IdentityCase{"EmptyAliasTakesPseudo", u"Jean "_s, u"  "_s, u"pw"_s, true, QelEUnknown, true,
                     u"jean"_s, u"jean"_s},
        IdentityCase{"EmptyPseudo", u"  "_s, u"a"_s, u"pw"_s, false, QelEBadTextPseudo, false, {}, {}},
        IdentityCase{"EmptyPass", u"p"_s, u"a"_s, u" "_s, false, QelEBadTextPass, false, {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
