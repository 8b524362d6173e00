/*
 * Tests the Tform_smileys picker window through its child widgets, looked up by object name, with
 * a fake insert target that appends to a string. The fixture installs the target in its
 * constructor, so every insert lands in input unless hasTarget is cleared first. buttons()
 * rebuilds each group's list in index order from a name prefix. The tests cover the window flags
 * and title, button counts and glyphs, layout without clipping or overlap, the scrolling paid
 * panel, code building, preview size, keyboard inserts, and hiding with the builder state kept.
 */
#include "PictureComposer.h"
#include "TestSupport.h"
#include "Tform_smileys.h"
#include "WidgetLookup.h"

#include <gtest/gtest.h>

#include <QScreen>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class SmileyWindowTest : public ::testing::Test
{
protected:
    SmileyWindowTest()
    {
        // The lambda captures this, so later changes to hasTarget in a test take effect. Returning
        // false tells the picker that nothing was inserted.
        picker.setInsertTarget([this](const QString &text) {
            if (!hasTarget)
                return false;
            input += text;
            return true;
        });
    }

    // The picture buttons of a group, in their order: each named after its place.
    QList<QPushButton *> buttons(const char *group, const QString &prefix) const
    {
        const QWidget *box = testui::child<QWidget>(&picker, group);
        // Only direct child push buttons are counted. The count assumes every such button is one
        // of the numbered ones.
        const qsizetype count = box->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly).size();
        QList<QPushButton *> found;
        // Fetching by prefix plus index, rather than using the findChildren order, gives the list
        // in button number order.
        for (qsizetype i = 0; i < count; ++i)
            found << testui::child<QPushButton>(box, prefix + QString::number(i));
        return found;
    }
    // The group object names and button prefixes are the same for eyes, nose and mouth but differ
    // for specials, paid and colours.
    QList<QPushButton *> eyesButtons() const { return buttons("Yeux", u"Yeux"_s); }
    QList<QPushButton *> noseButtons() const { return buttons("Nez", u"Nez"_s); }
    QList<QPushButton *> mouthButtons() const { return buttons("Bouche", u"Bouche"_s); }
    QList<QPushButton *> specialButtons() const { return buttons("Box_Speciaux", u"Special"_s); }
    QList<QPushButton *> paidButtons() const { return buttons("PanelPayants", u"Payant"_s); }
    QList<QPushButton *> colorButtons() const { return buttons("Box_Couleurs", u"Couleur"_s); }
    QPushButton *button(const char *name) const { return testui::child<QPushButton>(&picker, name); }
    QLabel *Image1() const { return testui::child<QLabel>(&picker, "Image1"); }

    // The builder state lives inside the picker for the whole test, so several clicks accumulate
    // into one code.
    Tform_smileys picker;
    QString input;
    bool hasTarget = true;
};

TEST_F(SmileyWindowTest, CreatedHiddenAsAToolWindowOnTop)
{
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picker.windowTitle(), u"Générateur de smileys"_s);
    EXPECT_TRUE(picker.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(picker.windowType(), Qt::Tool);
}

TEST_F(SmileyWindowTest, EveryGroupHasItsButtonsWithGlyphs)
{
    // Colour buttons are one more than the variants 0 to 9. Button index i sets variant i - 1, so
    // button 0 is the "none" variant.
    EXPECT_EQ(eyesButtons().size(), 15);
    EXPECT_EQ(noseButtons().size(), 11);
    EXPECT_EQ(mouthButtons().size(), 17);
    EXPECT_EQ(specialButtons().size(), 15);
    EXPECT_EQ(paidButtons().size(), 120);
    EXPECT_EQ(colorButtons().size(), 11);
    QList<QPushButton *> all =
        eyesButtons() + noseButtons() + mouthButtons() + specialButtons() + paidButtons() + colorButtons();
    for (QPushButton *b : all)
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
    // "&" is shown as such, not taken as a keyboard mnemonic.
    EXPECT_EQ(noseButtons().at(4)->text(), u"&&"_s);
    EXPECT_EQ(specialButtons().at(14)->text(), u"#14"_s);
    // Paid buttons are captioned with their bare index, while specials carry a "#" prefix.
    EXPECT_EQ(paidButtons().at(119)->text(), u"119"_s);
    // Laid out in rows: the 9th special starts the second row of eight, under the first.
    picker.show();
    // Lets the layout run before widget positions are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(specialButtons().at(8)->x(), specialButtons().at(0)->x());
    EXPECT_GT(specialButtons().at(8)->y(), specialButtons().at(0)->y());
    // Button 7, the eighth, sharing button 0's x means paid rows hold seven buttons.
    EXPECT_EQ(paidButtons().at(7)->x(), paidButtons().at(0)->x());
    picker.hide();
}

