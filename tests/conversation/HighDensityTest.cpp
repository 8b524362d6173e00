/*
 * Checks that every picture drawn by code can be made for a screen's device pixel ratio. Each
 * producer in one table is called at ratio 1 and at a denser ratio. The dense result must carry a
 * whole-number scale, hold that many times the pixels, and keep the same device-independent size.
 * A second table checks that a dense picture is drawn again rather than enlarged, and that it
 * brings in no colour absent at scale 1. Further tests cover ratio-to-scale rounding, tab icons,
 * and images put into a chat document, and an optional sheet can be written to disk for viewing
 * side by side.
 */
#include "ChatColors.h"
#include "ChatTextRenderer.h"
#include "DocumentChatView.h"
#include "PictureComposer.h"
#include "PictureLists.h"
#include "QuickNoteIcon.h"
#include "SmileyPictures.h"
#include "TabIcons.h"
#include "TabRules.h"
#include "TestSupport.h"

#include <QDir>
#include <QIcon>
#include <QPainter>
#include <QSet>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Every picture drawn by code, asked for a device pixel ratio.
struct Producer {
    const char *name;
    std::function<QImage(qreal ratio)> make;
};

// Shared by the ratio cases and the screenshot sheet. Each entry's name becomes part of a
// generated test name, so names must stay unique and use only letters, digits and underscores.
const Producer kProducers[] = {
    {"Face", [](qreal r) { return ComposeFace(u':', u'-', u')', 0, -1, r); }},
    {"FaceVariantTwoHands", [](qreal r) { return ComposeFace(u'8', u'o', u'D', 3, 5, r); }},
    {"FaceOneHand", [](qreal r) { return ComposeFace(u':', u'-', u')', 6, -1, r); }},
    {"FaceMoneyMouth", [](qreal r) { return ComposeFace(u'B', u'$', u'$', 0, 2, r); }},
    {"FaceLongHair", [](qreal r) { return ComposeFace(u';', u'#', u'p', 1, -1, r); }},
    {"SpecialRecoloured", [](qreal r) { return SpecialPicture(u'0', u'2', 7, r); }},
    {"SpecialExtraRow", [](qreal r) { return SpecialPicture(u'0', u'8', -1, r); }},
    {"SpecialCap", [](qreal r) { return SpecialPicture(u'1', u'3', -1, r); }},
    {"Numbered", [](qreal r) { return PaidPicture(u'1', u'1', u'9', r); }},
    {"Smiley", [](qreal r) { return SmileyPictures::picture(u"SMILE"_s, r); }},
    {"SmileyStandIn", [](qreal r) { return SmileyPictures::fallbackPicture(u"BEER"_s, r); }},
    {"QuickNote", [](qreal r) { return QuickNoteIcon::pixmap(r).toImage(); }},
    {"TabIcon", [](qreal r) { return TabIcons::tabPixmap(TabRules::IconPrivate, r).toImage(); }},
};

// One producer at one ratio. The scale is the whole-number device pixel ratio the picture is
// expected to carry; it is written out per case, not computed from the ratio.
struct RatioCase {
    const Producer *producer;
    qreal ratio;
    int scale;
};

// Lets gtest print a failing case as its producer name and ratio instead of the struct's raw
// bytes.
void PrintTo(const RatioCase &c, std::ostream *os)
{
    *os << c.producer->name << " at " << c.ratio;
}

// Three ratios per producer: 2.0 gives scale 2, 1.5 rounds up to scale 2, and 3.0 gives scale 3,
// matching the scaleFor expectations further down. Each case points into kProducers, which lives
// for the whole run.
std::vector<RatioCase> ratioCases()
{
    std::vector<RatioCase> cases;
    for (const Producer &p : kProducers) {
        cases.push_back({&p, 2.0, 2});
        cases.push_back({&p, 1.5, 2});
        cases.push_back({&p, 3.0, 3});
    }
    return cases;
}

class HighDensityTest : public ::testing::TestWithParam<RatioCase>
{
};

// The picture carries its scale as device pixel ratio, holds that many more pixels, and keeps its
// size on screen.
TEST_P(HighDensityTest, DrawnForTheRatioWithTheSameSizeOnScreen)
{
    // Worked example at ratio 1.5 (scale 2): a plain picture of 20 x 14 must come back as 40 x 28
    // with device pixel ratio 2. Its device-independent size, 40/2 x 28/2, then equals the plain
    // 20 x 14.
    const RatioCase &c = GetParam();
    const QImage plain = c.producer->make(1.0);
    const QImage dense = c.producer->make(c.ratio);
    // A null image would make the size checks meaningless, so the test stops here.
    ASSERT_FALSE(plain.isNull());
    ASSERT_FALSE(dense.isNull());
    EXPECT_EQ(plain.devicePixelRatio(), 1.0);
    EXPECT_EQ(dense.devicePixelRatio(), qreal(c.scale));
    EXPECT_EQ(dense.size(), plain.size() * c.scale);
    EXPECT_EQ(dense.deviceIndependentSize(), QSizeF(plain.size()));
}

