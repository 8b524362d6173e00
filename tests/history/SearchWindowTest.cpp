/*
 * Tests the search window Tform_recherche over a ConversationIndex built from log files written
 * into a temporary folder. SetUp writes a private log with Élodie and a room log for Accueil whose
 * lines hold accented words, so searching "ete" checks that accents are ignored; it also makes
 * French the default locale, which TearDown sets back to C. Each test builds the index, waits for
 * indexingFinished, then drives the window through its named child widgets: word and nickname
 * fields, the date range, the result tree, the context view and the open button. Checks cover
 * grouping and marked words, the filters, the context and resultOpened signal, text shown as plain
 * text, and the progress bar during a first indexing.
 */
#include "HistoryFixture.h"
#include "TestSupport.h"
#include "WidgetLookup.h"

#include <ConversationIndex.h>
#include <HighlightDelegate.h>
#include <LogFiles.h>
#include <Tform_recherche.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using historytest::message;
using historytest::session;

namespace {

// Upper bound in milliseconds for every asynchronous wait below.
constexpr int kWait = 60000;

class SearchWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(historytest::writeLog(
            LogFiles::privateLogPath(data(), u"Élodie"_s),
            {session(QDate(2024, 6, 3), QTime(20, 0)), message(QTime(19, 59), u"moi"_s, u"coucou"_s),
             message(QTime(20, 0, 1), u"Élodie"_s, u"Il a fait très beau cet été à Paris"_s),
             message(QTime(20, 0, 5), u"moi"_s, u"oui, un été magnifique"_s),
             message(QTime(20, 1), u"Élodie"_s, u"<b>gras</b> & <img src=\"x.png\"> été"_s)}));
        ASSERT_TRUE(historytest::writeLog(LogFiles::roomLogPath(data(), u"Accueil"_s),
                                          {session(QDate(2024, 6, 5), QTime(10, 0)),
                                           message(QTime(10, 0), u"bob"_s, u"un été pluvieux"_s)}));
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    QString data() const { return m_dir.path() + u'/'; }

    // An index of the logs, fully built.
    std::unique_ptr<ConversationIndex> builtIndex()
    {
        auto index = std::make_unique<ConversationIndex>(data());
        // The spy is attached before start so a quick finish cannot be missed.
        QSignalSpy finished(index.get(), &ConversationIndex::indexingFinished);
        index->start();
        EXPECT_TRUE(finished.wait(kWait));
        return index;
    }
    static void search(Tform_recherche &window, const QString &words)
    {
        testui::child<QLineEdit>(&window, "edit_mots")->setText(words);
        testui::child<QPushButton>(&window, "btn_rechercher")->click();
        // The search runs asynchronously; the click only starts it, so results are read only after
        // searchPending turns false.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.searchPending(); }, kWait));
    }
    // group indexes the top-level headings and line the hits under one; a missing heading gives
    // nullptr, and QTreeWidgetItem::child also gives nullptr for an index out of range.
    static QTreeWidgetItem *hitAt(Tform_recherche &window, int group, int line)
    {
        QTreeWidgetItem *heading = testui::child<QTreeWidget>(&window, "tree_resultats")->topLevelItem(group);
        return heading ? heading->child(line) : nullptr;
    }

    QTemporaryDir m_dir;
};

