/*
 * Checks how RoomNameDrawing reads and paints room names. scan splits a name into face pieces
 * (three characters, plus an optional following digit as the variant), numbered picture pieces
 * ("@" and three digits) and plain-character runs. The Missing mode decides whether a number with
 * no artwork still becomes a picture. displayName and searchDisplayName turn a key into its
 * room-list and search forms. The paint tests compare the returned pen position and the painted
 * pixels with images made by PictureComposer's ComposeFace and PaidPicture.
 */
#include "RoomNameDrawing.h"
#include "PictureComposer.h"
#include "TestSupport.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Piece = TRoomNamePiece;
using Missing = RoomNameDrawing::MissingPicture;

// Joins the piece descriptions so a failing case prints readable text. The comparison below then
// checks the pieces themselves, including fields that describe may not show.
QString describe(const QList<Piece> &pieces)
{
    QStringList parts;
    for (const Piece &p : pieces)
        parts << p.describe();
    return parts.join(u", "_s);
}

struct ScanCase {
    const char *name;
    QString text;
    Missing missing;
    QList<Piece> expected;
};

void PrintTo(const ScanCase &c, std::ostream *os)
{
    *os << c.name;
}

class RoomNameScan : public ::testing::TestWithParam<ScanCase>
{
};

TEST_P(RoomNameScan, Pieces)
{
    const ScanCase &c = GetParam();
    const QList<Piece> pieces = RoomNameDrawing::scan(c.text, c.missing);
    EXPECT_EQ(describe(pieces), describe(c.expected));
    EXPECT_EQ(pieces, c.expected);
}

// A digit right after a face becomes its variant (":-)5" gives 5), and without one the variant is
// -1. "@042" gives picture 42. Fewer than three characters after "@", or fewer than three face
// characters, stay text.
const ScanCase kScanCases[] = {
    {"FaceWithVariant",
     u":-)5abc"_s,
     Missing::Skip,
     {Piece::face(u':', u'-', u')', 5), Piece::characters(u"abc"_s)}},
    {"FaceWithoutVariant",
     u":-)abc"_s,
     Missing::Skip,
     {Piece::face(u':', u'-', u')', -1), Piece::characters(u"abc"_s)}},
    {"PictureWithoutArtwork", u"@123x"_s, Missing::Skip, {Piece::picture(123), Piece::characters(u"x"_s)}},
    {"PictureExisting",
     u"a@042b"_s,
     Missing::Skip,
     {Piece::characters(u"a"_s), Piece::picture(42), Piece::characters(u"b"_s)}},
    {"TwoDigitsAreText", u"@12x"_s, Missing::Skip, {Piece::characters(u"@12x"_s)}},
    {"TwoCharactersNoFace", u":)"_s, Missing::Skip, {Piece::characters(u":)"_s)}},
    {"TwoCharactersNoPicture", u"@1"_s, Missing::Skip, {Piece::characters(u"@1"_s)}},
    {"Empty", QString(), Missing::Skip, {}},
    {"PlainName", u"France 2"_s, Missing::Skip, {Piece::characters(u"France 2"_s)}},
    {"FaceAtEnd", u"Hi;o)"_s, Missing::Skip, {Piece::characters(u"Hi"_s), Piece::face(u';', u'o', u')', -1)}},
    {"FaceCutShort", u"ab:-"_s, Missing::Skip, {Piece::characters(u"ab:-"_s)}},
    {"PictureCutShort", u"ab@12"_s, Missing::Skip, {Piece::characters(u"ab@12"_s)}},
    {"TwoFaces",
     u"8-P:-)9"_s,
     Missing::Skip,
     {Piece::face(u'8', u'-', u'P', -1), Piece::face(u':', u'-', u')', 9)}},
    {"SearchMissingPictureIsText", u"@123x"_s, Missing::AsText, {Piece::characters(u"@123x"_s)}},
    {"SearchMissingThenFace",
     u"@999:-)"_s,
     Missing::AsText,
     {Piece::characters(u"@999"_s), Piece::face(u':', u'-', u')', -1)}},
    {"SearchExistingPicture", u"@007x"_s, Missing::AsText, {Piece::picture(7), Piece::characters(u"x"_s)}},
};

