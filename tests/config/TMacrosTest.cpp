/*
 * Tests TMacros, a table of named text snippets stored in the "[Macros]" section of an INI file,
 * plus the built-in names date, time and version. A remote line of four style characters followed
 * by '#name' gets a reply through RemoteReply. A typed line '!name' is replaced by the macro text
 * through LocalSend, with fixed codes. Both take an Expand callback, which MacroFixture binds to
 * ExpandMacro on a table loaded from sampleFile with a fixed clock and a French locale. Other
 * tests cover loading, adding, deleting, hostile names, refused writes and parsing a name from
 * input.
 */
#include "TMacros.h"
#include "CodePage.h"
#include "IniFile.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each key exercises one case: an accented value, blanks around a value, an all-blank value, a key
// with a capital, a key that repeats a built-in name, and a tab inside a value.
const QByteArray sampleFile = "[Macros]\r\n"
                              "bonjour=Salut \xE0 toi\r\n"
                              "hello=  Hi there  \r\n"
                              "vide=   \r\n"
                              "Majuscule=jamais\r\n"
                              "date=pas la date\r\n"
                              "tab=a\tb\r\n";

// A fixed moment makes the date and time expansions predictable; the time reads "10:05:09".
const QDateTime fixedMoment(QDate(2026, 12, 13), QTime(10, 5, 9));

// A macro store on a copy of the sample file, at a fixed moment, in French.
class MacroFixture
{
public:
    // m_macros is built from m_dir's path, so m_dir must be declared before it; members are
    // constructed in declaration order.
    MacroFixture()
        : m_macros(m_dir.filePath(u"macros.qel"_s), u"1.4.2"_s)
    {
        // The file is written after the table is built but before LoadMacros, so construction
        // alone need not find it.
        testsupport::writeFile(m_dir.filePath(u"macros.qel"_s), sampleFile);
        m_macros.setClock([] { return fixedMoment; });
        m_macros.setLocale(QLocale(QLocale::French, QLocale::France));
        m_macros.LoadMacros();
    }
    // The routine the private window runs, expanding names through this table.
    TMacros::Expand expand() const
    {
        // The callback captures this, so it must not outlive the fixture.
        return [this](const QString &name) { return m_macros.ExpandMacro(name); };
    }
    QTemporaryDir m_dir;
    TMacros m_macros;
};

QString frenchDate()
{
    // Built with the same locale and short format as the fixture, so it equals what the date macro
    // returns.
    return u"Nous sommes le "_s +
           QLocale(QLocale::French, QLocale::France).toString(fixedMoment.date(), QLocale::ShortFormat);
}

struct RemoteCase {
    const char *label;
    QString received;
    // std::nullopt means no reply is sent at all.
    std::optional<QString> reply;
};

void PrintTo(const RemoteCase &c, std::ostream *os)
{
    *os << c.label;
}

class RemoteMacroTest : public ::testing::TestWithParam<RemoteCase>
{
};

struct LocalCase {
    const char *label;
    QString typed;
    // std::nullopt means nothing is sent.
    std::optional<TPrivateSend> sent;
};

void PrintTo(const LocalCase &c, std::ostream *os)
{
    *os << c.label;
}

class LocalMacroTest : public ::testing::TestWithParam<LocalCase>
{
};

} // namespace

void PrintTo(const TPrivateSend &s, std::ostream *os)
{
    *os << qPrintable(s.sizeCode + s.colourCode + u" "_s + s.text);
}

