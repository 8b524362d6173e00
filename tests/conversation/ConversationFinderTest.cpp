/*
 * Checks ConversationFinder against a ConversationModel. The static findAll returns each match as
 * an id, a start position and a length, counts a picture as one position, and reaches messages the
 * model has moved to its spill folder. A finder object keeps the match list and a current index,
 * which starts on the newest match and wraps at both ends. addLine builds each message with
 * MessageBuilder: an optional 4×4 picture, then text in style 0.
 */
#include <ConversationFinder.h>
#include <ConversationModel.h>
#include <MessageBuilder.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

void addLine(ConversationModel &model, const QString &text, bool picture = false)
{
    MessageBuilder message(model);
    if (picture) {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        message.appendPicture(u"rouge"_s, image);
    }
    message.appendText(0, text);
    model.append(message.take());
}

TEST(ConversationFinder, FindsEveryOccurrenceIncludingSpilledMessages)
{
    QTemporaryDir spill;
    ConversationModel model;
    model.setSpillFolder(spill.path());
    model.setKeptInMemory(ConversationModel::SpillChunk);
    const int lines = 4 * ConversationModel::SpillChunk;
    const int every = lines / 4;
    for (int i = 0; i < lines; ++i)
        addLine(model, i % every == 0 ? u"Cerise et cerise %1"_s.arg(i) : u"ligne %1"_s.arg(i));
    ASSERT_LT(model.messagesInMemory(), lines) << "the oldest messages went to the spill file";

    const QList<TFindMatch> all = ConversationFinder::findAll(model, u"cerise"_s, Qt::CaseInsensitive);
    ASSERT_EQ(all.size(), 8);
    EXPECT_EQ(all.first(), (TFindMatch{model.firstId(), 0, 6}));
    // The second match starts after "Cerise et ", ten positions in.
    EXPECT_EQ(all[1], (TFindMatch{model.firstId(), 10, 6}));
    EXPECT_EQ(ConversationFinder::findAll(model, u"cerise"_s, Qt::CaseSensitive).size(), 4);
    EXPECT_TRUE(ConversationFinder::findAll(model, QString(), Qt::CaseInsensitive).isEmpty());
}

TEST(ConversationFinder, PositionsCountPictures)
{
    ConversationModel model;
    addLine(model, u"une pomme"_s, true);
    const QList<TFindMatch> all = ConversationFinder::findAll(model, u"pomme"_s, Qt::CaseSensitive);
    ASSERT_EQ(all.size(), 1);
    // The picture takes position 0.
    EXPECT_EQ(all.first().from, 5);
    EXPECT_EQ(all.first().length, 5);
}

TEST(ConversationFinder, StartsAtTheNewestAndGoesRoundBothWays)
{
    ConversationModel model;
    for (const char16_t *line : {u"a chat", u"rien", u"chat b", u"c chat"})
        addLine(model, QString::fromUtf16(line));
    ConversationFinder finder;
    finder.search(model, u"chat"_s, Qt::CaseSensitive);
    ASSERT_EQ(finder.count(), 3);
    EXPECT_EQ(finder.current(), 2);
    EXPECT_EQ(finder.next()->id, model.firstId());         // round to the oldest
    EXPECT_EQ(finder.previous()->id, model.firstId() + 3); // and back
    EXPECT_EQ(finder.previous()->id, model.firstId() + 2);
    // A search with no match empties the list, sets current to -1 and makes next() return no
    // value.
    finder.search(model, u"absent"_s, Qt::CaseSensitive);
    EXPECT_EQ(finder.count(), 0);
    EXPECT_EQ(finder.current(), -1);
    EXPECT_FALSE(finder.next().has_value());
}

} // namespace
