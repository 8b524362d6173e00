/*
 * Tests the face-part picture lists and the pictures composed from them. PictureLists is checked
 * for counts, sizes, formats, distinct pictures and the characters that pick each part.
 * PictureComposer is checked for the key and skin colours it samples, the crop of each nose,
 * recolouring by variant, hands and the money mouth. Further tests cover SpecialPicture,
 * PaidPicture and SmileyPictures, including the inputs that give a null image and repeated calls
 * that return the same cached image. Three helpers scan pixels for an opaque colour or for a fully
 * transparent row or column.
 */
#include "ChatColors.h"
#include "PictureComposer.h"
#include "PictureLists.h"
#include "SmileyPictures.h"
#include "TestSupport.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Only fully opaque pixels count, so a colour seen through partial transparency does not match;
// returns at the first hit.
bool containsColour(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255 && QColor(image.pixel(x, y)).rgb() == colour.rgb())
                return true;
    return false;
}

// True when every pixel of row y has alpha 0; used to check that pictures are cropped to what is
// drawn.
bool rowTransparent(const QImage &image, int y)
{
    for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) != 0)
            return false;
    return true;
}

// The same test down column x.
bool columnTransparent(const QImage &image, int x)
{
    for (int y = 0; y < image.height(); ++y)
        if (qAlpha(image.pixel(x, y)) != 0)
            return false;
    return true;
}

// Every list holds RGB32 pictures, which have no alpha channel. Each hand's bottom right pixel
// must be kBlue.
TEST(PictureLists, CountsAndSizes)
{
    const PictureLists &lists = PictureLists::shared();
    auto check = [](const QImage &image, int w, int h) {
        EXPECT_EQ(image.size(), QSize(w, h));
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
    };
    for (int i = 0; i < PictureLists::kEyesCount; ++i)
        check(lists.eyes(i), 28, 25);
    for (int i = 0; i < PictureLists::kNoseCount; ++i)
        check(lists.nose(i), 28, 25);
    for (int i = 0; i < PictureLists::kMouthCount; ++i)
        check(lists.mouth(i), 28, 25);
    for (int i = 0; i < PictureLists::kHandCount; ++i) {
        check(lists.hand(i), 10, 22);
        EXPECT_EQ(lists.hand(i).pixel(9, 21), PictureLists::kBlue);
    }
    for (int i = 0; i < PictureLists::kSpecialCount; ++i)
        check(lists.special(i), 30, 30);
    for (int i = 0; i < PictureLists::kPaidCount; ++i)
        check(lists.paid(i), 32, 20);
    EXPECT_EQ(PictureLists::kEyesCount, 15);
    EXPECT_EQ(PictureLists::kNoseCount, 11);
    EXPECT_EQ(PictureLists::kMouthCount, 17);
    EXPECT_EQ(PictureLists::kPaidCount, 120);
}

// Pictures are compared by their raw bytes, so two count as one only when every byte matches. Each
// count must equal its list size.
TEST(PictureLists, PicturesOfAListDiffer)
{
    const PictureLists &lists = PictureLists::shared();
    auto distinct = [](int count, auto get) {
        QSet<QByteArray> seen;
        for (int i = 0; i < count; ++i) {
            const QImage image = get(i);
            seen.insert(QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()));
        }
        return int(seen.size());
    };
    EXPECT_EQ(distinct(15, [&](int i) { return lists.eyes(i); }), 15);
    EXPECT_EQ(distinct(11, [&](int i) { return lists.nose(i); }), 11);
    EXPECT_EQ(distinct(17, [&](int i) { return lists.mouth(i); }), 17);
    EXPECT_EQ(distinct(4, [&](int i) { return lists.hand(i); }), 4);
    EXPECT_EQ(distinct(15, [&](int i) { return lists.special(i); }), 15);
    EXPECT_EQ(distinct(120, [&](int i) { return lists.paid(i); }), 120);
}

