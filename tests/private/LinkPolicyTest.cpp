/*
 * Checks case by case which link texts LinkPolicy opens and as which URL. target must return a
 * valid URL whose text equals the expected one, or an invalid URL for a refused case, and canOpen
 * must agree with that outcome.
 */
#include <LinkPolicy.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct LinkCase {
    const char *name;
    QString link;
    // Expected URL text of the opened link.
    QString opened; // empty: refused
};

class LinkPolicyCase : public ::testing::TestWithParam<LinkCase>
{
};

} // namespace

TEST_P(LinkPolicyCase, OpenedOrRefused)
{
    const LinkCase &c = GetParam();
    const QUrl url = LinkPolicy::target(c.link);
    // An invalid URL counts as the empty string, which is how refused cases are written.
    EXPECT_EQ(url.isValid() ? url.toString() : QString(), c.opened);
    EXPECT_EQ(LinkPolicy::canOpen(c.link), !c.opened.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkPolicyCase,
    ::testing::Values(
        LinkCase{"Http", u"http://exemple.fr/a"_s, u"http://exemple.fr/a"_s},
        LinkCase{"HttpsCapitals", u"HTTPS://exemple.fr"_s, u"https://exemple.fr"_s},
        LinkCase{"Ftp", u"ftp://ftp.exemple.fr/f"_s, u"ftp://ftp.exemple.fr/f"_s},
        LinkCase{"Mailto", u"mailto:a@b.fr"_s, u"mailto:a@b.fr"_s},
        LinkCase{"News", u"news:fr.comp.lang"_s, u"news:fr.comp.lang"_s},
        LinkCase{"Www", u"www.exemple.fr"_s, u"http://www.exemple.fr"_s},
        LinkCase{"WwwWithPort", u"www.exemple.fr:8080/x"_s, u"http://www.exemple.fr:8080/x"_s},
        LinkCase{"FtpForm", u"ftp.exemple.fr"_s, u"ftp://ftp.exemple.fr"_s},
        LinkCase{"BareMail", u"a@b.fr"_s, u"mailto:a@b.fr"_s},
        LinkCase{"File", u"file:///etc/passwd"_s, u""_s}, LinkCase{"Telnet", u"telnet://exemple.fr"_s, u""_s},
        LinkCase{"Javascript", u"javascript:alert(1)"_s, u""_s},
        LinkCase{"Smb", u"smb://serveur/partage"_s, u""_s}, LinkCase{"SchemeOnly", u"http://"_s, u""_s},
        LinkCase{"WebWithoutHost", u"http:///etc/passwd"_s, u""_s},
        LinkCase{"FtpWithoutHost", u"ftp:///home/user/.ssh/id_rsa"_s, u""_s},
        LinkCase{"HttpsEmptyHostWithPort", u"https://:80/x"_s, u""_s}, LinkCase{"Word", u"bonjour"_s, u""_s},
        LinkCase{"Empty", u""_s, u""_s}, LinkCase{"ControlCharacter", u"http://a.fr/\nx"_s, u""_s}),
    [](const auto &info) { return std::string(info.param.name); });
