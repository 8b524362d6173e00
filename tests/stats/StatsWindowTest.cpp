/*
 * Tests the TForm_Stats chart window built from Stats.qel and config.qel in a temporary folder.
 * statsFile and monthOfDays write generated days. The window reads every day, opens on the last
 * page of Days per page, draws one bar set per checked series, and writes option changes back to
 * config.qel. Other tests cover the depth offset set by the rotation and elevation sliders and the
 * orthogonal check, keyboard scrolling and zoom on the chart view, and a count of bar-coloured
 * pixels in a grab.
 */
#include "IniFile.h"
#include "TForm_Stats.h"
#include "TestSupport.h"
#include "WidgetLookup.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A Stats.qel of consecutive days "01/11/2026" ...; day i has i words in the room.
QByteArray statsFile(int days)
{
    QByteArray out;
    for (int i = 1; i <= days; ++i) {
        // Thirty days share each second field. For i = 31, ((30 % 30) + 1) gives 01 and 11 + 30 /
        // 30 gives 12.
        out += QStringLiteral("[%1/%2/2026]\r\n")
                   .arg(((i - 1) % 30) + 1, 2, 10, QChar(u'0'))
                   .arg(11 + (i - 1) / 30, 2, 10, QChar(u'0'))
                   .toLatin1();
        // The values grow with i, so a bar's value shows which day it belongs to.
        out += "NbrMotsSalon=" + QByteArray::number(i) + "\r\nNbrMotsPV=" + QByteArray::number(2 * i) +
               "\r\nTempsPasse=" + QByteArray::number(10 * i) + "\r\n";
    }
    return out;
}

class StatsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

TEST_F(StatsWindowTest, OpensOnTheLastPageOfTheDays)
{
    ASSERT_TRUE(testsupport::writeFile(file(u"Stats.qel"_s), statsFile(25)));
    ASSERT_TRUE(testsupport::writeFile(file(u"config.qel"_s), "[DStats]\r\nDays=10\r\n"));
    TForm_Stats window(m_dir.path());
    window.show();
    EXPECT_EQ(window.windowTitle(), u"Vos Statistiques"_s);
    EXPECT_EQ(testui::child<QSpinBox>(&window, "EditDays")->value(), 10);
    EXPECT_EQ(window.dayLabels().size(), 25);
    // 25 days at 10 per page give 3 pages; the last has index 2 and covers days 16 to 25.
    EXPECT_EQ(window.currentPage().index, 2);
    EXPECT_EQ(window.axisMin(), u"16/11/2026"_s);
    EXPECT_EQ(window.axisMax(), u"25/11/2026"_s);
    ASSERT_EQ(window.shownSets().size(), 10);
    EXPECT_EQ(window.shownSets()[0]->label(), u"Nbr Mots Salon"_s);
    // Bar sets hold every day, not just the page, so index 24 is day 25 with 25 words.
    EXPECT_EQ(window.shownSets()[0]->at(24), 25);
    EXPECT_EQ(window.shownSets()[9]->label(), u"Temps Passé (mins)"_s);
    // TempsPasse for day 1 is 10 times 1.
    EXPECT_EQ(window.shownSets()[9]->at(0), 10);
}

TEST_F(StatsWindowTest, MoreDaysPerPageAreStored)
{
    ASSERT_TRUE(testsupport::writeFile(file(u"Stats.qel"_s), statsFile(40)));
    TForm_Stats window(m_dir.path());
    window.show();
    testui::child<QSpinBox>(&window, "EditDays")->setValue(30);
    // With 40 days and 30 per page the last page is days 11 to 40. Day 40 falls in the second
    // block of thirty, giving fields 10 and 12.
    EXPECT_EQ(window.axisMin(), u"11/11/2026"_s);
    EXPECT_EQ(window.axisMax(), u"10/12/2026"_s);
    EXPECT_EQ(IniFile(file(u"config.qel"_s)).readInteger(u"DStats"_s, u"Days"_s, -1), 30);
}

