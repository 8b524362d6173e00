/*
 * Checks the application icon that TabIcons builds. It must offer exactly the icon theme's sizes,
 * and each size must match, within a small per-channel tolerance, the PNG installed in the build
 * tree for the desktop. Its SVG source must hold the colours the tray frames recolour. The tray's
 * first frame must equal the icon, and its attention frame must turn a blue-dominant point
 * red-dominant.
 */
#include "TabIcons.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

const QList<int> kThemeSizes = {16, 22, 24, 32, 48, 64, 128, 256};

QString installedPng(int size)
{
    // The "%1x%1" folder takes the size twice, so 48 gives
    // data/icons/48x48/apps/fr.orbelia.Orbelia.png.
    return testpaths::built(QStringLiteral("data/icons/%1x%1/apps/fr.orbelia.Orbelia.png")).arg(size);
}

QImage drawn(const QIcon &icon, int size)
{
    // Both pictures are converted to ARGB32, so pixel() returns values in one format whatever the
    // source.
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The largest difference of one colour channel between two pictures of the same size.
int largestDifference(const QImage &a, const QImage &b)
{
    // Each channel is compared, alpha included, and the largest absolute gap is kept; the caller
    // must make sure both images have the same size.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

TEST(ApplicationIcon, ComesInEverySizeOfTheIconTheme)
{
    EXPECT_EQ(TabIcons::applicationIconSizes(), kThemeSizes);
    QList<int> sizes;
    for (const QSize &size : TabIcons::applicationIcon().availableSizes()) {
        EXPECT_EQ(size.width(), size.height());
        sizes.append(size.width());
    }
    // The order of availableSizes is not relied on, so the sizes are sorted before comparing.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, kThemeSizes);
}

class ApplicationIconSize : public ::testing::TestWithParam<int>
{
};

// The window's icon and the installed desktop icon are the same picture, drawn from one SVG.
TEST_P(ApplicationIconSize, IsThePictureInstalledForTheDesktop)
{
    const int size = GetParam();
    const QImage installed = QImage(installedPng(size)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(installed.isNull()) << installedPng(size).toStdString();
    const QImage own = drawn(TabIcons::applicationIcon(), size);
    ASSERT_EQ(own.size(), installed.size());
    // A gap of at most 4 per channel is allowed between the installed file and the icon drawn at
    // run time.
    EXPECT_LE(largestDifference(own, installed), 4);
    // An orb indeed: opaque in the middle, transparent in the corners.
    EXPECT_EQ(qAlpha(own.pixel(size / 2, size / 2)), 255);
    EXPECT_EQ(qAlpha(own.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(own.pixel(size - 1, 0)), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ApplicationIconSize, ::testing::ValuesIn(kThemeSizes),
                         [](const auto &info) { return std::to_string(info.param) + "px"; });

TEST(ApplicationIcon, PictureHoldsTheColoursTheTrayRecolours)
{
    QFile file(u":/icons/fr.orbelia.Orbelia.svg"_s);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    const QColor glow(60, 110, 200);
    // The SVG must contain both the glow colour and its darker(220) variant as "#rrggbb" names.
    EXPECT_TRUE(svg.contains(glow.name().toLatin1()));
    EXPECT_TRUE(svg.contains(glow.darker(220).name().toLatin1())) << glow.darker(220).name().toStdString();
}

TEST(TrayFrames, RestOnTheApplicationIconAndGlowOrangeForAttention)
{
    const QList<QIcon> frames = TabIcons::trayFrames();
    ASSERT_EQ(frames.size(), 4);
    const QImage rest = drawn(frames.at(0), 22);
    EXPECT_EQ(largestDifference(rest, drawn(TabIcons::applicationIcon(), 22)), 0);
    // A point of the orb that the speech bubble does not cover.
    const QRgb restPixel = rest.pixel(5, 14);
    // Same point in frame 1 of the 22 px frames: blue outweighs red at rest, and red outweighs
    // blue in the attention frame.
    const QRgb attentionPixel = drawn(frames.at(1), 22).pixel(5, 14);
    EXPECT_GT(qBlue(restPixel), qRed(restPixel));
    EXPECT_GT(qRed(attentionPixel), qBlue(attentionPixel));
}

} // namespace
