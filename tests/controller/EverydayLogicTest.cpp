// The logic behind everyday use: where the main window opens, the offline state and the line that
// waits in it, the French texts of socket errors.

#include "ChatStyleTable.h"
#include "TestPaths.h"
#include "ConnectionNotice.h"
#include "NameOrder.h"
#include "PendingInput.h"
#include "ReadableColours.h"
#include "SkinFile.h"
#include "SocketErrorText.h"
#include "TestSupport.h"
#include "WindowPlacement.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

TEST(WindowPlacement, OpensAtASizeThatFitsTheScreen)
{
    // Each case gives the available screen area, an optional saved placement and the geometry
    // expected from initialGeometry.
    const struct {
        QRect available;
        std::optional<WindowPlacement::Saved> saved;
        QRect expected;
    } cases[] = {
        // Nothing saved: the default size, centred, or the whole area when smaller.
        {QRect(0, 0, 1920, 1080), std::nullopt, QRect(448, 190, 1024, 700)},
        {QRect(0, 0, 1280, 720), std::nullopt, QRect(128, 10, 1024, 700)},
        {QRect(0, 0, 640, 450), std::nullopt, QRect(0, 0, 640, 450)},
        {QRect(0, 30, 800, 570), std::nullopt, QRect(0, 30, 800, 570)},
        // The user's last place and size.
        {QRect(0, 0, 1920, 1080), WindowPlacement::Saved{QRect(100, 50, 1200, 800), false},
         QRect(100, 50, 1200, 800)},
        // Saved on a larger screen: reduced and brought back inside.
        {QRect(0, 0, 1280, 720), WindowPlacement::Saved{QRect(600, 300, 1600, 1000), true},
         QRect(0, 0, 1280, 720)},
        {QRect(0, 0, 1280, 720), WindowPlacement::Saved{QRect(3000, 2000, 800, 600), false},
         QRect(480, 120, 800, 600)},
        {QRect(0, 0, 1280, 720), WindowPlacement::Saved{QRect(-500, -400, 800, 600), false},
         QRect(0, 0, 800, 600)},
        // Too small to be a real placement: the default.
        {QRect(0, 0, 1920, 1080), WindowPlacement::Saved{QRect(10, 10, 20, 20), false},
         QRect(448, 190, 1024, 700)},
    };
    // Worked cases: with nothing saved on 1920x1080 the 1024x700 default is centred at
    // ((1920-1024)/2, (1080-700)/2) = (448, 190), on 1280x720 at (128, 10); a saved 800x600 at
    // (3000, 2000) is pulled back to (1280-800, 720-600) = (480, 120).
    for (const auto &c : cases) {
        EXPECT_EQ(WindowPlacement::initialGeometry(c.available, c.saved), c.expected)
            << c.available.width() << "x" << c.available.height();
    }
}

TEST(WindowPlacement, IsKeptInTheConfigFileBesideTheOtherKeys)
{
    // The temporary folder keeps the config file apart from any real data.
    QTemporaryDir dir;
    const QString file = dir.path() + u"/config.qel"_s;
    // Another key is written first to check that saving the placement keeps it.
    ASSERT_TRUE(testsupport::writeFile(file, "[General]\r\nAfficheHeure=1\r\n"));
    // Before any save the file holds no placement.
    EXPECT_FALSE(WindowPlacement::load(file).has_value());
    ASSERT_TRUE(WindowPlacement::save(file, {QRect(12, 34, 900, 650), true}));
    const auto back = WindowPlacement::load(file);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->geometry, QRect(12, 34, 900, 650));
    EXPECT_TRUE(back->maximised);
    EXPECT_TRUE(testsupport::readFile(file).contains("AfficheHeure=1"));
    // The value is x, y, width, height and the maximised flag, joined by commas.
    EXPECT_TRUE(testsupport::readFile(file).contains("FenetrePrincipale=12,34,900,650,1"));
}

TEST(WindowPlacement, BadSavedTextIsNoPlacement)
{
    // Rejected: empty text, too few fields, non-numbers, an out-of-range width and a sixth field.
    for (const char16_t *text : {u"", u"1,2,3", u"a,b,c,d,e", u"0,0,99999999,600,0", u"0,0,800,600,0,9"})
        EXPECT_FALSE(WindowPlacement::decode(QString::fromUtf16(text)).has_value())
            << QString::fromUtf16(text).toStdString();
    // Spaces around the numbers are accepted.
    EXPECT_TRUE(WindowPlacement::decode(u" 0, 0, 800, 600, 0"_s).has_value());
}