TEST_F(StatsWindowTest, UncheckingWordsInPrivateHidesItsSeriesAndStoresIt)
{
    ASSERT_TRUE(testsupport::writeFile(file(u"Stats.qel"_s), statsFile(3)));
    TForm_Stats window(m_dir.path());
    window.show();
    QCheckBox *check = window.findChild<QCheckBox *>(u"CheckMotsPV"_s);
    ASSERT_TRUE(check);
    check->setChecked(false);
    QStringList labels;
    for (QBarSet *set : window.shownSets())
        labels << set->label();
    // Nine of the ten series remain, in chart order.
    EXPECT_EQ(labels.size(), 9);
    EXPECT_FALSE(labels.contains(u"Nbr Mots PV"_s));
    EXPECT_EQ(labels.first(), u"Nbr Mots Salon"_s);
    const IniFile ini(file(u"config.qel"_s));
    EXPECT_EQ(ini.readString(u"DStats"_s, u"CheckMotsPV"_s, u"?"_s), u"0"_s);
    EXPECT_EQ(ini.readString(u"DStats"_s, u"CheckMotsSalon"_s, u"?"_s), u"1"_s);

    // A new window starts with the stored choice.
    TForm_Stats again(m_dir.path());
    again.show();
    EXPECT_FALSE(again.findChild<QCheckBox *>(u"CheckMotsPV"_s)->isChecked());
    EXPECT_EQ(again.shownSets().size(), 9);
}

TEST_F(StatsWindowTest, ShowingKeepsTheStoredOptions)
{
    ASSERT_TRUE(testsupport::writeFile(
        file(u"config.qel"_s), "[DStats]\r\nCheckTempsPasse=0\r\nDays=12\r\n[General]\r\nDefColor=3\r\n"));
    TForm_Stats window(m_dir.path());
    window.show();
    EXPECT_FALSE(window.findChild<QCheckBox *>(u"CheckTempsPasse"_s)->isChecked());
    // A missing check key means shown, and showing writes it back as 1.
    EXPECT_TRUE(window.findChild<QCheckBox *>(u"CheckBansDonnes"_s)->isChecked());
    EXPECT_EQ(testui::child<QSpinBox>(&window, "EditDays")->value(), 12);
    // Showing writes the options back as they were loaded.
    const IniFile ini(file(u"config.qel"_s));
    EXPECT_EQ(ini.readInteger(u"DStats"_s, u"CheckTempsPasse"_s, -1), 0);
    EXPECT_EQ(ini.readInteger(u"DStats"_s, u"CheckBansDonnes"_s, -1), 1);
    EXPECT_EQ(ini.readInteger(u"DStats"_s, u"Days"_s, -1), 12);
    // Writing the options leaves other sections of config.qel untouched.
    EXPECT_EQ(ini.readInteger(u"General"_s, u"DefColor"_s, -1), 3);
}

TEST_F(StatsWindowTest, OrthogonalViewDisablesRotationAndElevation)
{
    TForm_Stats window(m_dir.path());
    window.show();
    const QPointF normal = window.depthOffset();
    EXPECT_GT(normal.x(), 0);
    EXPECT_GT(normal.y(), 0);
    auto *rotation = testui::child<QSlider>(&window, "BarRotation");
    auto *orthogonal = testui::child<QCheckBox>(&window, "CheckOrtho");
    // At 360 the bars face the viewer, so their sides have no horizontal offset.
    rotation->setValue(360); // seen from the front: no side
    EXPECT_DOUBLE_EQ(window.depthOffset().x(), 0);
    orthogonal->setChecked(true);
    EXPECT_FALSE(rotation->isEnabled());
    EXPECT_FALSE(testui::child<QSlider>(&window, "BarHauteur")->isEnabled());
    // The orthogonal view brings back a positive offset even though rotation is still 360.
    EXPECT_GT(window.depthOffset().x(), 0);
    orthogonal->setChecked(false);
    EXPECT_TRUE(rotation->isEnabled());
}

TEST_F(StatsWindowTest, ArrowKeysScrollAndSpaceUndoesTheZoom)
{
    ASSERT_TRUE(testsupport::writeFile(file(u"Stats.qel"_s), statsFile(25)));
    TForm_Stats window(m_dir.path());
    window.resize(900, 650);
    window.show();
    auto *view = testui::child<QChartView>(&window, "ChartView");
    const QString first = window.axisMin();
    // Thirty presses are enough to move away from the last page that the window opens on.
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(view, Qt::Key_Left);
    EXPECT_NE(window.axisMin(), first);
    // Focus can only be checked when the window is active, which a test run may not give.
    EXPECT_TRUE(view->hasFocus() || !window.isActiveWindow());

    auto *vertical = qobject_cast<QValueAxis *>(view->chart()->axes(Qt::Vertical).value(0));
    ASSERT_TRUE(vertical);
    const qreal top = vertical->max();
    QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier); // zoom in
    EXPECT_LT(vertical->max(), top);
    QTest::keyClick(view, Qt::Key_Space); // and back
    // Space restores the exact earlier maximum, not just a larger one.
    EXPECT_DOUBLE_EQ(vertical->max(), top);
    QTest::keyClick(view, Qt::Key_PageUp);
    // PageUp lifts the bottom of the value axis above zero.
    EXPECT_GT(vertical->min(), 0);
    QTest::keyClick(view, Qt::Key_A); // other keys do nothing
    EXPECT_GT(vertical->min(), 0);
}