// The suffix is the ratio times ten, giving names such as Face_20, Face_15 and Face_30, since a
// decimal point is not allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Pictures, HighDensityTest, ::testing::ValuesIn(ratioCases()), [](const auto &info) {
    return std::string(info.param.producer->name) + "_" + std::to_string(int(info.param.ratio * 10));
});

// Converting to ARGB32 first makes pixel() return one packed value per colour whatever the source
// format, so sets taken from different images can be compared.
QSet<QRgb> colours(const QImage &image)
{
    QSet<QRgb> set;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            set.insert(argb.pixel(x, y));
    return set;
}

// Whether every 2 x 2 block is one colour: the picture would then be the small one blown up.
bool onlyDoubledPixels(const QImage &image)
{
    // Steps over 2 x 2 blocks from the top left, leaving out an odd last row or column. Returns
    // false at the first block whose four pixels differ.
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p)
                return false;
        }
    return true;
}

// Kept apart from Producer so this suite can list only the pictures expected to show finer detail
// at scale 2.
struct PixelCase {
    const char *name;
    std::function<QImage(qreal ratio)> make;
};

void PrintTo(const PixelCase &c, std::ostream *os)
{
    *os << c.name;
}

class DrawnPixelsTest : public ::testing::TestWithParam<PixelCase>
{
};

