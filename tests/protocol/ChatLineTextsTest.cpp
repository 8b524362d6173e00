#include "ChatLineTexts.h"
#include "ChatLineView.h"

#include <QByteArray>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A line alone in its buffer, which a test may overwrite once the view is gone.
QByteArray lineBytes(const char *text)
{
    return QByteArray(text);
}

} // namespace

// A field read twice gives the same characters, not a second copy of them.
TEST(ChatLineTexts, FieldReadTwiceIsMadeOnce)
{
    const QByteArray bytes = lineBytes("70\t123456\t0\tZo\xC3\xA9\tsalut \xC3\xA7" "a va");
    ChatLineView view;
    ASSERT_TRUE(view.parse(bytes));
    const QString first = view.param(3).toString();
    const QString again = view.param(3).toString();
    EXPECT_EQ(first, u"salut ça va"_s);
    EXPECT_EQ(again.constData(), first.constData());
    EXPECT_EQ(view.param(0).toString(), u"123456"_s);
    EXPECT_EQ(view.param(0).toString().constData(), view.param(0).toString().constData());
}

// Every text ends with a null character, like any QString, whichever fields were read and in what
// order, and whatever the lengths of their texts.
TEST(ChatLineTexts, TextsAreNullTerminated)
{
    const QByteArray bytes = lineBytes("72\tab\t\t\xC3\xA9\xC3\xA8\xE2\x82\xAC\tplain text\t\xC3\xA0\r");
    ChatLineView view;
    ASSERT_TRUE(view.parse(bytes));
    const QStringList expected = {u"ab"_s, QString(), u"éè€"_s, u"plain text"_s, u"à"_s};
    ASSERT_EQ(view.paramCount(), expected.size());
    for (qsizetype i = view.paramCount() - 1; i >= 0; --i) {
        const QString text = view.param(i).toString();
        EXPECT_EQ(text, expected.at(i)) << "p" << i;
        if (!text.isNull()) {
            EXPECT_EQ(text.utf16()[text.size()], 0) << "p" << i;
        }
    }
    for (qsizetype i = 0; i < view.paramCount(); ++i)
        EXPECT_EQ(view.param(i).toString(), expected.at(i)) << "p" << i;
    EXPECT_TRUE(view.param(1).toString().isNull());
}

// Texts outlive their view and their line's bytes; changing one changes no other.
TEST(ChatLineTexts, TextsOutliveTheLineAndStayApart)
{
    QByteArray bytes = lineBytes("85\t0\t111111\t0\tL\xC3\xA9" "a\t64\t25\t1\tNice\tcoucou \xC3\xA0 tous");
    QString alias;
    QString city;
    QString extra;
    {
        ChatLineView view;
        ASSERT_TRUE(view.parse(bytes));
        alias = view.param(3).toString();
        city = view.param(7).toString();
        extra = view.param(8).toString();
        QString changed = view.param(3).toString();
        changed[0] = u'X';
        EXPECT_EQ(view.param(3).toString(), u"Léa"_s);
        EXPECT_EQ(changed, u"Xéa"_s);
    }
    bytes.fill('#');
    EXPECT_EQ(alias, u"Léa"_s);
    EXPECT_EQ(city, u"Nice"_s);
    // Growing one text (the others still share its block) leaves the others as they were.
    alias.append(u" et une longue suite qui ne tient pas dans le reste du bloc"_s);
    city += u"!"_s;
    EXPECT_EQ(alias, u"Léa et une longue suite qui ne tient pas dans le reste du bloc"_s);
    EXPECT_EQ(city, u"Nice!"_s);
    EXPECT_EQ(extra, u"coucou à tous"_s);
    // The last text of the block grows where it is.
    city.clear();
    alias.clear();
    extra.append(u" et bonne soirée"_s);
    EXPECT_EQ(extra, u"coucou à tous et bonne soirée"_s);
}

// A view parsed again starts a new block: texts of the previous line are unchanged.
TEST(ChatLineTexts, ViewParsedAgainKeepsEarlierTexts)
{
    const QByteArray first = lineBytes("70\t1\t0\tbob\tpremier message");
    const QByteArray second = lineBytes("70\t2\t0\tZo\xC3\xA9\tsecond");
    ChatLineView view;
    ASSERT_TRUE(view.parse(first));
    const QString text = view.param(3).toString();
    ASSERT_TRUE(view.parse(second));
    EXPECT_EQ(view.param(3).toString(), u"second"_s);
    EXPECT_EQ(view.param(2).toString(), u"Zoé"_s);
    EXPECT_EQ(text, u"premier message"_s);
    // A line refused (a cut-short sequence) has no fields to read.
    EXPECT_FALSE(view.parse(lineBytes("70\t1\t0\tbob\tcaf\xC3")));
    EXPECT_TRUE(view.param(3).toString().isNull());
}

// The fields of a line longer than a shared block get texts of their own, with the same values.
TEST(ChatLineTexts, LongLineFieldsAreDecodedAlone)
{
    const QByteArray text(ChatLineTexts::MaxSharedLine, 'e');
    const QByteArray bytes = "70\t123456\t0\tL\xC3\xA9" "a\t" + text + "\xC3\xA9";
    ChatLineView view;
    ASSERT_TRUE(view.parse(bytes));
    EXPECT_EQ(view.param(2).toString(), u"Léa"_s);
    const QString decoded = view.param(3).toString();
    EXPECT_EQ(decoded.size(), text.size() + 1);
    EXPECT_EQ(decoded.back(), u'é');
    EXPECT_EQ(decoded.utf16()[decoded.size()], 0);
}

// Made by hand, without a view: each text is its own, and a field outside the line is too.
TEST(ChatLineTexts, TextsOfFieldsOutsideTheLine)
{
    const QByteArray bytes = lineBytes("ab\tcd");
    ChatLineTexts texts;
    texts.reset(bytes.constData(), bytes.size(), 2);
    EXPECT_EQ(texts.text(1, bytes.constData() + 3, 2, true), u"cd"_s);
    const QByteArray other = lineBytes("caf\xC3\xA9");
    EXPECT_EQ(texts.text(0, other.constData(), other.size(), false), u"café"_s);
    EXPECT_TRUE(texts.text(0, other.constData(), other.size() - 1, false).isNull());
    EXPECT_TRUE(texts.text(5, bytes.constData(), 2, true) == u"ab"_s);
}