namespace {

TPrivateSend chosen(const QString &text)
{
    // The typed line is sent with the two codes the test passes to LocalSend.
    return TPrivateSend{text, u"00"_s, u"05"_s};
}

TPrivateSend macroSend(const QString &text)
{
    // A macro expansion is sent with "01" and "02", whatever codes were chosen.
    return TPrivateSend{text, u"01"_s, u"02"_s};
}

class TMacrosTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path() const { return m_dir.filePath(u"macros.qel"_s); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_P(RemoteMacroTest, AnswersTheCorrespondent)
{
    MacroFixture f;
    const RemoteCase &c = GetParam();
    EXPECT_EQ(TMacros::RemoteReply(c.received, f.expand()), c.reply);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RemoteMacroTest,
    ::testing::Values(RemoteCase{"UserMacro", u"0100#bonjour"_s, u"Salut à toi"_s},
                      RemoteCase{"VersionAnyCase", u"0100#Version"_s, u"Orbelia v1.4.2"_s},
                      RemoteCase{"Date", u"0305#date"_s, frenchDate()},
                      RemoteCase{"Time", u"0100#TIME"_s, u"Il est 10:05:09"_s},
                      RemoteCase{"OuterBlanksAndCase", u"0100  #BONJOUR \t"_s, u"Salut à toi"_s},
                      RemoteCase{"ValueTrimmed", u"0100#hello"_s, u"Hi there"_s},
                      RemoteCase{"NoBreakSpacesAreBlanks", u"0100\u00A0#bonjour\u00A0"_s, u"Salut à toi"_s},
                      RemoteCase{"HashNotFirst", u"0100bonjour #time"_s, std::nullopt},
                      RemoteCase{"NoHash", u"0100bonjour"_s, std::nullopt},
                      RemoteCase{"HashAlone", u"0100#"_s, std::nullopt},
                      RemoteCase{"BlankAfterHash", u"0100# bonjour"_s, std::nullopt},
                      RemoteCase{"DoubleHash", u"0100##bonjour"_s, std::nullopt},
                      RemoteCase{"UnknownName", u"0100#inconnu"_s, std::nullopt},
                      RemoteCase{"ValueTrimsToNothing", u"0100#vide"_s, std::nullopt},
                      RemoteCase{"StoredWithCapitalsNeverMatches", u"0100#majuscule"_s, std::nullopt},
                      RemoteCase{"TabInValueCannotSplitTheLine", u"0100#tab"_s, u"ab"_s},
                      RemoteCase{"HashInsideStyleCodes", u"#bonjour"_s, std::nullopt},
                      RemoteCase{"OnlyStyleCodes", u"0100"_s, std::nullopt},
                      RemoteCase{"TruncatedStyleCodes", u"01"_s, std::nullopt},
                      RemoteCase{"Empty", QString(), std::nullopt}),
    [](const ::testing::TestParamInfo<RemoteCase> &info) { return std::string(info.param.label); });

TEST_P(LocalMacroTest, SendsTheMacroOrTheTypedLine)
{
    MacroFixture f;
    const LocalCase &c = GetParam();
    EXPECT_EQ(TMacros::LocalSend(c.typed, u"00"_s, u"05"_s, f.expand()), c.sent);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, LocalMacroTest,
    ::testing::Values(LocalCase{"UserMacro", u"!bonjour"_s, macroSend(u"Salut à toi"_s)},
                      LocalCase{"UnknownSentAsTyped", u"!inconnu"_s, chosen(u"!inconnu"_s)},
                      LocalCase{"LeadingBlankSentAsTyped", u" !date"_s, chosen(u" !date"_s)},
                      LocalCase{"CapitalsExpanded", u"!DATE"_s, macroSend(frenchDate())},
                      LocalCase{"Version", u"!version"_s, macroSend(u"Orbelia v1.4.2"_s)},
                      LocalCase{"NameTrimmed", u"!  hello  "_s, macroSend(u"Hi there"_s)},
                      LocalCase{"InnerBlankIsPartOfTheName", u"!hel lo"_s, chosen(u"!hel lo"_s)},
                      LocalCase{"BangAlone", u"!"_s, chosen(u"!"_s)},
                      LocalCase{"DoubleBang", u"!!bonjour"_s, chosen(u"!!bonjour"_s)},
                      LocalCase{"ValueTrimsToNothing", u"!vide"_s, chosen(u"!vide"_s)},
                      LocalCase{"HashIsNotLocal", u"#bonjour"_s, chosen(u"#bonjour"_s)},
                      LocalCase{"PlainText", u"bonjour !"_s, chosen(u"bonjour !"_s)},
                      LocalCase{"NoBreakSpacesAroundTheName", u"!\u00A0hello\u00A0"_s, macroSend(u"Hi there"_s)},
                      LocalCase{"Blank", u"   "_s, std::nullopt},
                      LocalCase{"NoBreakSpacesAreBlank", u"\u00A0 \u00A0"_s, std::nullopt},
                      LocalCase{"Empty", QString(), std::nullopt}),
    [](const ::testing::TestParamInfo<LocalCase> &info) { return std::string(info.param.label); });

TEST_F(TMacrosTest, MissingFileLeavesOnlyTheBuiltInMacros)
{
    TMacros macros(path(), u"1.4.2"_s);
    macros.LoadMacros();
    EXPECT_TRUE(macros.macros().isEmpty());
    // listedNames always starts with the three built-ins, and macros() holds only user entries.
    EXPECT_EQ(macros.listedNames(), (QStringList{u"date"_s, u"time"_s, u"version"_s}));
    EXPECT_EQ(macros.ExpandMacro(u"VERSION"_s), u"Orbelia v1.4.2"_s);
    EXPECT_TRUE(macros.ExpandMacro(u"bonjour"_s).isEmpty());
    EXPECT_TRUE(macros.ExpandMacro(QString()).isEmpty());
}

TEST_F(TMacrosTest, TableFollowsTheFileOrderAndBuiltInsComeFirst)
{
    MacroFixture f;
    // The built-ins come first, then the file's keys in file order, including the user key that
    // repeats "date".
    EXPECT_EQ(f.m_macros.listedNames(),
              (QStringList{u"date"_s, u"time"_s, u"version"_s, u"bonjour"_s, u"hello"_s, u"vide"_s,
                           u"Majuscule"_s, u"date"_s, u"tab"_s}));
    // The six keys of sampleFile give six user entries.
    ASSERT_EQ(f.m_macros.macros().size(), 6);
    EXPECT_EQ(f.m_macros.macros()[1].value, u"Hi there"_s); // the INI reader trims values
    // A user macro named like a built-in one is listed but never used.
    EXPECT_EQ(f.m_macros.ExpandMacro(u"date"_s), frenchDate());
}

TEST_F(TMacrosTest, VersionComesFromTheProgram)
{
    EXPECT_EQ(TMacros::programVersion(), u"1.4.2"_s);
    // Without a version argument, programVersion() is used.
    EXPECT_EQ(TMacros(path()).ExpandMacro(u"version"_s), u"Orbelia v1.4.2"_s);
    EXPECT_EQ(TMacros(path(), u"2.0"_s).ExpandMacro(u"version"_s), u"Orbelia v2.0"_s);
}

TEST_F(TMacrosTest, TimeHasNoZoneAndStaysInTheCodePage)
{
    for (const QLocale &locale :
         {QLocale(QLocale::French, QLocale::France), QLocale(QLocale::English, QLocale::UnitedStates),
          QLocale::c(), QLocale(QLocale::Japanese)}) {
        TMacros macros(path());
        macros.setClock([] { return fixedMoment; });
        macros.setLocale(locale);
        for (const QString &name : {u"date"_s, u"time"_s}) {
            const QString text = macros.ExpandMacro(name);
            // For every locale, the text must pass through CodePage::normalized unchanged, so each
            // character fits the code page.
            EXPECT_EQ(CodePage::normalized(text), text) << qPrintable(locale.name());
            EXPECT_FALSE(text.contains(u"UTC"_s)) << qPrintable(text);
            EXPECT_FALSE(text.contains(u'?')) << qPrintable(locale.name()) << " " << qPrintable(text);
        }
        // The minute 05 must show up in each locale's time format.
        EXPECT_TRUE(macros.ExpandMacro(u"time"_s).contains(u"05"_s)) << qPrintable(locale.name());
    }
}

TEST_F(TMacrosTest, AddTrimsAndLowersTheNameAndReplacesAnExistingOne)
{
    TMacros macros(path(), u"1.4.2"_s);
    ASSERT_TRUE(macros.AddMacro(u"  Bonjour "_s, u"  Salut à toi  "_s));
    // Name and value are trimmed and the name is lowered before writing. The file is updated at
    // once.
    EXPECT_EQ(testsupport::readFile(path()), QByteArray("[Macros]\r\nbonjour=Salut \xE0 toi\r\n"));
    ASSERT_EQ(macros.macros().size(), 1);
    EXPECT_EQ(macros.ExpandMacro(u"BONJOUR"_s), u"Salut à toi"_s);
    ASSERT_TRUE(macros.AddMacro(u"ÉTÉ"_s, u"chaud"_s));
    ASSERT_TRUE(macros.AddMacro(u"bonjour"_s, u"Coucou"_s));
    // Replacing "bonjour" keeps its place; the new name "été" is added after it.
    EXPECT_EQ(testsupport::readFile(path()), QByteArray("[Macros]\r\nbonjour=Coucou\r\n\xE9t\xE9=chaud\r\n"));
    // mid(3) skips the three built-ins.
    EXPECT_EQ(macros.listedNames().mid(3), (QStringList{u"bonjour"_s, u"été"_s}));
    EXPECT_EQ(macros.ExpandMacro(u"Été"_s), u"chaud"_s);
}

TEST_F(TMacrosTest, AddRefusesEmptyNamesAndTexts)
{
    TMacros macros(path());
    EXPECT_FALSE(macros.AddMacro(u"   "_s, u"x"_s));
    EXPECT_FALSE(macros.AddMacro(u"x"_s, u"  "_s));
    // A refused add must not create the file.
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(TMacrosTest, DeleteRemovesTheKeyAndIgnoresAnUnknownOne)
{
    TMacros macros(path());
    ASSERT_TRUE(macros.AddMacro(u"a"_s, u"1"_s));
    ASSERT_TRUE(macros.AddMacro(u"b"_s, u"2"_s));
    // Deleting an unknown name still reports success and leaves the file as it was.
    ASSERT_TRUE(macros.DeleteMacro(u"inconnu"_s));
    EXPECT_EQ(testsupport::readFile(path()), QByteArray("[Macros]\r\na=1\r\nb=2\r\n"));
    ASSERT_TRUE(macros.DeleteMacro(u"a"_s));
    EXPECT_EQ(macros.listedNames().mid(3), QStringList{u"b"_s});
    EXPECT_TRUE(macros.ExpandMacro(u"a"_s).isEmpty());
    EXPECT_EQ(testsupport::readFile(path()), QByteArray("[Macros]\r\nb=2\r\n"));
}

TEST_F(TMacrosTest, HostileNamesStayInsideTheirOwnEntry)
{
    TMacros macros(path());
    ASSERT_TRUE(macros.AddMacro(u"bonjour"_s, u"Salut"_s));
    // All seven names are already lower case, so AddMacro's lowering leaves them equal to this
    // list when they are read back.
    const QStringList hostile = {u"a=b"_s,      u"[macros]"_s, u"x\r\nbonjour=pirate"_s,
                                 u";c"_s,       u"%41"_s,      u"x]\n[general"_s,
                                 u"n\u0000ul"_s};
    for (const QString &name : hostile)
        ASSERT_TRUE(macros.AddMacro(name, u"valeur de "_s + name.left(1))) << qPrintable(name);
    TMacros reread(path());
    reread.LoadMacros();
    // A second table reading the same file must see every name unchanged, after "bonjour".
    EXPECT_EQ(reread.listedNames().mid(3), QStringList{u"bonjour"_s} + hostile);
    EXPECT_EQ(reread.ExpandMacro(u"bonjour"_s), u"Salut"_s);
    for (const QString &name : hostile)
        EXPECT_EQ(reread.ExpandMacro(name), u"valeur de "_s + name.left(1)) << qPrintable(name);
    // No name may add a section; the file keeps the single "Macros" section.
    EXPECT_EQ(IniFile(path()).readSections(), QStringList{u"Macros"_s});
    ASSERT_TRUE(reread.DeleteMacro(u"x\r\nbonjour=pirate"_s));
    EXPECT_EQ(reread.ExpandMacro(u"bonjour"_s), u"Salut"_s);
    // 1 + 7 entries, less the one deleted, leave 7, which is hostile.size().
    EXPECT_EQ(reread.macros().size(), hostile.size());
}

TEST_F(TMacrosTest, RefusedWriteNamesTheFile)
{
    ASSERT_TRUE(testsupport::writeFile(m_dir.filePath(u"plain"_s), "x"));
    // The parent path is a plain file, so the write fails whether or not the test runs as root.
    const QString file = m_dir.filePath(u"plain/macros.qel"_s);
    TMacros macros(file);
    EXPECT_FALSE(macros.AddMacro(u"a"_s, u"1"_s));
    EXPECT_TRUE(macros.lastError().contains(file)) << qPrintable(macros.lastError());
    // No entry is added to the table when the write fails.
    EXPECT_TRUE(macros.macros().isEmpty());
}

TEST(TMacrosNames, BuiltInNamesAreExact)
{
    EXPECT_TRUE(TMacros::isBuiltIn(u"date"_s));
    EXPECT_TRUE(TMacros::isBuiltIn(u"version"_s));
    // Built-in names match only exactly, so "Date" is not built in, even though ExpandMacro
    // ignores case.
    EXPECT_FALSE(TMacros::isBuiltIn(u"Date"_s));
    EXPECT_FALSE(TMacros::isBuiltIn(u"bonjour"_s));
}

struct InputCase {
    const char *label;
    QString typed;
    QString name;
};

void PrintTo(const InputCase &c, std::ostream *os)
{
    *os << c.label;
}

class MacroNameInputTest : public ::testing::TestWithParam<InputCase>
{
};

TEST_P(MacroNameInputTest, KeepsThePartBeforeTheFirstBlank)
{
    EXPECT_EQ(TMacros::nameFromInput(GetParam().typed), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Inputs, MacroNameInputTest,
                         ::testing::Values(InputCase{"OneWord", u"bonjour"_s, u"bonjour"_s},
                                           InputCase{"TwoWords", u"my macro"_s, u"my"_s},
                                           InputCase{"LeadingBlanks", u"  x"_s, QString()},
                                           InputCase{"LeadingTab", u"\tx"_s, QString()},
                                           InputCase{"TrailingBlank", u"x "_s, u"x"_s},
                                           InputCase{"Empty", QString(), QString()}),
                         [](const ::testing::TestParamInfo<InputCase> &info) {
                             return std::string(info.param.label);
                         });
