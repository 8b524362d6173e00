/*
 * Exercises SkinFile in four ways: the built-in light skin, loading a skin.ini with its [Skin] and
 * [Palette] groups plus the style sheet it names, the failure layouts that must give no style
 * sheet and an error text, and rebaseUrls, which rewrites url() references against a skin folder.
 * The bad layouts and the url cases are parameterised rows, each named so gtest prints it
 * readably.
 */
#include "SkinFile.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(SkinFileTest, BuiltInMacPCIsALightStyleSheet)
{
    const TSkin skin = SkinFile::builtIn();
    EXPECT_TRUE(skin.error.isEmpty()) << skin.error.toStdString();
    EXPECT_EQ(skin.name, u"MacPC"_s);
    EXPECT_TRUE(skin.styleSheet.contains(u"QMenuBar"_s));
    EXPECT_TRUE(skin.palette.contains(std::pair{u"Window"_s, u"#ececec"_s}));
}

TEST(SkinFileTest, ReadsNamePaletteAndStyleSheet)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The ini uses CRLF line ends and a single \xe9 byte in Description, which must come back as
    // é. In the palette, "rouge" is not a hex colour and "#12345" has only five digits, so of the
    // listed roles only Window is kept.
    ASSERT_TRUE(testsupport::writeFile(dir.filePath(u"Bleu/skin.ini"_s),
                                       "[Skin]\r\nName=Bleu Nuit\r\nAuthor=Moi\r\nDescription=Fonc\xe9\r\n"
                                       "StyleSheet=qss/style.qss\r\n[Palette]\r\nWindow=#1a1a3c\r\n"
                                       "Text=rouge\r\nBase=#12345\r\nInconnu=#000000\r\n"));
    ASSERT_TRUE(testsupport::writeFile(dir.filePath(u"Bleu/qss/style.qss"_s),
                                       "QWidget { background: url(images/fond.png); color: #e6e6ff; }"));
    const TSkin skin = SkinFile::load(dir.filePath(u"Bleu/skin.ini"_s));
    EXPECT_TRUE(skin.error.isEmpty()) << skin.error.toStdString();
    EXPECT_EQ(skin.name, u"Bleu Nuit"_s);
    EXPECT_EQ(skin.description, u"Foncé"_s);
    // Only well-formed colours of known roles.
    EXPECT_EQ(skin.palette, (QList<std::pair<QString, QString>>{{u"Window"_s, u"#1a1a3c"_s}}));
    // The url in the sheet is resolved against the skin's folder (Bleu/images), not against the
    // qss subfolder the sheet sits in. It is written back inside double quotes.
    EXPECT_EQ(skin.styleSheet, u"QWidget { background: url(\""_s + dir.filePath(u"Bleu/images/fond.png"_s) +
                                   u"\"); color: #e6e6ff; }"_s);
}

// One failing skin layout. A null ini or sheet means that file is not written at all, which
// differs from writing an empty file.
struct BadSkinCase {
    const char *name;
    QByteArray ini;   // null: no skin.ini
    QByteArray sheet; // null: no style.qss
};

// Lets gtest show a failing row by its name instead of dumping raw bytes.
void PrintTo(const BadSkinCase &c, std::ostream *os)
{
    *os << c.name;
}

class BadSkinTest : public ::testing::TestWithParam<BadSkinCase>
{
};

TEST_P(BadSkinTest, GivesNoStyleSheetAndSaysWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // secret.qss sits next to the Skin folder, so the climbing row has a real file it could reach;
    // the sheet must still come back empty.
    ASSERT_TRUE(testsupport::writeFile(dir.filePath(u"secret.qss"_s), "QWidget { color: red; }"));
    if (!GetParam().ini.isNull()) {
        ASSERT_TRUE(testsupport::writeFile(dir.filePath(u"Skin/skin.ini"_s), GetParam().ini));
    }
    if (!GetParam().sheet.isNull()) {
        ASSERT_TRUE(testsupport::writeFile(dir.filePath(u"Skin/style.qss"_s), GetParam().sheet));
    }
    const TSkin skin = SkinFile::load(dir.filePath(u"Skin/skin.ini"_s));
    EXPECT_TRUE(skin.styleSheet.isEmpty());
    EXPECT_FALSE(skin.error.isEmpty());
}

// NoSkinIni writes a sheet but no ini, so the missing ini alone must cause the error.
// HugeStyleSheet writes a style.qss one byte over SkinFile::MaxStyleSheetBytes.
INSTANTIATE_TEST_SUITE_P(
    Skins, BadSkinTest,
    ::testing::Values(
        BadSkinCase{"NoSkinIni", QByteArray(), QByteArray("QWidget {}")},
        BadSkinCase{"NoStyleSheet", QByteArray("[Skin]\r\nName=x\r\n"), QByteArray()},
        BadSkinCase{"ClimbingStyleSheet", QByteArray("[Skin]\r\nStyleSheet=../secret.qss\r\n"), QByteArray()},
        BadSkinCase{"AbsoluteStyleSheet", QByteArray("[Skin]\r\nStyleSheet=/etc/passwd\r\n"), QByteArray()},
        BadSkinCase{"HugeStyleSheet", QByteArray("[Skin]\r\n"),
                    QByteArray(SkinFile::MaxStyleSheetBytes + 1, ' ')}),
    [](const auto &info) { return std::string(info.param.name); });

struct UrlCase {
    const char *name;
    QString sheet;
    QString expected;
};

void PrintTo(const UrlCase &c, std::ostream *os)
{
    *os << c.name;
}

class RebaseUrlTest : public ::testing::TestWithParam<UrlCase>
{
};

TEST_P(RebaseUrlTest, PointsIntoTheSkinFolder)
{
    EXPECT_EQ(SkinFile::rebaseUrls(GetParam().sheet, u"/d/Skins/Bleu"_s), GetParam().expected);
}

// Quotes and inner spaces are dropped before rebasing, so url( 'img/x.png' ) becomes
// url("/d/Skins/Bleu/img/x.png"). Climbing and remote targets become url(""). A ":/" resource path
// and an unclosed url( stay exactly as written.
INSTANTIATE_TEST_SUITE_P(
    Urls, RebaseUrlTest,
    ::testing::Values(UrlCase{"Relative", u"a { image: url(img/x.png); }"_s,
                              u"a { image: url(\"/d/Skins/Bleu/img/x.png\"); }"_s},
                      UrlCase{"Quoted", u"url( 'img/x.png' ) url(\"y.png\")"_s,
                              u"url(\"/d/Skins/Bleu/img/x.png\") url(\"/d/Skins/Bleu/y.png\")"_s},
                      UrlCase{"Climbing", u"url(../../secret.png)"_s, u"url(\"\")"_s},
                      UrlCase{"RemoteAddress", u"url(http://example.com/x.png)"_s, u"url(\"\")"_s},
                      UrlCase{"Resource", u"url(:/skins/x.png)"_s, u"url(:/skins/x.png)"_s},
                      UrlCase{"NoUrl", u"QWidget { color: red; }"_s, u"QWidget { color: red; }"_s},
                      UrlCase{"Unclosed", u"url(img/x.png"_s, u"url(img/x.png"_s}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