// Each index follows the position of its character in these strings: P maps to 4 like p, and X to
// 8 like x. Characters outside the lists give -1.
TEST(PictureLists, CharactersOfTheFaceParts)
{
    const QString eyes = u":;8%OB][<>{}('|"_s;
    for (int i = 0; i < eyes.size(); ++i)
        EXPECT_EQ(PictureLists::eyesIndex(eyes[i]), i);
    const QString noses = u"-=oO&*!$#<>"_s;
    for (int i = 0; i < noses.size(); ++i)
        EXPECT_EQ(PictureLists::noseIndex(noses[i]), i);
    const QString mouths = u")/(\\pDoOx}{|*#[$!"_s;
    for (int i = 0; i < mouths.size(); ++i)
        EXPECT_EQ(PictureLists::mouthIndex(mouths[i]), i);
    EXPECT_EQ(PictureLists::mouthIndex(u'P'), 4);
    EXPECT_EQ(PictureLists::mouthIndex(u'X'), 8);
    EXPECT_EQ(PictureLists::eyesIndex(u'D'), -1);
    EXPECT_EQ(PictureLists::noseIndex(u')'), -1);
    EXPECT_EQ(PictureLists::mouthIndex(u'd'), -1);
}

// The key colour is read at (1, 1) of the first eyes picture and the skin colour at (14, 12) of
// the first nose picture, so both follow the lists rather than fixed values.
TEST(PictureComposer, KeyAndSkinColoursAreSampledFromTheLists)
{
    EXPECT_NE(PictureComposer::keyColor(), 0u);
    EXPECT_EQ(PictureComposer::keyColor(), PictureLists::shared().eyes(0).pixel(1, 1));
    EXPECT_EQ(PictureComposer::skinColor(), PictureLists::shared().nose(0).pixel(14, 12));
    EXPECT_NE(PictureComposer::skinColor(), PictureComposer::keyColor());
}

class FaceCrops : public ::testing::TestWithParam<int>
{
};

// For each of the 11 noses, the face composed with that nose, variant -1 and the other indexes at
// 0 has exactly its crop's size, carries alpha, and shows the variant -1 colour.
TEST_P(FaceCrops, FaceHasTheSizeOfItsCrop)
{
    const int nose = GetParam();
    const QRect crop = PictureComposer::faceCrop(nose);
    const QImage face = PictureComposer::composeFace(0, nose, 0, 0, -1);
    ASSERT_FALSE(face.isNull());
    EXPECT_EQ(face.size(), crop.size());
    EXPECT_EQ(face.format(), QImage::Format_ARGB32);
    EXPECT_TRUE(containsColour(face, VariantColor(-1)));
}

INSTANTIATE_TEST_SUITE_P(Noses, FaceCrops, ::testing::Range(0, 11));

TEST(PictureComposer, CropTable)
{
    // A QRect built from two points includes both corners, so the crop from (7, 5) to (21, 19) is
    // 15 x 15 pixels.
    EXPECT_EQ(PictureComposer::faceCrop(0), QRect(QPoint(7, 5), QPoint(21, 19)));
    EXPECT_EQ(PictureComposer::faceCrop(5), QRect(QPoint(3, 1), QPoint(25, 22)));
    EXPECT_EQ(PictureComposer::faceCrop(6).size(), QSize(23, 22));
    EXPECT_EQ(PictureComposer::faceCrop(9).size(), QSize(21, 15));
}

// Variant -1 keeps the yellow skin, and variant 5 paints a light blue with no pixel of the sampled
// skin colour left.
TEST(PictureComposer, VariantRecoloursTheSkin)
{
    const QImage yellow = ComposeFace(u':', u'-', u')', 0, -1);
    const QImage blue = ComposeFace(u':', u'-', u')', 0, 5);
    EXPECT_TRUE(containsColour(yellow, QColor(255, 255, 128)));
    EXPECT_TRUE(containsColour(blue, QColor(192, 192, 255)));
    EXPECT_FALSE(containsColour(blue, QColor::fromRgb(PictureComposer::skinColor())));
    // The corners of a round head are transparent.
    EXPECT_EQ(qAlpha(yellow.pixel(0, 0)), 0);
}