TEST_F(SearchWindowTest, ShowsGroupsByConversationAndDayWithTheWordsMarked)
{
    auto index = builtIndex();
    Tform_recherche window(index.get());
    auto *indexProgress = testui::child<QProgressBar>(&window, "progress_index");
    auto *resultLabel = testui::child<QLabel>(&window, "label_resultat");
    auto *tree = testui::child<QTreeWidget>(&window, "tree_resultats");
    window.resize(700, 500);
    window.show();
    EXPECT_EQ(window.windowTitle(), u"Rechercher dans les conversations"_s);
    // The index is already built, so the indexing bar stays hidden.
    EXPECT_FALSE(indexProgress->isVisible());

    search(window, u"ete"_s);
    // "ete" matches three of Élodie's lines and one Accueil line; "coucou" does not match.
    EXPECT_EQ(resultLabel->text(), u"4 résultats."_s);
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    // Groups come newest day first, 5 June before 3 June, and each heading ends with its hit
    // count.
    EXPECT_EQ(tree->topLevelItem(0)->text(0), u"Salon « Accueil » – mercredi 5 juin 2024 (1)"_s);
    EXPECT_EQ(tree->topLevelItem(1)->text(0), u"Privé avec Élodie – lundi 3 juin 2024 (3)"_s);
    QTreeWidgetItem *paris = hitAt(window, 1, 0);
    ASSERT_NE(paris, nullptr);
    EXPECT_EQ(paris->text(0), u"[20:00:01] Élodie> Il a fait très beau cet été à Paris"_s);
    const QList<TTextRun> runs =
        HighlightDelegate::decode(paris->data(0, HighlightDelegate::RunsRole).toStringList());
    QStringList marked;
    for (const TTextRun &run : runs) {
        if (run.marked)
            marked += run.text;
    }
    // Only the matched word is marked, in its accented form as shown in the line, not the query
    // spelling.
    EXPECT_EQ(marked, QStringList{u"été"_s});
    // The delegate draws every line (a smoke run of its painting).
    EXPECT_FALSE(tree->grab().isNull());

    search(window, u"neige"_s);
    EXPECT_EQ(resultLabel->text(), u"Aucun résultat."_s);
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    search(window, u"  !! "_s);
    // A query of spaces and punctuation has no words left, so the window asks for words or a
    // nickname instead of searching.
    EXPECT_EQ(resultLabel->text(), u"Tapez des mots à chercher ou un pseudo."_s);
}

TEST_F(SearchWindowTest, NicknameAndDaysNarrowTheSearch)
{
    auto index = builtIndex();
    Tform_recherche window(index.get());
    auto *pseudo = testui::child<QLineEdit>(&window, "edit_pseudo");
    auto *dates = testui::child<QCheckBox>(&window, "check_dates");
    auto *from = testui::child<QDateEdit>(&window, "date_du");
    auto *to = testui::child<QDateEdit>(&window, "date_au");
    auto *resultLabel = testui::child<QLabel>(&window, "label_resultat");
    auto *tree = testui::child<QTreeWidget>(&window, "tree_resultats");
    // The nickname is trimmed and compared without case or accents, so " ELODIE " keeps Élodie's
    // two matching lines.
    pseudo->setText(u" ELODIE "_s);
    search(window, u"ete"_s);
    EXPECT_EQ(resultLabel->text(), u"2 résultats."_s);

    pseudo->clear();
    dates->setChecked(true);
    EXPECT_TRUE(from->isEnabled());
    // Given in either order.
    from->setDate(QDate(2024, 6, 30));
    to->setDate(QDate(2024, 6, 4));
    // query() puts the two dates in order: 30 June then 4 June gives 4 to 30 June, which leaves
    // out the 3 June conversation.
    const TSearchQuery query = window.query();
    EXPECT_EQ(query.from, QDate(2024, 6, 4));
    EXPECT_EQ(query.to, QDate(2024, 6, 30));
    search(window, u"ete"_s);
    EXPECT_EQ(resultLabel->text(), u"1 résultat."_s);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(hitAt(window, 0, 0)->text(0), u"[10:00:00] bob> un été pluvieux"_s);
}