// A month of varied days, as a user who chats most evenings would have.
QByteArray monthOfDays()
{
    QByteArray out;
    // A fixed seed makes the generated file the same on every run.
    quint32 seed = 12345;
    const auto next = [&seed](int range) {
        // A linear congruential step; next(range) keeps the bits from 16 upward and reduces them
        // modulo range.
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % quint32(range));
    };
    for (int day = 1; day <= 30; ++day) {
        // Days 5, 6, 12, 13 and so on are busy and get higher counts.
        const bool busy = day % 7 == 5 || day % 7 == 6;
        const int lines = next(40) + (busy ? 60 : 15);
        const int pvLines = next(30) + (busy ? 30 : 5);
        out += QStringLiteral("[%1/11/2026]\r\n").arg(day, 2, 10, QChar(u'0')).toLatin1();
        // Words are lines times 4 to 6.
        out += "NbrMotsSalon=" + QByteArray::number(lines * (4 + next(3))) + "\r\n";
        out += "NbrLignesSalon=" + QByteArray::number(lines) + "\r\n";
        out += "NbrMotsPV=" + QByteArray::number(pvLines * (5 + next(3))) + "\r\n";
        out += "NbrLignesPV=" + QByteArray::number(pvLines) + "\r\n";
        out += "NbrGotIgn=" + QByteArray::number(next(3)) + "\r\n";
        out += "NbrGiveIgn=" + QByteArray::number(next(4)) + "\r\n";
        out += "NbrGiveBan=" + QByteArray::number(next(2)) + "\r\n";
        out += "NbrPvRecu=" + QByteArray::number(next(8) + 1) + "\r\n";
        out += "NbrPvEnvoye=" + QByteArray::number(next(5)) + "\r\n";
        out += "TempsPasse=" + QByteArray::number(next(120) + (busy ? 180 : 45)) + "\r\n";
    }
    return out;
}

// The window draws its bars with their depth; ORBELIA_SCREENSHOT=<file.png> also keeps the picture.
TEST_F(StatsWindowTest, AMonthOfDaysIsDrawnAsBarsWithDepth)
{
    ASSERT_TRUE(testsupport::writeFile(file(u"Stats.qel"_s), monthOfDays()));
    ASSERT_TRUE(testsupport::writeFile(file(u"config.qel"_s),
                                       "[DStats]\r\nDays=10\r\nCheckMotsSalon=0\r\nCheckMotsPV=0\r\n"
                                       "CheckTempsPasse=0\r\n"));
    TForm_Stats window(m_dir.path());
    window.resize(1100, 720);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    const QImage picture = window.grab().toImage();
    const QString keep = qEnvironmentVariable("ORBELIA_SCREENSHOT");
    if (!keep.isEmpty())
        picture.save(keep);
    // 30 days at 10 per page leave days 21 to 30 on the last page.
    EXPECT_EQ(window.axisMin(), u"21/11/2026"_s);
    EXPECT_EQ(window.axisMax(), u"30/11/2026"_s);
    // The bars of "Nbr Lignes Salon" (and their darker sides) cover a good part of the chart.
    const QRect chart = testui::child<QChartView>(&window, "ChartView")->geometry();
    // The last gradient stop gives the hue the bars of that set are expected to carry.
    const QColor lines = window.shownSets().value(0)->brush().gradient()->stops().constLast().second;
    int barPixels = 0;
    // Every second pixel in both directions is sampled. A pixel counts when its hue is within 8 of
    // the series hue and its saturation is above 80.
    for (int y = chart.top(); y < chart.bottom(); y += 2) {
        for (int x = chart.left(); x < chart.right(); x += 2) {
            const QColor c = picture.pixelColor(x, y);
            // hsvHue is -1 for grey pixels, so the first test leaves them out.
            if (c.hsvHue() >= 0 && std::abs(c.hsvHue() - lines.hsvHue()) < 8 && c.hsvSaturation() > 80)
                ++barPixels;
        }
    }
    EXPECT_GT(barPixels, 300);
}

} // namespace