TEST(ConnectionNotice, LostUntilTheRoomIsJoinedAgain)
{
    ConnectionNotice notice;
    // Counts every changed signal to check that only real changes emit one.
    QSignalSpy changes(&notice, &ConnectionNotice::changed);
    EXPECT_FALSE(notice.isRestoring());
    EXPECT_TRUE(notice.text().isEmpty());
    notice.connectionLost();
    // A second loss while already restoring changes nothing and emits nothing.
    notice.connectionLost();
    EXPECT_TRUE(notice.isRestoring());
    EXPECT_EQ(notice.text(), u"Connexion perdue : reconnexion en cours…"_s);
    notice.roomJoined();
    EXPECT_FALSE(notice.isRestoring());
    notice.connectionLost();
    notice.sessionEnded();
    EXPECT_FALSE(notice.isRestoring());
    // Trace: first loss (1), repeated loss (none), roomJoined (2), loss (3), sessionEnded (4).
    ASSERT_EQ(changes.size(), 4) << "one signal per change";
}

TEST(PendingInput, TheWaitingLineGoesOnlyWhenTheInputStillHoldsIt)
{
    PendingInput pending;
    // Blank text counts as empty and is not held.
    pending.hold(u"   "_s);
    EXPECT_FALSE(pending.isPending()) << "an empty line does not wait";
    pending.hold(u"bonjour"_s);
    EXPECT_TRUE(pending.isPending());
    // Input equal to the held line keeps it waiting and reports no edit.
    EXPECT_FALSE(pending.inputEdited(u"bonjour"_s));
    EXPECT_EQ(pending.release(u"bonjour"_s), std::optional<QString>(u"bonjour"_s));
    EXPECT_FALSE(pending.isPending());

    pending.hold(u"bonjour"_s);
    // Any change to the input drops the waiting line.
    EXPECT_TRUE(pending.inputEdited(u"bonjou"_s));
    EXPECT_FALSE(pending.isPending());
    EXPECT_FALSE(pending.release(u"bonjou"_s).has_value()) << "an edited line is the user's again";

    pending.hold(u"salut"_s);
    // Releasing against other input text gives nothing and still clears the waiting state.
    EXPECT_FALSE(pending.release(u"autre chose"_s).has_value());
    EXPECT_FALSE(pending.isPending());
}

TEST(SocketErrorText, EveryErrorIsToldInFrench)
{
    // Walks each integer from UnknownSocketError to OperationError, so that no error in that range
    // falls back to empty or English text.
    for (int e = int(QAbstractSocket::UnknownSocketError); e <= int(QAbstractSocket::OperationError); ++e) {
        const QString text = SocketErrorText::french(QAbstractSocket::SocketError(e));
        EXPECT_FALSE(text.isEmpty());
        for (const char16_t *english : {u"Connection", u"refused", u"Host", u"not found", u"error"})
            EXPECT_FALSE(text.contains(QString::fromUtf16(english))) << text.toStdString();
    }
    EXPECT_EQ(SocketErrorText::french(QAbstractSocket::ConnectionRefusedError),
              u"Connexion refusée par le serveur"_s);
}

TEST(NameOrder, NamesSortAsAFrenchReaderExpects)
{
    QStringList names{u"Lili"_s,  u"Léa_13"_s, u"bob"_s,    u"Alice"_s,
                      u"émile"_s, u"Zoé"_s,    u"demo10"_s, u"demo2"_s};
    // The expected order ignores case and accents (bob before demo2, émile before Léa_13) and
    // compares digits as numbers (demo2 before demo10).
    std::stable_sort(names.begin(), names.end(), NameOrder::less);
    EXPECT_EQ(names, (QStringList{u"Alice"_s, u"bob"_s, u"demo2"_s, u"demo10"_s, u"émile"_s, u"Léa_13"_s,
                                  u"Lili"_s, u"Zoé"_s}));
    // Names that read alike still compare unequal, so their order never depends on the input
    // order.
    EXPECT_NE(NameOrder::compare(u"lea"_s, u"Léa"_s), 0)
        << "one stable order for names the reader sees as equal";
}