TEST_F(SearchWindowTest, ShowsTheConversationAroundALineAndOpensIt)
{
    auto index = builtIndex();
    Tform_recherche window(index.get());
    auto *tree = testui::child<QTreeWidget>(&window, "tree_resultats");
    auto *context = testui::child<QTextEdit>(&window, "text_contexte");
    auto *openButton = testui::child<QPushButton>(&window, "btn_ouvrir");
    QSignalSpy opened(&window, &Tform_recherche::resultOpened);
    search(window, u"magnifique"_s);
    QTreeWidgetItem *hit = hitAt(window, 0, 0);
    ASSERT_NE(hit, nullptr);
    // Open stays disabled until a hit is the current item.
    EXPECT_FALSE(openButton->isEnabled());
    tree->setCurrentItem(hit);
    EXPECT_TRUE(openButton->isEnabled());
    const QTextDocument *document = context->document();
    // The context shows the whole session: its session line and four messages, with the cursor on
    // the hit at block 3, which is bold while its neighbour is not.
    ASSERT_EQ(document->blockCount(), 5);
    EXPECT_EQ(document->findBlockByNumber(0).text(), u"** Session démarrée le 03/06/2024 à 20:00:00 **"_s);
    EXPECT_EQ(document->findBlockByNumber(3).text(), u"[20:00:05] moi> oui, un été magnifique"_s);
    EXPECT_EQ(context->textCursor().blockNumber(), 3);
    EXPECT_TRUE(document->findBlockByNumber(3).begin().fragment().charFormat().font().bold());
    EXPECT_FALSE(document->findBlockByNumber(2).begin().fragment().charFormat().font().bold());

    openButton->click();
    // resultOpened carries the kind, the name, the absolute log path and the byte offset of the
    // hit's line start within the file.
    ASSERT_EQ(opened.size(), 1);
    const QString log = QFileInfo(LogFiles::privateLogPath(data(), u"Élodie"_s)).absoluteFilePath();
    EXPECT_EQ(opened[0][0].value<TConversationKind>(), TConversationKind::Private);
    EXPECT_EQ(opened[0][1].toString(), u"Élodie"_s);
    EXPECT_EQ(opened[0][2].toString(), log);
    const QByteArray bytes = testsupport::readFile(log);
    EXPECT_TRUE(bytes.mid(opened[0][3].toLongLong()).startsWith("[20:00:05] moi> oui"));

    // A double click opens too; a heading opens nothing.
    window.resize(700, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect rect = tree->visualItemRect(hit);
    // The single click first makes the hit current, so the double click lands on a selected hit.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(opened.size(), 2);
    tree->setCurrentItem(tree->topLevelItem(0));
    EXPECT_FALSE(openButton->isEnabled());
    // Calling the button's slot directly while a heading is current still emits nothing.
    window.btn_ouvrirClick();
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(SearchWindowTest, TextFromTheLogsIsNeverMarkup)
{
    auto index = builtIndex();
    Tform_recherche window(index.get());
    auto *tree = testui::child<QTreeWidget>(&window, "tree_resultats");
    auto *context = testui::child<QTextEdit>(&window, "text_contexte");
    search(window, u"gras"_s);
    QTreeWidgetItem *hit = hitAt(window, 0, 0);
    ASSERT_NE(hit, nullptr);
    // The tree shows the log text as written, markup included.
    EXPECT_EQ(hit->text(0), u"[20:01:00] Élodie> <b>gras</b> & <img src=\"x.png\"> été"_s);
    tree->setCurrentItem(hit);
    const QTextDocument *document = context->document();
    // The context holds the markup as literal text and has no image fragment, so the log text was
    // not read as HTML.
    EXPECT_TRUE(document->toPlainText().contains(u"<b>gras</b> & <img src=\"x.png\"> été"_s));
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            EXPECT_FALSE(it.fragment().charFormat().isImageFormat());
    }
}

TEST_F(SearchWindowTest, ProgressBarShowsWhileTheFirstIndexingRuns)
{
    historytest::writeManyLogs(data(), 2, 1, 3000);
    ConversationIndex index(data());
    // Small steps make the index report progress several times before it finishes.
    index.setStepLines(200);
    Tform_recherche window(&index);
    auto *indexLabel = testui::child<QLabel>(&window, "label_index");
    auto *indexProgress = testui::child<QProgressBar>(&window, "progress_index");
    auto *resultLabel = testui::child<QLabel>(&window, "label_resultat");
    window.show();
    EXPECT_FALSE(indexProgress->isVisible());
    QSignalSpy started(&index, &ConversationIndex::indexingStarted);
    QSignalSpy progress(&index, &ConversationIndex::progressChanged);
    QSignalSpy finished(&index, &ConversationIndex::indexingFinished);
    index.start();
    ASSERT_TRUE(started.wait(kWait));
    EXPECT_TRUE(indexProgress->isVisible());
    EXPECT_TRUE(indexLabel->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress.size() >= 3 || !finished.isEmpty(); }, kWait));
    // Progress is checked only if indexing is still running, since the bar is hidden once it
    // finishes.
    if (finished.isEmpty()) {
        const QList<QVariant> &last = progress.last();
        // The bar runs per mille: done × 1000 / total, cut to an int.
        EXPECT_EQ(indexProgress->value(), int(last[0].toLongLong() * 1000 / last[1].toLongLong()));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, kWait));
    EXPECT_FALSE(indexProgress->isVisible());
    search(window, u"mot2x2999"_s);
    // A word from the generated logs is found exactly once, so the whole index was built.
    EXPECT_EQ(resultLabel->text(), u"1 résultat."_s);
}

} // namespace
