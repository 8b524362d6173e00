/*
 * Exercises QuickNotes, which keeps one note per nickname as a "msg" key in an ini file under the
 * directory it is given. Each fixture test gets a fresh temporary directory, so notes never carry
 * over between tests. The tests compare the stored escaped form with the unescaped text, and check
 * case-insensitive nickname matching, deletion, and that unusual nicknames keep one section each;
 * the static escaping helpers are checked on their own at the end.
 */
#include <QuickNotes.h>

#include <IniFile.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

class QuickNotesTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QTemporaryDir m_dir;
    // Members are initialised in declaration order, so m_dir must stay above this line for its
    // path to exist when read.
    QuickNotes m_notes{m_dir.path() + u'/'};
};

TEST_F(QuickNotesTest, TwoLinesAreEscapedAndReadBack)
{
    EXPECT_FALSE(m_notes.HasQuickNote(u"Julie"_s));
    EXPECT_EQ(m_notes.GetQuickNote(u"Julie"_s), u""_s);
    ASSERT_TRUE(m_notes.SetQuickNote(u"Julie"_s, u"a=b\nc"_s));
    // The stored form escapes "=" and the line break, and ends every line, the last one included,
    // with [pcCRLF].
    EXPECT_EQ(m_notes.GetQuickNote(u"Julie"_s), u"a[pcEGAL]b[pcCRLF]c[pcCRLF]"_s);
    EXPECT_EQ(m_notes.quickNoteText(u"Julie"_s), u"a=b\r\nc\r\n"_s);
    // What the file holds, exactly.
    EXPECT_EQ(IniFile(m_notes.fileName()).readString(u"Julie"_s, u"msg"_s, u""_s),
              u"a[pcEGAL]b[pcCRLF]c[pcCRLF]"_s);
}

TEST_F(QuickNotesTest, TypedEscapesAndCaseOfNicknames)
{
    ASSERT_TRUE(m_notes.SetQuickNote(u"Marc"_s, u"x[pcEGAL]y"_s));
    // An escape token typed by the user is read back as the character it stands for.
    EXPECT_EQ(m_notes.quickNoteText(u"Marc"_s), u"x=y\r\n"_s);
    EXPECT_TRUE(m_notes.HasQuickNote(u"MARC"_s));
    ASSERT_TRUE(m_notes.SetQuickNote(u"marc"_s, u"autre"_s));
    EXPECT_EQ(m_notes.quickNoteText(u"Marc"_s), u"autre\r\n"_s);
    EXPECT_EQ(IniFile(m_notes.fileName()).readSections().size(), 1);
}

TEST_F(QuickNotesTest, DeleteAndMissingFile)
{
    // Deleting a note that was never written, with no file yet, still reports success.
    ASSERT_TRUE(m_notes.DeleteQuickNote(u"Nobody"_s));
    ASSERT_TRUE(m_notes.SetQuickNote(u"A"_s, u"1"_s));
    ASSERT_TRUE(m_notes.SetQuickNote(u"B"_s, u"2"_s));
    ASSERT_TRUE(m_notes.DeleteQuickNote(u"a"_s));
    EXPECT_FALSE(m_notes.HasQuickNote(u"A"_s));
    EXPECT_TRUE(m_notes.HasQuickNote(u"B"_s));
}

TEST_F(QuickNotesTest, HostileNicknamesStayInTheirOwnSection)
{
    const QStringList nicks = {u"]msg=pirate["_s,
                               u"[B]"_s,
                               u"a\r\n[B]\r\nmsg=x"_s,
                               u"../../x"_s,
                               u"nul\u0001l"_s,
                               u" espaces "_s,
                               u""_s,
                               u"%41"_s,
                               u"é;#=="_s,
                               QString(400, u'z')};
    int i = 0;
    for (const QString &nick : nicks)
        ASSERT_TRUE(m_notes.SetQuickNote(nick, u"note "_s + QString::number(i++) + u"\n=]["_s));
    i = 0;
    for (const QString &nick : nicks) {
        EXPECT_TRUE(m_notes.HasQuickNote(nick));
        EXPECT_EQ(m_notes.quickNoteText(nick), u"note "_s + QString::number(i++) + u"\r\n=][\r\n"_s);
    }
    EXPECT_FALSE(m_notes.HasQuickNote(u"B"_s));
    EXPECT_FALSE(m_notes.HasQuickNote(u"A"_s)); // "%41" is not "A"
    // One section per nickname: no name was split into extra sections or merged with another.
    EXPECT_EQ(IniFile(m_notes.fileName()).readSections().size(), nicks.size());
    ASSERT_TRUE(m_notes.DeleteQuickNote(u"[B]"_s));
    EXPECT_TRUE(m_notes.HasQuickNote(u"a\r\n[B]\r\nmsg=x"_s));
}

TEST(QuickNotesEscaping, LinesAndLoneBreaks)
{
    EXPECT_EQ(QuickNotes::joinLines(u""_s), u""_s);
    EXPECT_EQ(QuickNotes::joinLines(u"a\r\nb\n"_s), u"a\r\nb\r\n"_s);
    EXPECT_EQ(QuickNotes::escape(u"a\rb\nc"_s), u"a[pcCRLF]b[pcCRLF]c"_s);
    EXPECT_EQ(QuickNotes::unescape(u"[pcCRLF][pcEGAL]"_s), u"\r\n="_s);
}
