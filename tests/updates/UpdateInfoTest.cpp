/*
 * Tests the static parsing helpers of UpdateInfo. readFields() takes a room and a message out of
 * fetched text, compareVersions() orders version strings, and readOffer() with isNewer() reads the
 * updater block. The field and version checks are parameter tables whose case names become the
 * test names, through the name lambda and PrintTo(). Each readFields() row starts from fixed room
 * and message values, so a row can show whether a field is replaced or left as it was.
 */
#include "UpdateInfo.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// room and info are the values expected after readFields() runs on text.
struct FieldsCase {
    const char *name;
    QString text;
    QString room; // expected DefaultRoom, starting from "france"
    QString info; // expected InfoMessage, starting from "ancien message"
};

// With this, gtest prints the case name for a failing parameter instead of its raw bytes.
void PrintTo(const FieldsCase &c, std::ostream *os)
{
    *os << c.name;
}

class UpdateFieldsTest : public ::testing::TestWithParam<FieldsCase>
{
};

TEST_P(UpdateFieldsTest, ReadsRoomAndMessage)
{
    QString room = u"france"_s;
    QString info = u"ancien message"_s;
    UpdateInfo::readFields(GetParam().text, room, info);
    EXPECT_EQ(room, GetParam().room);
    EXPECT_EQ(info, GetParam().info);
}

// Same text as the starting message, so a row expecting kOld means the message was left unchanged.
const QString kOld = u"ancien message"_s;

// The rows show these rules. The message is replaced, possibly by an empty string, only when an
// upper-case "SALON:" is present, and the room only when a non-blank value follows it. The room
// runs to the end of the text, CRLF included. The info value is read after the first marker
// matched in any case and stops at ';' or at the end. So "Infosorbe:premier;INFOSORBE:second"
// gives "premier", while "INFOSORBE:abc SALON:Nice" gives "abc SALON:Nice".
INSTANTIATE_TEST_SUITE_P(
    Texts, UpdateFieldsTest,
    ::testing::Values(
        FieldsCase{"SalonParis", u"#version\r\nSALON:Paris"_s, u"Paris"_s, QString()},
        FieldsCase{"SalonParisThenMoreText", u"#version\r\nSALON:Paris\r\net la suite"_s,
                   u"Paris\r\net la suite"_s, QString()},
        FieldsCase{"InfoWithoutSalonLeavesMessage", u"#version\r\nINFOSORBE:Bonjour;\r\n"_s, u"france"_s,
                   kOld},
        FieldsCase{"InfoAndSalon", u"#v\r\nINFOSORBE:Bonjour à tous;\r\nSALON:Lyon"_s, u"Lyon"_s,
                   u"Bonjour à tous"_s},
        FieldsCase{"SalonAloneEmptiesMessage", u"#v\r\nSALON:Lyon"_s, u"Lyon"_s, QString()},
        FieldsCase{"LowercaseSalonIsNotPresent", u"#v\r\nINFOSORBE:x;\r\nsalon:Lyon"_s, u"france"_s, kOld},
        FieldsCase{"LowercaseInfoIsNotPresent", u"#v\r\ninfosorbe:x;\r\nSALON:Lyon"_s, u"Lyon"_s, QString()},
        FieldsCase{"ValueAfterFirstMarkerInAnyCase", u"Infosorbe:premier;INFOSORBE:second;SALON:Nice"_s,
                   u"Nice"_s, u"premier"_s},
        FieldsCase{"RoomAfterFirstMarkerInAnyCase", u"Salon:Brest\r\nSALON:Nice"_s, u"Brest\r\nSALON:Nice"_s,
                   QString()},
        FieldsCase{"InfoWithoutSemicolonRunsToTheEnd", u"INFOSORBE:abc SALON:Nice"_s, u"Nice"_s,
                   u"abc SALON:Nice"_s},
        FieldsCase{"InfosorbeWithoutColon", u"INFOSORBE Bonjour;SALON:Nice"_s, u"Nice"_s, QString()},
        FieldsCase{"EmptyInfo", u"INFOSORBE:;SALON:Nice"_s, u"Nice"_s, QString()},
        FieldsCase{"EmptyRoomKeepsDefault", u"#v\r\nSALON:"_s, u"france"_s, QString()},
        FieldsCase{"BlankRoomKeepsDefault", u"#v\r\nSALON: \r\n"_s, u"france"_s, QString()},
        FieldsCase{"EmptyText", QString(), u"france"_s, kOld},
        FieldsCase{"FailedFetch", u" "_s, u"france"_s, kOld},
        FieldsCase{"HtmlPage", u"<html><body>404</body></html>"_s, u"france"_s, kOld}),
    [](const auto &info) { return std::string(info.param.name); });

struct VersionCase {
    const char *name;
    QString a;
    QString b;
    int expected;
};

