/*
 * Tests SpellChecker and SpellSkipRules: which words are reported misspelt and where, dictionary
 * suggestions, and a personal word list written in Windows-1252 with CRLF line ends. Other tests
 * cover the changed signal on switching off and on and on nickname changes, dictionary discovery
 * order and encoding, and loading in the background. The fixture looks for the dictionary once per
 * suite and loads it into a fresh checker per test, with its own temporary personal file and three
 * nicknames. Table-driven suites give each case a name that becomes its test name, and check the
 * masks of picture codes and which pieces count as addresses.
 */
#include "SpellChecker.h"
#include "CodePage.h"
#include "SpellSkipRules.h"
#include "TestSupport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Keeps only the words, in text order, so whole results compare in one expectation.
QStringList words(const QList<TSpellRange> &ranges)
{
    QStringList out;
    for (const TSpellRange &r : ranges)
        out << r.word;
    return out;
}

// One French dictionary for the whole program: loading it takes a tenth of a second.
class SpellCheckerTest : public ::testing::Test
{
protected:
    // Looked up once for the suite and kept static; each test still loads it into its own checker.
    static void SetUpTestSuite() { s_aff = SpellChecker::findDictionary(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // With no dictionary found, each test fails here with the folder it searched.
        ASSERT_FALSE(s_aff.isEmpty()) << "no French dictionary in /usr/share/hunspell (hunspell-fr)";
        ASSERT_TRUE(m_checker.load(s_aff));
        // Nicknames with an underscore, digits or brackets; the Nicknames case shows each is
        // skipped whole, and "zoubida" in lower case too.
        m_checker.setNicknames({u"Zoubida"_s, u"Kev_93"_s, u"[-Bob-]"_s});
    }
    QString personalFile() const { return m_dir.filePath(u"dictionnaire.qel"_s); }

    static QString s_aff;
    QTemporaryDir m_dir;
    SpellChecker m_checker{m_dir.filePath(u"dictionnaire.qel"_s)};
};
// Definition of the static member, filled by SetUpTestSuite.
QString SpellCheckerTest::s_aff;

struct SpellCase {
    const char *name;
    QString text;
    QStringList misspelt;
};

// Prints only the name, so a failing case is reported by its name rather than its bytes.
void PrintTo(const SpellCase &c, std::ostream *os)
{
    *os << c.name;
}

class SpellCasesTest : public SpellCheckerTest, public ::testing::WithParamInterface<SpellCase>
{
};

TEST_P(SpellCasesTest, MarksOnlyMisspeltWords)
{
    // Compares the reported words in order, so both which words and their order matter.
    EXPECT_EQ(words(m_checker.misspelt(GetParam().text)), GetParam().misspelt);
}

// The last argument names each instance after its name field, so names must be unique and valid
// test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpellCasesTest,
    ::testing::Values(SpellCase{"Correct", u"Bonjour, comment allez-vous aujourd'hui ? C'est l'été !"_s, {}},
                      SpellCase{"Accents", u"Ça fait déjà longtemps, à bientôt"_s, {}},
                      SpellCase{"TwoMistakes", u"bonjuor les amsi"_s, {u"bonjuor"_s, u"amsi"_s}},
                      SpellCase{"CurlyApostrophe", u"l\u2019homme et l\u2019omme"_s, {u"l\u2019omme"_s}},
                      SpellCase{"Smileys", u"super :) trop ;) bien :p :d :s :01: :45: :'("_s, {}},
                      SpellCase{"FacesWithLetters", u"salut :-p et B-) et 8oD puis :-)5#dc et :-P#c"_s, {}},
                      SpellCase{"SpecialAndNumbered", u"regarde #03 et @119 et @042"_s, {}},
                      SpellCase{"NotAPictureIsAWord", u"@120zz"_s, {}}, // glued to digits: never marked
                      SpellCase{"Addresses",
                                u"va sur www.exmple.fr ou http://blabla.com/pge et ecris a toto@trucc.fr"_s,
                                {u"ecris"_s}},
                      SpellCase{"MailtoAndFtp", u"mailto:xyz ftp.xyzzy.org HTTPS://QWERTZ.de"_s, {}},
                      SpellCase{"Nicknames", u"coucou Zoubida et zoubida, Kev_93 et [-Bob-] !"_s, {}},
                      SpellCase{"NicknameIsNotEveryWord", u"coucou Zoubidaa"_s, {u"Zoubidaa"_s}},
                      SpellCase{"GluedToDigits", u"rendez-vous à 20h le 2eme jour"_s, {}},
                      SpellCase{"OneLetter", u"x y z"_s, {}}, SpellCase{"Empty", QString(), {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SpellCheckerTest, RangesPointAtTheWords)
{
    // The leading smiley and the comma after the nickname must not shift the ranges off the words.
    const QString text = u":-) bonjuor Zoubida, amsi"_s;
    const QList<TSpellRange> ranges = m_checker.misspelt(text);
    ASSERT_EQ(ranges.size(), 2);
    EXPECT_EQ(text.mid(ranges[0].start, ranges[0].length), u"bonjuor"_s);
    EXPECT_EQ(text.mid(ranges[1].start, ranges[1].length), u"amsi"_s);
    // contains() includes the end position, so a caret right after "amsi" counts; position 0, on
    // the smiley, is in no range.
    EXPECT_TRUE(ranges[1].contains(text.size()));
    EXPECT_FALSE(ranges[0].contains(0));
}

TEST_F(SpellCheckerTest, SuggestionsComeFromTheDictionary)
{
    EXPECT_TRUE(m_checker.suggestions(u"bonjuor"_s).contains(u"bonjour"_s));
    EXPECT_TRUE(m_checker.suggestions(u"cafe"_s).contains(u"café"_s));
    // The second argument caps how many suggestions come back.
    EXPECT_LE(m_checker.suggestions(u"bonjuor"_s, 2).size(), 2);
}

TEST_F(SpellCheckerTest, AddedWordsAreKnownAndWrittenInWindows1252)
{
    // changed fires on each successful add, three times here, the repeated add included.
    QSignalSpy changed(&m_checker, &SpellChecker::changed);
    EXPECT_EQ(words(m_checker.misspelt(u"mdr trop fôrt"_s)), (QStringList{u"mdr"_s, u"fôrt"_s}));
    ASSERT_TRUE(m_checker.addToPersonal(u"mdr"_s));
    ASSERT_TRUE(m_checker.addToPersonal(u"fôrt"_s));
    // Adding a word already known still succeeds but the file keeps one line for it.
    ASSERT_TRUE(m_checker.addToPersonal(u"mdr"_s)); // already there: the file keeps one
    EXPECT_EQ(changed.size(), 3);
    EXPECT_TRUE(m_checker.misspelt(u"mdr trop fôrt"_s).isEmpty());
    // Each accented letter is written as a single byte, and every line ends in CRLF.
    EXPECT_EQ(testsupport::readFile(personalFile()), QByteArray("mdr\r\nf\xF4rt\r\n"));

    // Another run reads the list back.
    SpellChecker again(personalFile());
    ASSERT_TRUE(again.load(s_aff));
    EXPECT_TRUE(again.isCorrect(u"fôrt"_s));
    // Another checker on the same file reads the words back in their file order.
    EXPECT_EQ(again.personalWords(), (QStringList{u"mdr"_s, u"fôrt"_s}));
}

TEST_F(SpellCheckerTest, RefusesWordsThatWouldBreakTheList)
{
    // Blank words, words with a space and words with line breaks are refused, and the file is not
    // even created.
    EXPECT_FALSE(m_checker.addToPersonal(u"   "_s));
    EXPECT_FALSE(m_checker.addToPersonal(u"deux mots"_s));
    EXPECT_FALSE(m_checker.addToPersonal(u"a\r\nb"_s));
    EXPECT_FALSE(QFile::exists(personalFile()));
}

TEST_F(SpellCheckerTest, ListWrittenByHandIsRead)
{
    // The hand-written file mixes CRLF and a final bare LF, has a blank line and a word padded
    // with spaces; all three words must still be known.
    ASSERT_TRUE(testsupport::writeFile(personalFile(), "ptdr\r\n\r\n  jsp  \r\nd\xE9j\xE0vu\n"));
    SpellChecker checker(personalFile());
    ASSERT_TRUE(checker.load(s_aff));
    EXPECT_TRUE(checker.misspelt(u"ptdr jsp déjàvu"_s).isEmpty());
}

TEST_F(SpellCheckerTest, SwitchedOffMarksNothing)
{
    QSignalSpy changed(&m_checker, &SpellChecker::changed);
    // Switching off twice and back on emits changed twice, once per real change.
    m_checker.setEnabled(false);
    EXPECT_TRUE(m_checker.misspelt(u"bonjuor"_s).isEmpty());
    m_checker.setEnabled(false);
    m_checker.setEnabled(true);
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(m_checker.misspelt(u"bonjuor"_s).size(), 1);
}

TEST_F(SpellCheckerTest, NewNicknamesAreLeftAlone)
{
    EXPECT_EQ(m_checker.misspelt(u"salut Gromph"_s).size(), 1);
    QSignalSpy changed(&m_checker, &SpellChecker::changed);
    // A lower-case nickname also covers the capitalised word; setting the same list again emits
    // nothing.
    m_checker.setNicknames({u"gromph"_s});
    m_checker.setNicknames({u"gromph"_s}); // the same list changes nothing
    EXPECT_EQ(changed.size(), 1);
    EXPECT_TRUE(m_checker.misspelt(u"salut Gromph"_s).isEmpty());
}

TEST(SpellCheckerLoad, NoDictionaryMarksNothing)
{
    QTemporaryDir dir;
    // An empty folder yields an empty path.
    EXPECT_EQ(SpellChecker::findDictionary({dir.path()}), QString());
    SpellChecker checker(dir.filePath(u"dictionnaire.qel"_s));
    // Loading fails on an empty or missing path, and the checker then reports no marks and no
    // suggestions.
    EXPECT_FALSE(checker.load(QString()));
    EXPECT_FALSE(checker.load(dir.filePath(u"absent.aff"_s)));
    EXPECT_TRUE(checker.misspelt(u"bonjuor"_s).isEmpty());
    EXPECT_TRUE(checker.suggestions(u"bonjuor"_s).isEmpty());
}

TEST(SpellCheckerLoad, FindsTheFrenchDictionaryFirst)
{
    QTemporaryDir dir;
    // Each file holds only a SET line; discovery goes by file names and pairs.
    for (const char *name : {"de_DE.aff", "de_DE.dic", "fr_CA.aff", "fr_CA.dic", "fr.aff", "fr.dic"})
        ASSERT_TRUE(testsupport::writeFile(dir.filePath(QString::fromLatin1(name)), "SET UTF-8\n"));
    // fr.aff wins over fr_CA and de_DE.
    EXPECT_EQ(SpellChecker::findDictionary({dir.path()}), dir.filePath(u"fr.aff"_s));
    ASSERT_TRUE(testsupport::writeFile(dir.filePath(u"fr_FR.aff"_s), "SET UTF-8\n"));
    // fr_FR.aff without its .dic is not chosen.
    EXPECT_EQ(SpellChecker::findDictionary({dir.path()}), dir.filePath(u"fr.aff"_s)); // no fr_FR.dic
    ASSERT_TRUE(testsupport::writeFile(dir.filePath(u"fr_FR.dic"_s), "1\nbonjour\n"));
    // With both fr_FR files present, fr_FR wins over fr.
    EXPECT_EQ(SpellChecker::findDictionary({dir.path()}), dir.filePath(u"fr_FR.aff"_s));
    QFile::remove(dir.filePath(u"fr.aff"_s));
    QFile::remove(dir.filePath(u"fr_FR.aff"_s));
    // With both French-only files gone, fr_CA still wins over de_DE.
    EXPECT_EQ(SpellChecker::findDictionary({dir.path()}), dir.filePath(u"fr_CA.aff"_s));
}

TEST(SpellCheckerLoad, ALatin1DictionaryGetsItsOwnEncoding)
{
    QTemporaryDir dir;
    ASSERT_TRUE(
        testsupport::writeFile(dir.filePath(u"fr.aff"_s), "SET ISO8859-1\nTRY esianrtolcdugmphbyfvkwz\n"));
    ASSERT_TRUE(testsupport::writeFile(dir.filePath(u"fr.dic"_s), "3\nbonjour\nd\xE9j\xE0\nfor\xEAt\n"));
    SpellChecker checker(dir.filePath(u"dictionnaire.qel"_s));
    ASSERT_TRUE(checker.load(dir.filePath(u"fr.aff"_s)));
    EXPECT_EQ(checker.encoding(), u"ISO8859-1"_s);
    // Words typed in Unicode match the dictionary after conversion; "foret" without its accent is
    // the only one marked.
    EXPECT_EQ(words(checker.misspelt(u"bonjour déjà forêt foret"_s)), QStringList{u"foret"_s});
    EXPECT_TRUE(checker.suggestions(u"foret"_s).contains(u"forêt"_s));
}

TEST(SpellCheckerLoad, BackgroundLoadReportsOnce)
{
    const QString aff = SpellChecker::findDictionary();
    ASSERT_FALSE(aff.isEmpty());
    QTemporaryDir dir;
    SpellChecker checker(dir.filePath(u"dictionnaire.qel"_s));
    QSignalSpy loaded(&checker, &SpellChecker::loaded);
    // Returns at once; the result arrives through the loaded signal.
    checker.loadInBackground(aff);
    // Until loading ends, nothing is marked.
    EXPECT_TRUE(checker.misspelt(u"bonjuor"_s).isEmpty()); // nothing marked before
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_EQ(loaded.size(), 1);
    // The signal's single argument reports success.
    EXPECT_TRUE(loaded.first().at(0).toBool());
    EXPECT_EQ(checker.misspelt(u"bonjuor"_s).size(), 1);
}

struct CodeCase {
    const char *name;
    QString text;
    QString mask; // 'x' where a picture code lies
};

void PrintTo(const CodeCase &c, std::ostream *os)
{
    *os << c.name;
}

class PictureCodesTest : public ::testing::TestWithParam<CodeCase>
{
};

TEST_P(PictureCodesTest, MasksWhatTheViewsShowAsPictures)
{
    const QBitArray bits = SpellSkipRules::pictureCodes(GetParam().text);
    QString mask;
    // Builds one character per position of the text, 'x' where the bit is set.
    for (qsizetype i = 0; i < bits.size(); ++i)
        mask += bits.testBit(i) ? u'x' : u'.';
    EXPECT_EQ(mask, GetParam().mask);
}

// Numbered codes are masked only for values the rules know: ":01:", "#14" and "@119" are, ":99:",
// "#15" and "@120" are not. Faces take trailing variant digits and '#' hand letters, while ":D",
// "OOO" and a lone ':' stay unmasked.
INSTANTIATE_TEST_SUITE_P(Cases, PictureCodesTest,
                         ::testing::Values(CodeCase{"SmileyNumber", u"a:01:b"_s, u".xxxx."_s},
                                           CodeCase{"UnknownNumber", u":99:"_s, u"...."_s},
                                           CodeCase{"ShortSmiley", u"ok:)"_s, u"..xx"_s},
                                           CodeCase{"CapitalDIsNoSmiley", u"a:D"_s, u"..."_s},
                                           CodeCase{"Cry", u":'(x"_s, u"xxx."_s},
                                           CodeCase{"Face", u"a:-)b"_s, u".xxx."_s},
                                           CodeCase{"FaceWithVariant", u":-)5"_s, u"xxxx"_s},
                                           CodeCase{"FaceWithHands", u":-)#dc!"_s, u"xxxxxx."_s},
                                           CodeCase{"FaceVariantOneHand", u":-)5#c"_s, u"xxxxxx"_s},
                                           CodeCase{"ThreeCapitalO", u"OOO"_s, u"..."_s},
                                           CodeCase{"TwoOAndParen", u"OO)"_s, u"xxx"_s},
                                           CodeCase{"Special", u"#14 #15"_s, u"xxx...."_s},
                                           CodeCase{"Numbered", u"@119 @120"_s, u"xxxx....."_s},
                                           CodeCase{"LastCharacterAlone", u":"_s, u"."_s}),
                         [](const auto &info) { return std::string(info.param.name); });

struct AddressCase {
    const char *piece;
    bool address;
};

class AddressTest : public ::testing::TestWithParam<AddressCase>
{
};

TEST_P(AddressTest, Recognised)
{
    EXPECT_EQ(SpellSkipRules::isAddress(QString::fromUtf8(GetParam().piece)), GetParam().address)
        << GetParam().piece;
}

INSTANTIATE_TEST_SUITE_P(Cases, AddressTest,
                         ::testing::Values(AddressCase{"www.a.fr", true}, AddressCase{"WWW.A.FR", true},
                                           AddressCase{"http://x", true}, AddressCase{"https://x", true},
                                           AddressCase{"ftp://x", true}, AddressCase{"ftp.x.org", true},
                                           AddressCase{"mailto:bob", true}, AddressCase{"news:fr.comp", true},
                                           AddressCase{"bob@site.fr", true}, AddressCase{"bob@site", false},
                                           AddressCase{"@123", false}, AddressCase{"a.b@c", false},
                                           AddressCase{"wwwfr", false}, AddressCase{"bonjour", false}));

} // namespace
