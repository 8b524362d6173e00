#include <NickCompleter.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QStringList kMembers = {u"Zoe"_s, u"bob"_s, u"Bertrand"_s, u"alice"_s, u"Benoit"_s};

struct TabCase {
    const char *name;
    QString text;
    int cursor;
    QStringList speakers; // oldest first
    QStringList expected; // texts after each Tab, in order
};

class NickCompleterTable : public testing::TestWithParam<TabCase>
{
};

TEST_P(NickCompleterTable, TabCompletesThenCycles)
{
    const TabCase &c = GetParam();
    NickCompleter completer;
    for (const QString &s : c.speakers)
        completer.noteSpeaker(s);
    QString text = c.text;
    int cursor = c.cursor;
    for (const QString &expected : c.expected) {
        const auto done = completer.complete(text, cursor, kMembers);
        if (expected.isNull()) {
            EXPECT_FALSE(done.has_value());
            continue;
        }
        ASSERT_TRUE(done.has_value()) << expected.toStdString();
        EXPECT_EQ(done->text, expected);
        text = done->text;
        cursor = done->cursor;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NickCompleterTable,
    testing::Values(
        // Nobody spoke: the members in name order, case ignored, then round again.
        TabCase{"NameOrder", u"b"_s, 1, {}, {u"Benoit: "_s, u"Bertrand: "_s, u"bob: "_s, u"Benoit: "_s}},
        // The latest speaker first, then the earlier one, then the rest in name order.
        TabCase{"SpeakersFirst",
                u"b"_s,
                1,
                {u"Bertrand"_s, u"bob"_s},
                {u"bob: "_s, u"Bertrand: "_s, u"Benoit: "_s}},
        // In the middle of a line: a blank after it, the text after the caret kept.
        TabCase{
            "MiddleOfLine", u"salut al ca va"_s, 8, {}, {u"salut alice  ca va"_s, u"salut alice  ca va"_s}},
        TabCase{"CaseIgnored", u"ZO"_s, 2, {}, {u"Zoe: "_s}}, TabCase{"NoMatch", u"xy"_s, 2, {}, {QString()}},
        TabCase{"NothingTyped", u"bonjour "_s, 8, {}, {QString()}}),
    [](const testing::TestParamInfo<TabCase> &info) { return std::string(info.param.name); });

TEST(NickCompleter, TypingAfterACompletionStartsANewOne)
{
    NickCompleter completer;
    auto done = completer.complete(u"b"_s, 1, kMembers);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->text, u"Benoit: "_s);
    // The user typed on: the next Tab completes the new word, not the next nickname.
    done = completer.complete(done->text + u"et a"_s, int(done->text.size()) + 4, kMembers);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->text, u"Benoit: et alice "_s);
    EXPECT_EQ(done->cursor, done->text.size());
}

TEST(NickCompleter, SpeakersAreKeptOnceAndBounded)
{
    NickCompleter completer;
    completer.noteSpeaker(u"bob"_s);
    completer.noteSpeaker(u"alice"_s);
    completer.noteSpeaker(u"bob"_s);
    EXPECT_EQ(completer.speakers(), (QStringList{u"bob"_s, u"alice"_s}));
    for (int i = 0; i < NickCompleter::MaxSpeakers + 10; ++i)
        completer.noteSpeaker(u"n%1"_s.arg(i));
    EXPECT_EQ(completer.speakers().size(), NickCompleter::MaxSpeakers);
    // A speaker who left the room is not offered.
    EXPECT_EQ(completer.candidates(u"n1"_s, {u"zed"_s}), QStringList());
}

} // namespace