void PrintTo(const VersionCase &c, std::ostream *os)
{
    *os << c.name;
}

class VersionTest : public ::testing::TestWithParam<VersionCase>
{
};

TEST_P(VersionTest, ComparesByNumber)
{
    // Swapping the arguments must negate the result, so each row checks both orders.
    EXPECT_EQ(UpdateInfo::compareVersions(GetParam().a, GetParam().b), GetParam().expected);
    EXPECT_EQ(UpdateInfo::compareVersions(GetParam().b, GetParam().a), -GetParam().expected);
}

// Parts compare as numbers, so 10 > 9 and "1.10" is newer than "1.9". A missing part counts as
// zero. Text that cannot be read, such as "abc", the empty string or a negative part, sorts below
// "0.1".
INSTANTIATE_TEST_SUITE_P(Versions, VersionTest,
                         ::testing::Values(VersionCase{"Equal", u"1.4.2"_s, u"1.4.2"_s, 0},
                                           VersionCase{"NewerPatch", u"1.4.3"_s, u"1.4.2"_s, 1},
                                           VersionCase{"NumbersNotText", u"1.10"_s, u"1.9"_s, 1},
                                           VersionCase{"MissingPartIsZero", u"1.4"_s, u"1.4.0"_s, 0},
                                           VersionCase{"LongerIsNewer", u"1.4.2.1"_s, u"1.4.2"_s, 1},
                                           VersionCase{"UnreadableBelow", u"abc"_s, u"0.1"_s, -1},
                                           VersionCase{"EmptyBelow", QString(), u"0.1"_s, -1},
                                           VersionCase{"NegativeUnreadable", u"1.-5"_s, u"1.0"_s, -1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(UpdateOfferTest, ReadsTheUpdaterPartBeforeTheRoom)
{
    // The second "Version=9.9" after the room marker is not taken. The relative link
    // "/telechargement/" is resolved against the host and port of the address it was fetched from.
    const auto offer = UpdateInfo::readOffer(
        u"#Orbelia\r\n[Orbelia]\r\nVersion=1.5.0\r\nDate=01/02/2027\r\nLien=/telechargement/\r\n"
        u"INFOSORBE:x;\r\nSALON:Paris\r\nVersion=9.9"_s,
        u"http://127.0.0.1:18081/update.nfo"_s);
    EXPECT_EQ(offer.version, u"1.5.0"_s);
    EXPECT_EQ(offer.date, u"01/02/2027"_s);
    EXPECT_EQ(offer.link, u"http://127.0.0.1:18081/telechargement/"_s);
    EXPECT_EQ(offer.fileName, u"Orbelia 1.5.0"_s);
    EXPECT_TRUE(UpdateInfo::isNewer(offer, u"1.4.2"_s));
    // "1.5" equals "1.5.0" because missing parts are zero, so the offer is not newer.
    EXPECT_FALSE(UpdateInfo::isNewer(offer, u"1.5"_s));
}

TEST(UpdateOfferTest, OnlyWebLinksAreKept)
{
    for (const QString &link :
         {u"file:///etc/passwd"_s, u"javascript:alert(1)"_s, u"ftp://h/x"_s, u"http://"_s}) {
        const auto offer = UpdateInfo::readOffer(u"#\r\nVersion=2.0\r\nLien="_s + link);
        EXPECT_TRUE(offer.link.isEmpty()) << link.toStdString();
    }
    EXPECT_EQ(UpdateInfo::readOffer(u"#\r\nLien=https://orbelia.example/dl"_s).link,
              u"https://orbelia.example/dl"_s);
}

TEST(UpdateOfferTest, LinesEndedByCarriageReturnsAloneAreLinesToo)
{
    // A text saved with the old line ends (CR alone) must not read as one line whose version runs on
    // into the date and the link.
    const auto offer = UpdateInfo::readOffer(u"#Orbelia\r[Orbelia]\rVersion=1.5.0\rDate=01/02/2027\r"
                                             u"Lien=https://orbelia.example/dl\rFichier=o.tar.gz\r"_s);
    EXPECT_EQ(offer.version, u"1.5.0"_s);
    EXPECT_EQ(offer.date, u"01/02/2027"_s);
    EXPECT_EQ(offer.link, u"https://orbelia.example/dl"_s);
    EXPECT_EQ(offer.fileName, u"o.tar.gz"_s);
}

TEST(UpdateOfferTest, TextWithoutHashOffersNothing)
{
    const auto offer = UpdateInfo::readOffer(u"Version=9.0\r\nLien=http://h/"_s);
    // With no '#' line the version stays empty, and an empty version is never newer.
    EXPECT_TRUE(offer.version.isEmpty());
    EXPECT_FALSE(UpdateInfo::isNewer(offer, u"1.4.2"_s));
}

} // namespace