TEST(PictureComposer, MoneyMouthRaisesTheEyes)
{
    // Eyes 0 have a dot at rows 9-10 from column 10; the crop of nose 0 starts at (7, 5).
    const QImage normal = ComposeFace(u':', u'-', u')', 0, -1);
    // Coordinates are in the cropped face, so (3, 3) and (3, 5) sit at (10, 8) and (10, 10) in the
    // eyes picture. With the $ mouth, black moves from row 5 to row 3, two rows higher.
    const QImage money = ComposeFace(u':', u'-', u'$', 0, -1);
    EXPECT_EQ(QColor(normal.pixel(3, 3)), QColor(255, 255, 128));
    EXPECT_EQ(QColor(money.pixel(3, 3)), QColor(Qt::black));
    EXPECT_EQ(QColor(normal.pixel(3, 5)), QColor(Qt::black));
    EXPECT_EQ(QColor(money.pixel(3, 5)), QColor(255, 255, 128));
}

// Hands 5 and 6 add 10 columns and hands 1 to 4 add 20. In both cases column 0 holds drawing, and
// variant 3 colours the hands too.
TEST(PictureComposer, HandsWidenTheFace)
{
    const QImage face = ComposeFace(u':', u'-', u')', 0, -1);
    for (int hands : {5, 6}) {
        const QImage withHand = ComposeFace(u':', u'-', u')', hands, -1);
        EXPECT_EQ(withHand.size(), QSize(face.width() + 10, face.height())) << hands;
        EXPECT_FALSE(columnTransparent(withHand, 0)) << hands;
    }
    for (int hands : {1, 2, 3, 4}) {
        const QImage withHands = ComposeFace(u':', u'-', u')', hands, 3);
        EXPECT_EQ(withHands.size(), QSize(face.width() + 20, face.height())) << hands;
        EXPECT_FALSE(columnTransparent(withHands, 0)) << hands;
        EXPECT_TRUE(containsColour(withHands, VariantColor(3))) << hands;
    }
    // Hands are recoloured with the face.
    const QImage left = ComposeFace(u':', u'-', u')', 5, 7);
    // Column 2 lies within the 10 added columns, where column 0 is shown to hold drawing. An
    // opaque pixel of variant 7 there shows the hand took the face's colour.
    bool handSkin = false;
    for (int y = 0; y < left.height(); ++y)
        handSkin |= QColor(left.pixel(2, y)) == VariantColor(7) && qAlpha(left.pixel(2, y)) == 255;
    EXPECT_TRUE(handSkin);
}

TEST(PictureComposer, PicturesAreMadeOncePerProcess)
{
    // Equal cacheKey values mean both calls return the same image data, not a redrawn copy.
    EXPECT_EQ(ComposeFace(u'8', u'o', u'D', 3, 2).cacheKey(), ComposeFace(u'8', u'o', u'D', 3, 2).cacheKey());
    EXPECT_EQ(SpecialPicture(u'0', u'2', 4).cacheKey(), SpecialPicture(u'0', u'2', 4).cacheKey());
    EXPECT_EQ(PaidPicture(u'0', u'4', u'2').cacheKey(), PaidPicture(u'0', u'4', u'2').cacheKey());
    EXPECT_EQ(SmileyPictures::picture(u"BEER"_s).cacheKey(), SmileyPictures::picture(u"BEER"_s).cacheKey());
}

TEST(PictureComposer, BadCharactersGiveNoPicture)
{
    // An unknown character in any of the three positions gives a null image, while out-of-range
    // hand and variant numbers still give a face.
    EXPECT_TRUE(ComposeFace(u'x', u'-', u')', 0, -1).isNull());
    EXPECT_TRUE(ComposeFace(u':', u')', u')', 0, -1).isNull());
    EXPECT_TRUE(ComposeFace(u':', u'-', u'?', 0, -1).isNull());
    EXPECT_FALSE(ComposeFace(u':', u'-', u')', 42, 77).isNull());
}

