/*
 * Tests the room input helpers. roomText builds the line sent to a room, the code lookups turn
 * size and colour choices into two-digit codes, and wordCount counts words. SendHistory walks
 * through earlier inputs, and RoomStyleMemory keeps each room's colour and size in an ini file.
 */
#include <RoomLine.h>
#include <RoomStyleMemory.h>
#include <SendHistory.h>

#include <IniFile.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

struct LineCase {
    const char *name;
    QString input;
    QString expected;
};

class RoomLineText : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(RoomLineText, CleanedAndCut)
{
    EXPECT_EQ(RoomLine::roomText(GetParam().input, u"01"_s, u"02"_s), GetParam().expected);
}

// The line is "70", a tab, the size code, then the colour code, then the text with tabs and line
// breaks removed and cut to 187 characters; ten tabs plus 190 letters therefore still give 187
// letters.
INSTANTIATE_TEST_SUITE_P(
    Inputs, RoomLineText,
    ::testing::Values(LineCase{"Empty", u""_s, u"70\t0102"_s},
                      LineCase{"Plain", u"salut"_s, u"70\t0102salut"_s},
                      LineCase{"Tab", u"a\tb"_s, u"70\t0102ab"_s},
                      LineCase{"LineBreaks", u"a\r\nb\nc\r"_s, u"70\t0102abc"_s},
                      LineCase{"TwoHundred", QString(200, u'x'), u"70\t0102"_s + QString(187, u'x')},
                      // The cut applies after the removal: no field break can survive it.
                      LineCase{"CutAfterRemoval", QString(10, u'\t') + QString(190, u'y'),
                               u"70\t0102"_s + QString(187, u'y')}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RoomLine, ChoiceCodes)
{
    EXPECT_EQ(RoomLine::sizeCodeOf(u"Murmurer"_s), u"00"_s);
    EXPECT_EQ(RoomLine::sizeCodeOf(u"Parler"_s), u"01"_s);
    EXPECT_EQ(RoomLine::sizeCodeOf(u"Hurler"_s), u"02"_s);
    EXPECT_EQ(RoomLine::sizeCodeOf(u"Vague"_s), u"03"_s);
    EXPECT_EQ(RoomLine::sizeCodeOf(u""_s), u"01"_s);
    EXPECT_EQ(RoomLine::colorCodeOf(u"Noir"_s), u"00"_s);
    EXPECT_EQ(RoomLine::colorCodeOf(u"Bleu"_s), u"01"_s);
    EXPECT_EQ(RoomLine::colorCodeOf(u"Bleu-nuit"_s), u"06"_s);
    EXPECT_EQ(RoomLine::colorCodeOf(u"Or"_s), u"10"_s);
    EXPECT_EQ(RoomLine::colorCodeOf(u"Arc en ciel"_s), u"11"_s);
    // Names match exactly: "bleu" is not "Bleu" and gives "00".
    EXPECT_EQ(RoomLine::colorCodeOf(u"bleu"_s), u"00"_s);
    EXPECT_EQ(RoomLine::wordCount(u"  un deux   trois "_s), 3);
    EXPECT_EQ(RoomLine::wordCount(u""_s), 0);
}

TEST(SendHistory, UpUpDownDown)
{
    SendHistory h;
    EXPECT_FALSE(h.up().has_value());
    EXPECT_FALSE(h.down().has_value());
    h.add(u"a"_s);
    h.add(u""_s); // empty inputs are not kept
    h.add(u"b"_s);
    EXPECT_EQ(h.up().value_or(u"-"_s), u"b"_s);
    EXPECT_EQ(h.up().value_or(u"-"_s), u"a"_s);
    EXPECT_FALSE(h.up().has_value()); // past the oldest: nothing shown, the position stays
    EXPECT_EQ(h.position(), 2);
    // Down returns the entry at the new position: from position 2 it shows "a" at 1, then "b",
    // then nothing.
    EXPECT_EQ(h.down().value_or(u"-"_s), u"a"_s);
    EXPECT_EQ(h.position(), 1);
    EXPECT_EQ(h.down().value_or(u"-"_s), u"b"_s);
    EXPECT_FALSE(h.down().has_value());
    h.up();
    // Adding a new entry puts the position back to 0.
    h.add(u"c"_s);
    EXPECT_EQ(h.position(), 0);
}

TEST(RoomStyleMemory, DefaultsSavedValuesAndHostileRoomNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    RoomStyleMemory memory(dir.path() + u'/');
    // No section: the configured defaults.
    auto c = memory.load(u"Paris"_s, 3, 2);
    EXPECT_EQ(c.color, 3);
    EXPECT_EQ(c.size, 2);

    // Names with brackets and line breaks, path parts, ini separators, an empty name and a
    // 300-character name must each get their own section.
    const QStringList rooms = {
        u"Paris"_s, u"]evil[\r\nCombo_Color=9"_s, u"../../etc"_s, u""_s, u"a=b;c"_s, QString(300, u'r')};
    int i = 0;
    for (const QString &room : rooms) {
        ASSERT_TRUE(memory.save(room, i, i % 4)) << room.toStdString();
        ++i;
    }
    i = 0;
    for (const QString &room : rooms) {
        // The defaults differ from the saved values, so only a stored value can match.
        c = memory.load(room, 7, 2);
        EXPECT_EQ(c.color, i) << room.toStdString();
        EXPECT_EQ(c.size, i % 4) << room.toStdString();
        ++i;
    }
    // A section without the size key: 0, not the default.
    IniFile ini(memory.fileName());
    // Sections are named "Salon_" followed by the room name, as the load of "Lyon" shows.
    ASSERT_TRUE(ini.writeInteger(u"Salon_Lyon"_s, u"Combo_Color"_s, 4));
    EXPECT_EQ(memory.load(u"Lyon"_s, 1, 2).size, 0);
    // A size of -1 (no selection) becomes "Parler".
    ASSERT_TRUE(ini.writeInteger(u"Salon_Nice"_s, u"Combo_Taille"_s, -1));
    EXPECT_EQ(memory.load(u"Nice"_s, 1, 2).size, 1);
    // One section per saved room plus the two written here, so no name made extra sections.
    EXPECT_EQ(ini.readSections().size(), rooms.size() + 2);
}
