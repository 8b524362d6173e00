/*
 * Checks CommandLine::parse against a table of argument lists, plus the help, usage and version
 * texts it offers. Each case's arguments are appended after a program name, so the tables hold
 * only what follows it. A case marked not ok only requires a non-empty error, while an ok case
 * also fixes the data directory and connect alias that were read. A second table covers the help
 * and version flags, which parse reports as flags while ok() stays true, not as errors.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One parse case: the arguments after the program name, whether parsing succeeds, and the data
// directory and alias expected when it does; name also becomes the test's name.
struct LineCase {
    const char *name;
    QStringList args;
    bool ok;
    QString dataDir;
    QString alias;
};

class CommandLineParse : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(CommandLineParse, ReadsTheTwoOptions)
{
    const LineCase &c = GetParam();
    // parse is always given a full argument list whose first entry is the program name, so the
    // case lists never include it themselves.
    QStringList args{u"orbelia"_s};
    args += c.args;
    const CommandLine line = CommandLine::parse(args);
    // The error text is streamed on a mismatch so a wrong verdict shows parse's own message.
    EXPECT_EQ(line.ok(), c.ok) << line.error.toStdString();
    // The fields are compared only on success; on failure only the presence of an error message is
    // checked.
    if (c.ok) {
        EXPECT_EQ(line.dataDir, c.dataDir);
        EXPECT_EQ(line.connectAlias, c.alias);
    } else {
        EXPECT_FALSE(line.error.isEmpty());
    }
}

// The cases accept both "--opt value" and "--opt=value", let Qt's single-dash options such as
// -platform and -style=fusion through without error, and reject unknown options, bare positional
// words, a missing or empty value, and a value given to --help.
const LineCase kLines[] = {
    {"none", {}, true, QString(), QString()},
    {"data_dir", {u"--data-dir"_s, u"/tmp/x"_s}, true, u"/tmp/x"_s, QString()},
    {"data_dir_equals", {u"--data-dir=/tmp/y"_s}, true, u"/tmp/y"_s, QString()},
    {"connect", {u"--connect"_s, u"Lili"_s}, true, QString(), u"Lili"_s},
    {"both", {u"--connect=Lili"_s, u"--data-dir"_s, u"d"_s}, true, u"d"_s, u"Lili"_s},
    {"qt_platform", {u"-platform"_s, u"offscreen"_s, u"--connect"_s, u"A"_s}, true, QString(), u"A"_s},
    {"qt_style_equals", {u"-style=fusion"_s}, true, QString(), QString()},
    {"unknown", {u"--bogus"_s}, false, QString(), QString()},
    {"positional", {u"Lili"_s}, false, QString(), QString()},
    {"connect_missing_value", {u"--connect"_s}, false, QString(), QString()},
    {"data_dir_empty", {u"--data-dir="_s}, false, QString(), QString()},
    {"help", {u"--help"_s}, true, QString(), QString()},
    {"help_value", {u"--help=x"_s}, false, QString(), QString()},
};

// The lambda names each instantiation after the case's name field, so names must stay unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, CommandLineParse, ::testing::ValuesIn(kLines),
                         [](const auto &info) { return std::string(info.param.name); });

struct InfoCase {
    const char *name;
    QStringList args;
    bool help;
    bool version;
};

class CommandLineInfo : public ::testing::TestWithParam<InfoCase>
{
};

TEST_P(CommandLineInfo, AsksForHelpOrVersion)
{
    QStringList args{u"orbelia"_s};
    args += GetParam().args;
    const CommandLine line = CommandLine::parse(args);
    // ASSERT rather than EXPECT: asking for help or version is still a successful parse, and the
    // flags below mean nothing if parsing failed.
    ASSERT_TRUE(line.ok()) << line.error.toStdString();
    EXPECT_EQ(line.showHelp, GetParam().help);
    EXPECT_EQ(line.showVersion, GetParam().version);
}

// The last case shows --version is still seen when other options come before it.
const InfoCase kInfos[] = {
    {"none", {u"--connect"_s, u"Lili"_s}, false, false},
    {"help", {u"--help"_s}, true, false},
    {"short_help", {u"-h"_s}, true, false},
    {"version", {u"--version"_s}, false, true},
    {"with_other_options", {u"--data-dir"_s, u"d"_s, u"--version"_s}, false, true},
};

INSTANTIATE_TEST_SUITE_P(Infos, CommandLineInfo, ::testing::ValuesIn(kInfos),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CommandLineTest, HelpNamesEveryOptionInFrench)
{
    const QString help = CommandLine::help();
    // The help text must begin with the exact usage text, name every option and both environment
    // variables, contain a French description of the version option, and end in a newline.
    EXPECT_TRUE(help.startsWith(CommandLine::usage()));
    for (const QString &option : {u"--data-dir"_s, u"--connect"_s, u"--demo-identity"_s, u"--help"_s,
                                  u"--version"_s, u"ORBELIA_DATA_DIR"_s, u"ORBELIA_DEMO_PASSWORD"_s})
        EXPECT_TRUE(help.contains(option)) << option.toStdString();
    EXPECT_TRUE(help.contains(u"affiche la version et quitte"_s));
    EXPECT_TRUE(help.endsWith(u'\n'));
    // versionText puts the program name and the given version on its first line, e.g. "1.4.2"
    // gives "orbelia 1.4.2" followed by a newline.
    EXPECT_TRUE(CommandLine::versionText(u"1.4.2"_s).startsWith(u"orbelia 1.4.2\n"_s));
}

TEST(CommandLineTest, UsageNamesBothOptions)
{
    EXPECT_TRUE(CommandLine::usage().contains(u"--data-dir"_s));
    EXPECT_TRUE(CommandLine::usage().contains(u"--connect"_s));
}

} // namespace