// Nothing of the picker is cut: every button shows its glyph and caption whole, no two overlap,
// every group title fits its group, and the picker fits the screen (scrolling when it is smaller).
TEST_F(SmileyWindowTest, NothingIsClipped)
{
    picker.show();
    QCoreApplication::processEvents();
    // Paid buttons are not part of this overlap and width check.
    const QList<QPushButton *> groups[] = {eyesButtons(), noseButtons(), mouthButtons(), specialButtons(),
                                           colorButtons()};
    for (const QList<QPushButton *> &group : groups) {
        for (qsizetype i = 0; i < group.size(); ++i) {
            QPushButton *b = group[i];
            // Icon width plus caption advance is a lower bound; button margins and spacing are not
            // added.
            const int needed = b->iconSize().width() + b->fontMetrics().horizontalAdvance(b->text());
            EXPECT_GE(b->width(), needed) << b->objectName().toStdString();
            EXPECT_GE(b->height(), b->iconSize().height()) << b->objectName().toStdString();
            QWidget *box = b->parentWidget();
            // geometry() is in the parent's coordinates, so it is compared with the box's own
            // rect.
            EXPECT_TRUE(box->rect().contains(b->geometry())) << b->objectName().toStdString();
            // Starting j after i checks each pair of buttons once.
            for (qsizetype j = i + 1; j < group.size(); ++j)
                EXPECT_FALSE(b->geometry().intersects(group[j]->geometry()))
                    << b->objectName().toStdString() << " " << group[j]->objectName().toStdString();
        }
    }
    for (QGroupBox *box : picker.findChildren<QGroupBox *>()) {
        EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->title()))
            << box->title().toStdString();
        EXPECT_GE(box->width(), box->minimumSizeHint().width()) << box->title().toStdString();
        EXPECT_GE(box->height(), box->minimumSizeHint().height()) << box->title().toStdString();
    }
    // availableGeometry leaves out screen areas the window system reserves, such as task bars.
    const QRect screen = picker.screen()->availableGeometry();
    EXPECT_LE(picker.width(), screen.width());
    EXPECT_LE(picker.height(), screen.height());
    EXPECT_EQ(picker.findChild<QGroupBox *>(u"GroupPreview"_s)->title(), u"Aperçu ..."_s);
    const QString folder = qEnvironmentVariable("ORBELIA_SNAPSHOTS");
    // The file name includes devicePixelRatio, so runs at different scales write separate
    // pictures.
    if (!folder.isEmpty())
        picker.grab().save(folder + u"/smiley-picker-scale"_s + QString::number(picker.devicePixelRatio()) + u".png"_s);
    picker.hide();
}

TEST_F(SmileyWindowTest, PaidPanelScrolls)
{
    picker.show();
    QScrollBar *bar = testui::child<QScrollArea>(&picker, "ScrollPayants")->verticalScrollBar();
    // A maximum above zero means the paid buttons are taller than the visible area.
    EXPECT_GT(bar->maximum(), 0);
    picker.hide();
}

TEST_F(SmileyWindowTest, ButtonsBuildTheCodeAndAddInserts)
{
    eyesButtons().at(1)->click();   // ";"
    // Index 6 is variant 5 because colour index i maps to variant i - 1.
    colorButtons().at(6)->click();  // variant 5
    button("btn_doigts2")->click(); // left "#d"
    button("btn_doigts3")->click(); // right "#c"
    button("btn_ajouter")->click();
    EXPECT_EQ(input, u";-)5#dc"_s);
    // The picker keeps its state: the same code again.
    button("btn_ajouter")->click();
    // Add does not reset the builder, so a second click inserts the same code again.
    EXPECT_EQ(input, u";-)5#dc;-)5#dc"_s);
}

TEST_F(SmileyWindowTest, ColourRemakesGlyphs)
{
    // The icon is rendered at 16 by 16 before and after so that the two images are comparable
    // pixel for pixel.
    const QImage before = eyesButtons().at(0)->icon().pixmap(16, 16).toImage();
    colorButtons().at(3)->click();
    const QImage after = eyesButtons().at(0)->icon().pixmap(16, 16).toImage();
    EXPECT_NE(before, after);
    // Colour button 3 gives variant 2 by the same i - 1 mapping.
    EXPECT_EQ(picker.builder().variant(), 2);
}

TEST_F(SmileyWindowTest, PreviewFollowsTheCode)
{
    EXPECT_EQ(Image1()->size(), ComposeFace(u':', u'-', u')', 0, -1).size());
    specialButtons().at(2)->click();
    // Special 2 is drawn from its two digits "0" and "2", matching the zero-padded "#02" code.
    EXPECT_EQ(Image1()->size(), SpecialPicture(u'0', u'2', -1).size());
    paidButtons().at(42)->click();
    // Paid 42 is drawn from three digits, matching the "@042" code.
    EXPECT_EQ(Image1()->size(), PaidPicture(u'0', u'4', u'2').size());
    // Nose button 2 is "o". Pressing it after a paid code restarts from the default face with only
    // the nose changed.
    noseButtons().at(2)->click();
    EXPECT_EQ(picker.builder().code(), u":o)"_s);
    EXPECT_EQ(Image1()->size(), ComposeFace(u':', u'o', u')', 0, -1).size());
}

TEST_F(SmileyWindowTest, KeyAAndAltSInsert)
{
    picker.show();
    QTest::keyClick(&picker, Qt::Key_A);
    EXPECT_EQ(input, u":-)"_s);
    // The key is sent to a paid button rather than the window, to check that Alt+S also inserts
    // while focus is inside a group.
    QTest::keyClick(paidButtons().at(0), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(input, u":-):-)"_s);
    // Only A and Alt+S insert; B leaves input unchanged.
    QTest::keyClick(&picker, Qt::Key_B);
    EXPECT_EQ(input, u":-):-)"_s);
    picker.hide();
}

TEST_F(SmileyWindowTest, NoTargetInsertsNothing)
{
    hasTarget = false;
    button("btn_ajouter")->click();
    // With the target refusing the text, input stays empty.
    EXPECT_TRUE(input.isEmpty());
}

TEST_F(SmileyWindowTest, TerminerHidesAndStateSurvives)
{
    mouthButtons().at(2)->click(); // "("
    picker.show();
    // Btn_Terminer only hides the picker. The mouth chosen before it is still used after show.
    button("Btn_Terminer")->click();
    EXPECT_FALSE(picker.isVisible());
    picker.show();
    button("btn_ajouter")->click();
    EXPECT_EQ(input, u":-("_s);
    picker.hide();
}

} // namespace