TEST(SpecialPicture, NumbersAndCharacters)
{
    // Two digits form n from 0 to 14, and each gives a picture no wider than 30. Each is cropped
    // so its top row and both side columns hold drawing, and only pictures 8 and 11 keep a
    // transparent bottom row.
    for (int n = 0; n < 15; ++n) {
        const QImage picture = SpecialPicture(QChar(u'0' + n / 10), QChar(u'0' + n % 10), -1);
        ASSERT_FALSE(picture.isNull()) << n;
        EXPECT_LE(picture.width(), 30);
        // Cropped to what is drawn: no empty border, but the extra bottom row of pictures 8 and 11.
        EXPECT_FALSE(rowTransparent(picture, 0)) << n;
        EXPECT_FALSE(columnTransparent(picture, 0)) << n;
        EXPECT_FALSE(columnTransparent(picture, picture.width() - 1)) << n;
        EXPECT_EQ(rowTransparent(picture, picture.height() - 1), n == 8 || n == 11) << n;
    }
    EXPECT_TRUE(SpecialPicture(u'1', u'5', -1).isNull());
    EXPECT_TRUE(SpecialPicture(u'1', u'7', -1).isNull());
    EXPECT_TRUE(SpecialPicture(u'a', u'1', -1).isNull());
}

TEST(SpecialPicture, FacesAreRecoloured)
{
    EXPECT_TRUE(containsColour(SpecialPicture(u'0', u'2', 5), VariantColor(5)));
    EXPECT_TRUE(containsColour(SpecialPicture(u'0', u'4', -1), VariantColor(-1)));
    // A missing variant counts as 1 for pictures 13 and 14.
    EXPECT_TRUE(containsColour(SpecialPicture(u'1', u'3', -1), VariantColor(1)));
    EXPECT_TRUE(containsColour(SpecialPicture(u'1', u'4', -1), VariantColor(1)));
    EXPECT_TRUE(containsColour(SpecialPicture(u'1', u'4', 9), VariantColor(9)));
}

TEST(PaidPicture, NumbersAndCharacters)
{
    // Three digits form the index: 119 is the last of the 120 pictures, so 120 and a non-digit
    // give null.
    const QImage last = PaidPicture(u'1', u'1', u'9');
    ASSERT_FALSE(last.isNull());
    EXPECT_EQ(last.size(), QSize(32, 20));
    EXPECT_TRUE(PaidPicture(u'1', u'2', u'0').isNull());
    EXPECT_TRUE(PaidPicture(u'0', u'x', u'0').isNull());
    EXPECT_FALSE(PaidPicture(u'0', u'0', u'0').isNull());
}

TEST(SmileyPictures, EveryNameHasAPicture)
{
    QSet<QByteArray> seen;
    // Every named smiley must have a kSize square picture and a fallback. Whether all 45 pictures
    // differ is checked only when emojiFontAvailable reports a font.
    for (const QString &name : SmileyPictures::names()) {
        const QImage picture = SmileyPictures::picture(name);
        ASSERT_FALSE(picture.isNull()) << name.toStdString();
        EXPECT_EQ(picture.size(), QSize(SmileyPictures::kSize, SmileyPictures::kSize));
        EXPECT_FALSE(SmileyPictures::fallbackPicture(name).isNull());
        seen.insert(QByteArray(reinterpret_cast<const char *>(picture.constBits()), picture.sizeInBytes()));
    }
    EXPECT_EQ(SmileyPictures::names().size(), 45);
    if (SmileyPictures::emojiFontAvailable()) {
        EXPECT_EQ(seen.size(), 45);
    }
    EXPECT_TRUE(SmileyPictures::picture(u"NOPE"_s).isNull());
}

} // namespace