// Faces and pictures are drawn again at the larger scale (finer curves), not blown up, and with the
// colours of scale 1 only: no blended edge colour, so the transparent and skin colours stay exact.
TEST_P(DrawnPixelsTest, FinerButTheSameColours)
{
    // Ratio 2 is used because the doubled-pixel check works on 2 x 2 blocks. Subtracting every
    // scale-1 colour from the dense set must leave nothing; any colour left would be new, such as
    // a blended edge.
    const QImage plain = GetParam().make(1.0);
    const QImage dense = GetParam().make(2.0);
    EXPECT_FALSE(onlyDoubledPixels(dense));
    EXPECT_TRUE(colours(dense).subtract(colours(plain)).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, DrawnPixelsTest,
    ::testing::Values(PixelCase{"Face", [](qreal r) { return ComposeFace(u':', u'-', u')', 0, -1, r); }},
                      PixelCase{"FaceHands", [](qreal r) { return ComposeFace(u'8', u'o', u'D', 3, 5, r); }},
                      PixelCase{"Special", [](qreal r) { return SpecialPicture(u'0', u'2', 7, r); }},
                      PixelCase{"Moon", [](qreal r) { return SpecialPicture(u'0', u'6', -1, r); }}),
    [](const auto &info) { return std::string(info.param.name); });

// The dense face must hold the variant colour and no skin colour. Both are ORed with 0xFF000000 so
// they compare against the fully opaque ARGB values that colours() collects.
TEST(HighDensity, VariantColourReplacesTheSkinAtEveryScale)
{
    const QImage dense = ComposeFace(u':', u'-', u')', 0, 5, 2.0);
    const QSet<QRgb> set = colours(dense);
    EXPECT_FALSE(set.contains(PictureComposer::skinColor() | 0xFF000000));
    EXPECT_TRUE(set.contains(VariantColor(5).rgb() | 0xFF000000));
    // Corners outside the head are transparent.
    EXPECT_EQ(qAlpha(dense.pixel(0, 0)), 0);
}

// Ratios round up to a whole scale (1.25 to 2, 2.5 to 3), are raised to 1 below 1, and are capped
// at kMaxScale. The scale-2 lists hold pictures twice the scale-1 sizes checked in the picture
// tests: 56 x 50 against 28 x 25, and 64 x 40 against 32 x 20.
TEST(HighDensity, ScalesOfRatios)
{
    EXPECT_EQ(PictureLists::scaleFor(1.0), 1);
    EXPECT_EQ(PictureLists::scaleFor(1.25), 2);
    EXPECT_EQ(PictureLists::scaleFor(1.5), 2);
    EXPECT_EQ(PictureLists::scaleFor(2.0), 2);
    EXPECT_EQ(PictureLists::scaleFor(2.5), 3);
    EXPECT_EQ(PictureLists::scaleFor(9.0), PictureLists::kMaxScale);
    EXPECT_EQ(PictureLists::scaleFor(0.5), 1);
    EXPECT_EQ(PictureLists::shared(2).eyes(0).size(), QSize(56, 50));
    EXPECT_EQ(PictureLists::shared(2).paid(0).size(), QSize(64, 40));
}

// For every icon, asking for 16 x 16 at ratio 2 must give a 32 x 32 pixmap carrying ratio 2, and
// asking at ratio 1 must still give 16 x 16 pixels.
TEST(HighDensity, TabIconsHoldEveryScale)
{
    const QList<QIcon> icons = TabIcons::tabIcons();
    ASSERT_EQ(icons.size(), TabRules::IconCount);
    for (const QIcon &icon : icons) {
        const QPixmap two = icon.pixmap(QSize(16, 16), 2.0);
        EXPECT_EQ(two.devicePixelRatio(), 2.0);
        EXPECT_EQ(two.size(), QSize(32, 32));
        const QPixmap one = icon.pixmap(QSize(16, 16), 1.0);
        EXPECT_EQ(one.size(), QSize(16, 16));
    }
}

// In a conversation the pictures of a dense screen take the size of the plain ones, under the same
// keys.
TEST(HighDensity, ConversationKeepsKeysAndSizes)
{
    // Both documents get the same text and style 24; only the second has pictureRatio 2. The
    // assertion below expects exactly four image fragments in each.
    const QString text = u"salut :-) #02 @042 :)"_s;
    QTextDocument plainDoc;
    QTextDocument denseDoc;
    DocumentChatView plain(&plainDoc);
    DocumentChatView dense(&denseDoc);
    TRenderOptions options;
    RenderChatText(plain, text, 24, options);
    options.pictureRatio = 2.0;
    RenderChatText(dense, text, 24, options);

    // Walks blocks and then their fragments in document order, so index i in both lists refers to
    // the same picture.
    auto imageFormats = [](QTextDocument &doc) {
        QList<QTextImageFormat> formats;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat())
                    formats << it.fragment().charFormat().toImageFormat();
        return formats;
    };
    const QList<QTextImageFormat> a = imageFormats(plainDoc);
    const QList<QTextImageFormat> b = imageFormats(denseDoc);
    ASSERT_EQ(a.size(), 4);
    ASSERT_EQ(b.size(), a.size());
    // An equal name and equal layout width and height show the dense document registers each
    // picture under the plain key at the plain size. The stored resource must still carry ratio 2
    // and twice the layout width in pixels.
    for (qsizetype i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].name(), b[i].name());
        EXPECT_EQ(a[i].width(), b[i].width());
        EXPECT_EQ(a[i].height(), b[i].height());
        const QImage picture =
            denseDoc.resource(QTextDocument::ImageResource, QUrl(b[i].name())).value<QImage>();
        EXPECT_EQ(picture.devicePixelRatio(), 2.0) << b[i].name().toStdString();
        EXPECT_EQ(picture.width(), int(b[i].width()) * 2) << b[i].name().toStdString();
    }
}

// With ORBELIA_SCREENSHOT_DIR set, writes a sheet for the eye: on top every picture as a 200 % screen
// showed it before (scale 1 blown up), below the same picture drawn for ratio 2.
TEST(HighDensity, SheetForTheEye)
{
    // Skipped unless the variable names a folder, so normal runs write nothing.
    const QByteArray folder = qgetenv("ORBELIA_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "ORBELIA_SCREENSHOT_DIR not set";
    // Each producer gets a 64-pixel-wide column between 16-pixel margins, over two 64-pixel rows.
    // The top row holds the scale-1 picture enlarged without smoothing; the bottom row holds the
    // ratio-2 picture.
    QImage sheet(2 * 16 + 64 * int(std::size(kProducers)), 2 * 16 + 2 * 64, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    int x = 16;
    for (const Producer &producer : kProducers) {
        const QImage plain = producer.make(1.0);
        p.drawImage(QPoint(x, 16),
                    plain.scaled(plain.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        QImage dense = producer.make(2.0);
        dense.setDevicePixelRatio(1.0); // device pixels, as the screen shows them
        p.drawImage(QPoint(x, 16 + 64), dense);
        x += 64;
    }
    // Painting is ended before saving so the painter no longer holds the image.
    p.end();
    EXPECT_TRUE(sheet.save(QDir(QString::fromLocal8Bit(folder)).filePath(u"hidpi-pictures.png"_s)));
}

} // namespace