INSTANTIATE_TEST_SUITE_P(Cases, RoomNameScan, ::testing::ValuesIn(kScanCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct DisplayCase {
    const char *name;
    QString key;
    QString roomList;
    QString search;
};

class RoomDisplayName : public ::testing::TestWithParam<DisplayCase>
{
};

TEST_P(RoomDisplayName, Forms)
{
    const DisplayCase &c = GetParam();
    EXPECT_EQ(RoomNameDrawing::displayName(c.key), c.roomList);
    EXPECT_EQ(RoomNameDrawing::searchDisplayName(c.key), c.search);
}

// "#0" is dropped and "#12" becomes " 12". Without a "#" the list form adds a trailing space and
// the search form does not. Only the last "#" becomes a space, as "a#b#0" shows. An empty key
// gives " " and an empty string.
const DisplayCase kDisplayCases[] = {
    {"InstanceZero", u"France#0"_s, u"France"_s, u"France"_s},
    {"InstanceTwelve", u"France#12"_s, u"France 12"_s, u"France 12"_s},
    {"NoHash", u"Chat"_s, u"Chat "_s, u"Chat"_s},
    {"EmptyInstance", u"Chat#"_s, u"Chat "_s, u"Chat "_s},
    {"TwoHashes", u"a#b#0"_s, u"a b#0"_s, u"a b#0"_s},
    {"Empty", QString(), u" "_s, QString()},
};

INSTANTIATE_TEST_SUITE_P(Cases, RoomDisplayName, ::testing::ValuesIn(kDisplayCases),
                         [](const auto &info) { return std::string(info.param.name); });

// paintName returns the pen position after the name: from 0, the face width plus 2 plus the
// advance of "abc".
TEST(RoomNamePaint, PenMovesByPictureWidthPlusTwoAndTextWidth)
{
    QImage canvas(400, 22, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    const QRect item(0, 0, 400, 22);
    const QFontMetrics metrics(painter.font());

    const QImage face = ComposeFace(u':', u'-', u')', 0, 5);
    ASSERT_FALSE(face.isNull());
    EXPECT_EQ(RoomNameDrawing::paintName(painter, item, 0, u":-)5abc"_s),
              face.width() + 2 + metrics.horizontalAdvance(u"abc"_s));
    // A numbered picture without artwork uses its characters and moves the pen by 2 in the room list.
    EXPECT_EQ(RoomNameDrawing::paintName(painter, item, 10, u"@123x"_s),
              10 + 2 + metrics.horizontalAdvance(u"x"_s));
    // A picture with artwork moves the pen by its width plus 2.
    const QImage paid = PaidPicture(u'0', u'4', u'2');
    ASSERT_FALSE(paid.isNull());
    EXPECT_EQ(RoomNameDrawing::paintName(painter, item, 0, u"@042"_s), paid.width() + 2);
    painter.end();
}

// The picture must sit at top = (22 - height) / 2; a 16-pixel-high picture would give top 3.
// Pixels above and below it in its middle column stay white.
TEST(RoomNamePaint, PictureIsCentredVertically)
{
    QImage canvas(100, 22, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    const QImage paid = PaidPicture(u'0', u'4', u'2');
    ASSERT_FALSE(paid.isNull());
    RoomNameDrawing::paint(painter, QRect(0, 0, 100, 22), 0, {Piece::picture(42)});
    painter.end();
    const int top = (22 - paid.height()) / 2;
    for (int y = 0; y < 22; ++y) {
        const bool inside = y >= top && y < top + paid.height();
        if (!inside) {
            EXPECT_EQ(canvas.pixel(paid.width() / 2, y), QColor(Qt::white).rgb()) << "row " << y;
        }
    }
    // The expected block is the picture drawn over white, so its transparent pixels compare as
    // white, like the canvas.
    QImage expected(paid.size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter(&expected).drawImage(0, 0, paid);
    EXPECT_EQ(canvas.copy(0, top, paid.width(), paid.height()), expected);
}

} // namespace
