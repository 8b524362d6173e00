#include "HistoryFixture.h"
#include "TestSupport.h"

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
        QSignalSpy finished(index.get(), &ConversationIndex::indexingFinished);
        index->start();
        EXPECT_TRUE(finished.wait(kWait));
        return index;
    }
    static void search(Tform_recherche &window, const QString &words)
    {
        window.edit_mots->setText(words);
        window.btn_rechercher->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.searchPending(); }, kWait));
    }
    static QTreeWidgetItem *hitAt(Tform_recherche &window, int group, int line)
    {
        QTreeWidgetItem *heading = window.tree_resultats->topLevelItem(group);
        return heading ? heading->child(line) : nullptr;
    }

    QTemporaryDir m_dir;
};

TEST_F(SearchWindowTest, ShowsGroupsByConversationAndDayWithTheWordsMarked)
{
    auto index = builtIndex();
    Tform_recherche window(index.get());
    window.resize(700, 500);
    window.show();
    EXPECT_EQ(window.windowTitle(), u"Rechercher dans les conversations"_s);
    EXPECT_FALSE(window.progress_index->isVisible());

    search(window, u"ete"_s);
    EXPECT_EQ(window.label_resultat->text(), u"4 résultats."_s);
    ASSERT_EQ(window.tree_resultats->topLevelItemCount(), 2);
    EXPECT_EQ(window.tree_resultats->topLevelItem(0)->text(0),
              u"Salon « Accueil » – mercredi 5 juin 2024 (1)"_s);
    EXPECT_EQ(window.tree_resultats->topLevelItem(1)->text(0),
              u"Privé avec Élodie – lundi 3 juin 2024 (3)"_s);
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
    EXPECT_EQ(marked, QStringList{u"été"_s});
    // The delegate draws every line (a smoke run of its painting).
    EXPECT_FALSE(window.tree_resultats->grab().isNull());

    search(window, u"neige"_s);
    EXPECT_EQ(window.label_resultat->text(), u"Aucun résultat."_s);
    EXPECT_EQ(window.tree_resultats->topLevelItemCount(), 0);
    search(window, u"  !! "_s);
    EXPECT_EQ(window.label_resultat->text(), u"Tapez des mots à chercher ou un pseudo."_s);
}

TEST_F(SearchWindowTest, NicknameAndDaysNarrowTheSearch)
{
    auto index = builtIndex();
    Tform_recherche window(index.get());
    window.edit_pseudo->setText(u" ELODIE "_s);
    search(window, u"ete"_s);
    EXPECT_EQ(window.label_resultat->text(), u"2 résultats."_s);

    window.edit_pseudo->clear();
    window.check_dates->setChecked(true);
    EXPECT_TRUE(window.date_du->isEnabled());
    // Given in either order.
    window.date_du->setDate(QDate(2024, 6, 30));
    window.date_au->setDate(QDate(2024, 6, 4));
    const TSearchQuery query = window.query();
    EXPECT_EQ(query.from, QDate(2024, 6, 4));
    EXPECT_EQ(query.to, QDate(2024, 6, 30));
    search(window, u"ete"_s);
    EXPECT_EQ(window.label_resultat->text(), u"1 résultat."_s);
    ASSERT_EQ(window.tree_resultats->topLevelItemCount(), 1);
    EXPECT_EQ(hitAt(window, 0, 0)->text(0), u"[10:00:00] bob> un été pluvieux"_s);
}

TEST_F(SearchWindowTest, ShowsTheConversationAroundALineAndOpensIt)
{
    auto index = builtIndex();
    Tform_recherche window(index.get());
    QSignalSpy opened(&window, &Tform_recherche::resultOpened);
    search(window, u"magnifique"_s);
    QTreeWidgetItem *hit = hitAt(window, 0, 0);
    ASSERT_NE(hit, nullptr);
    EXPECT_FALSE(window.btn_ouvrir->isEnabled());
    window.tree_resultats->setCurrentItem(hit);
    EXPECT_TRUE(window.btn_ouvrir->isEnabled());
    const QTextDocument *document = window.text_contexte->document();
    ASSERT_EQ(document->blockCount(), 5);
    EXPECT_EQ(document->findBlockByNumber(0).text(), u"** Session démarrée le 03/06/2024 à 20:00:00 **"_s);
    EXPECT_EQ(document->findBlockByNumber(3).text(), u"[20:00:05] moi> oui, un été magnifique"_s);
    EXPECT_EQ(window.text_contexte->textCursor().blockNumber(), 3);
    EXPECT_TRUE(document->findBlockByNumber(3).begin().fragment().charFormat().font().bold());
    EXPECT_FALSE(document->findBlockByNumber(2).begin().fragment().charFormat().font().bold());

    window.btn_ouvrir->click();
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
    const QRect rect = window.tree_resultats->visualItemRect(hit);
    QTest::mouseClick(window.tree_resultats->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(window.tree_resultats->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(opened.size(), 2);
    window.tree_resultats->setCurrentItem(window.tree_resultats->topLevelItem(0));
    EXPECT_FALSE(window.btn_ouvrir->isEnabled());
    window.btn_ouvrirClick();
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(SearchWindowTest, TextFromTheLogsIsNeverMarkup)
{
    auto index = builtIndex();
    Tform_recherche window(index.get());
    search(window, u"gras"_s);
    QTreeWidgetItem *hit = hitAt(window, 0, 0);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->text(0), u"[20:01:00] Élodie> <b>gras</b> & <img src=\"x.png\"> été"_s);
    window.tree_resultats->setCurrentItem(hit);
    const QTextDocument *document = window.text_contexte->document();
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
    index.setStepLines(200);
    Tform_recherche window(&index);
    window.show();
    EXPECT_FALSE(window.progress_index->isVisible());
    QSignalSpy started(&index, &ConversationIndex::indexingStarted);
    QSignalSpy progress(&index, &ConversationIndex::progressChanged);
    QSignalSpy finished(&index, &ConversationIndex::indexingFinished);
    index.start();
    ASSERT_TRUE(started.wait(kWait));
    EXPECT_TRUE(window.progress_index->isVisible());
    EXPECT_TRUE(window.label_index->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress.size() >= 3 || !finished.isEmpty(); }, kWait));
    if (finished.isEmpty()) {
        const QList<QVariant> &last = progress.last();
        EXPECT_EQ(window.progress_index->value(), int(last[0].toLongLong() * 1000 / last[1].toLongLong()));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, kWait));
    EXPECT_FALSE(window.progress_index->isVisible());
    search(window, u"mot2x2999"_s);
    EXPECT_EQ(window.label_resultat->text(), u"1 résultat."_s);
}

} // namespace