TEST(NameOrder, SortingByKeysGivesTheOrderOfTheComparison)
{
    QStringList names{u"Lili"_s,   u"Léa_13"_s, u"bob"_s,  u"Alice"_s, u"émile"_s, u"Zoé"_s, u"demo10"_s,
                      u"demo2"_s,  u"lea"_s,    u"Léa"_s,  u"LEA"_s,   u"Bob"_s,   u""_s,    u"12 ans"_s,
                      u"2 ans"_s,  u"œuvre"_s,  u"oeuvre"_s, u"Ève"_s, u"eve"_s,   u"_x"_s,  u"zoe"_s};
    // 7919 and 500 share no factor, so (i*7919)%500 visits each of 0 to 499 once in scrambled
    // order (i=1 gives m419), adding 500 distinct names.
    for (int i = 0; i < 500; ++i)
        names.append(u"m"_s + QString::number((i * 7919) % 500));
    QStringList byCompare = names;
    std::stable_sort(byCompare.begin(), byCompare.end(), NameOrder::less);
    // A list that keeps its names' keys: the keys, then the names case-sensitively.
    QStringList byKeys = names;
    std::stable_sort(byKeys.begin(), byKeys.end(), [](const QString &a, const QString &b) {
        // Equal keys fall back to a case-sensitive comparison, so names like lea and LEA still get
        // a fixed place.
        const int byKey = NameOrder::sortKey(a).compare(NameOrder::sortKey(b));
        return byKey != 0 ? byKey < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    // NameOrder::sort must give the same order as sorting with less and as sorting by keys.
    NameOrder::sort(names);
    EXPECT_EQ(names, byCompare);
    EXPECT_EQ(byKeys, byCompare);
}

TEST(ReadableColours, ContrastIsTheUsualRatio)
{
    // The expected values follow the (L1+0.05)/(L2+0.05) ratio of relative luminances: black on
    // white gives 1.05/0.05 = 21, and a colour against itself gives 1.
    EXPECT_NEAR(ReadableColours::contrast(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(ReadableColours::contrast(Qt::white, Qt::white), 1.0, 0.01);
    EXPECT_NEAR(ReadableColours::contrast(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.02);
    EXPECT_TRUE(ReadableColours::isDark(QColor(0x16, 0x1a, 0x24)));
    EXPECT_FALSE(ReadableColours::isDark(Qt::white));
}

// On the dark skin's background every style of the conversation reads (at least 4.5:1), each with
// its own hue; without a dark skin the styles keep their own colours.
TEST(ReadableColours, EveryConversationStyleReadsOnTheDarkBackground)
{
    // The dark skin is read from the source tree, so the shipped file itself is checked.
    const TSkin nuit =
        SkinFile::load(testpaths::source(QStringLiteral("src/updates/skins/Nuit/skin.ini")));
    ASSERT_TRUE(nuit.error.isEmpty()) << nuit.error.toStdString();
    ASSERT_TRUE(nuit.dark);
    const QColor background = SkinFile::background(nuit);
    ASSERT_TRUE(ReadableColours::isDark(background));

    ChatStyleTable table;
    // Adjusts each style's shown colour for this background, while style(i).color keeps the
    // style's own colour.
    table.setReadableOn(background);
    double lowest = 21;
    for (int i = 0; i < table.count(); ++i) {
        const QColor own = table.style(i).color;
        const QColor shown = table.format(i).foreground().color();
        const double ratio = ReadableColours::contrast(shown, background);
        lowest = std::min(lowest, ratio);
        EXPECT_GE(ratio, ReadableColours::MinimumContrast) << table.style(i).name.toStdString();
        // Hue is compared only for saturated colours whose result is not white, since grey and
        // white have no meaningful hue.
        if (own.hslSaturation() > 20 && shown != Qt::white) {
            EXPECT_NEAR(shown.hslHueF(), own.hslHueF(), 0.02) << table.style(i).name.toStdString();
        }
    }
    // Prints the lowest ratio found, so the margin over the minimum shows in the test log.
    std::printf("lowest contrast of %d styles on %s: %.2f\n", table.count(), qPrintable(background.name()),
                lowest);
    // A style added later reads too.
    TChatStyle navy;
    navy.color = QColor(0, 0, 128);
    navy.pointSize = 31;
    const int added = table.findOrAppend(navy);
    EXPECT_GE(ReadableColours::contrast(table.format(added).foreground().color(), background), 4.5);

    // An invalid colour turns the adjustment off, and every format shows its style's own colour
    // again.
    table.setReadableOn(QColor());
    for (int i = 0; i < table.count(); ++i)
        EXPECT_EQ(table.format(i).foreground().color(), table.style(i).color)
            << table.style(i).name.toStdString();
}
