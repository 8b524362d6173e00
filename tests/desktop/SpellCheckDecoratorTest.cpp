/*
 * Tests the decorator that binds a QLineEdit to a SpellChecker, keeps the misspelt ranges of the
 * edit's text and paints a red wave under them. Each test starts from a fixture with a temporary
 * personal dictionary, a loaded French checker with one nickname, and a 420×28 edit whose sentence
 * holds two misspelt words. The tests check that marks follow every text change and that
 * rectangles match the edit's own cursor mapping, even when scrolled. They also check that the
 * wave is red only under marked words and that menu choices go through the edit so they can be
 * undone. A word added from one edit must unmark in every edit sharing the checker, and either the
 * edit or the checker may be destroyed first.
 */
#include "SpellCheckDecorator.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class SpellCheckDecoratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // load() with no argument must find a dictionary on the machine; otherwise every test
        // stops here with a message naming the missing package.
        ASSERT_TRUE(m_checker.load()) << "no French dictionary (hunspell-fr)";
        m_edit = std::make_unique<QLineEdit>();
        m_edit->resize(420, 28);
        m_edit->setText(u"bonjuor Zoubida :-) tu vien ce soir ?"_s);
        // The nickname is set before attach, so the decorator's first check already skips
        // "Zoubida" and marks only "bonjuor" and "vien".
        m_checker.setNicknames({u"Zoubida"_s});
        // attach on an edit that already has a decorator returns that same decorator, as
        // MarksFollowTheText checks.
        m_decorator = SpellCheckDecorator::attach(m_edit.get(), &m_checker);
        ASSERT_NE(m_decorator, nullptr);
    }
    QStringList markedWords() const
    {
        QStringList out;
        for (const TSpellRange &r : m_decorator->marked())
            out << r.word;
        return out;
    }
    // Red pixels of the wave in a rectangle of the grabbed edit.
    static int redPixels(const QImage &image, const QRect &area)
    {
        int n = 0;
        // The loops clamp to the image, so a rectangle widened one pixel past the edit's top or
        // bottom reads no pixel outside it.
        for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y) {
            for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x) {
                const QColor c = image.pixelColor(x, y);
                // A pixel counts when red is above 150 while green and blue are both below 90,
                // e.g. (200, 40, 40) counts but grey text at (120, 120, 120) does not.
                n += c.red() > 150 && c.green() < 90 && c.blue() < 90 ? 1 : 0;
            }
        }
        return n;
    }
    QImage grab() const
    {
        // Scaling back to the widget size keeps image coordinates equal to wordRect coordinates
        // when the grabbed pixmap has a device pixel ratio above 1.
        return m_edit->grab().toImage().convertToFormat(QImage::Format_RGB32).scaled(m_edit->size());
    }
    QAction *action(QMenu *menu, const QString &text) const
    {
        // Returns the first action whose text matches exactly, or null, so tests can assert that
        // an entry is absent.
        for (QAction *a : menu->actions()) {
            if (a->text() == text)
                return a;
        }
        return nullptr;
    }

    QTemporaryDir m_dir;
    // Members initialise in declaration order, so m_dir exists before its filePath is taken here.
    SpellChecker m_checker{m_dir.filePath(u"dictionnaire.qel"_s)};
    std::unique_ptr<QLineEdit> m_edit;
    // The fixture does not own this; it is destroyed with the edit, as EitherSideMayGoFirst checks
    // through a QPointer.
    SpellCheckDecorator *m_decorator = nullptr;
};

TEST_F(SpellCheckDecoratorTest, MarksFollowTheText)
{
    // Marks come in text order; the nickname and the smiley are not among them.
    EXPECT_EQ(markedWords(), (QStringList{u"bonjuor"_s, u"vien"_s}));
    EXPECT_EQ(SpellCheckDecorator::attach(m_edit.get(), &m_checker), m_decorator);
    EXPECT_EQ(SpellCheckDecorator::of(m_edit.get()), m_decorator);
    // setText and insert update the marks at once, with no event loop turn in between.
    m_edit->setText(u"tout va bien"_s);
    EXPECT_TRUE(markedWords().isEmpty());
    m_edit->insert(u" ouai"_s);
    EXPECT_EQ(markedWords(), QStringList{u"ouai"_s});
}

TEST_F(SpellCheckDecoratorTest, UnderlinesSitUnderTheirWordsEvenScrolled)
{
    for (const QString &text :
         {u"bonjuor Zoubida :-) tu vien ce soir ?"_s,
          u"une très longue phrase qui dépasse largement la largeur du champ de saisie pour le faire défiler "
          u"jusqu'au mot fautif qui est ici : malheureusment"_s}) {
        m_edit->setText(text);
        // end(false) moves the cursor to the end without selecting, which scrolls the long
        // sentence so its last, misspelt word is in view.
        m_edit->end(false);
        ASSERT_FALSE(m_decorator->marked().isEmpty());
        for (const TSpellRange &range : m_decorator->marked()) {
            const QRect r = m_decorator->wordRect(range);
            // Words scrolled past either side are skipped, since the edit cannot map a point
            // outside its bounds to them.
            if (r.right() < 0 || r.left() > m_edit->width())
                continue; // scrolled out of view
            const int y = m_edit->height() / 2;
            // Probing just inside the left edge and at the right edge, the edit's own mapping must
            // give the word's start and end, so the rectangle follows the text layout including
            // the scroll offset.
            EXPECT_EQ(m_edit->cursorPositionAt(QPoint(r.left() + 1, y)), range.start)
                << range.word.toStdString();
            EXPECT_EQ(m_edit->cursorPositionAt(QPoint(r.right(), y)), range.start + range.length)
                << range.word.toStdString();
            // The underline rectangle lies in the lower half: its top is at most a pixel above
            // mid-height and its bottom inside the edit.
            EXPECT_GT(r.top(), y - 2);
            EXPECT_LT(r.bottom(), m_edit->height());
        }
    }
}

TEST_F(SpellCheckDecoratorTest, TheWaveIsRedUnderMisspeltWordsOnly)
{
    m_edit->show();
    const QImage image = grab();
    const QList<TSpellRange> marks = m_decorator->marked();
    ASSERT_EQ(marks.size(), 2);
    // Widened by a pixel up and down so wave pixels on the edge rows still count; the wave must
    // fill more than half the word's width.
    const QRect wrong = m_decorator->wordRect(marks[0]).adjusted(0, -1, 0, 1);
    EXPECT_GT(redPixels(image, wrong), wrong.width() / 2);
    // "Zoubida" (a nickname) and "soir" (a word) are left alone.
    const QString text = m_edit->text();
    for (const QString &word : {u"Zoubida"_s, u"soir"_s}) {
        // marked() holds no range for correct words, so one is built by hand; wordRect accepts any
        // range.
        const TSpellRange range{text.indexOf(word), word.size(), word};
        EXPECT_EQ(redPixels(image, m_decorator->wordRect(range).adjusted(0, -1, 0, 1)), 0)
            << word.toStdString();
    }
    // A screenshot is saved only when the variable names a folder; nothing is asserted about it.
    const QByteArray shots = qgetenv("ORBELIA_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        m_edit->resize(520, 30);
        m_edit->setText(u"Salut Zoubida :-) tu vien ce soir au cinéma ? bisou :) a bientot www.exmple.fr"_s);
        m_edit->setCursorPosition(0);
        m_edit->grab().save(QDir(QString::fromLocal8Bit(shots)).filePath(u"spellcheck.png"_s));
    }

    // Switching the checker off clears the marks and the repaint leaves no red pixel anywhere in
    // the edit.
    m_checker.setEnabled(false);
    EXPECT_TRUE(m_decorator->marked().isEmpty());
    EXPECT_EQ(redPixels(grab(), m_edit->rect()), 0);
}

TEST_F(SpellCheckDecoratorTest, MenuOffersSuggestionsAndReplacesTheWord)
{
    const TSpellRange range = m_decorator->marked().first();
    const QRect r = m_decorator->wordRect(range);
    // The point is the word's centre at mid-height, where a right click on the word would land.
    std::unique_ptr<QMenu> menu(m_decorator->createContextMenu(QPoint(r.center().x(), m_edit->height() / 2)));
    const QList<QAction *> actions = menu->actions();
    ASSERT_GE(actions.size(), 3);
    // The best suggestion comes first.
    EXPECT_EQ(actions.first()->text(), u"bonjour"_s);
    QAction *add = action(menu.get(), u"Ajouter au dictionnaire"_s);
    ASSERT_NE(add, nullptr);
    // The edit's own entries follow.
    EXPECT_TRUE(std::any_of(actions.begin(), actions.end(), [](QAction *a) { return a->isSeparator(); }));
    // Suggestions, the add entry, a separator and the edit's standard entries together give more
    // than four actions.
    EXPECT_GT(actions.size(), 4);

    QSignalSpy edited(m_edit.get(), &QLineEdit::textEdited);
    actions.first()->trigger();
    EXPECT_EQ(m_edit->text(), u"bonjour Zoubida :-) tu vien ce soir ?"_s);
    // The replacement goes through the edit, so textEdited fires once and undo() restores the
    // misspelt word.
    EXPECT_EQ(edited.size(), 1); // the user's choice, made through the edit: it can be undone
    EXPECT_EQ(markedWords(), QStringList{u"vien"_s});
    m_edit->undo();
    EXPECT_EQ(m_edit->text(), u"bonjuor Zoubida :-) tu vien ce soir ?"_s);
}

TEST_F(SpellCheckDecoratorTest, StaleMenuChangesNothing)
{
    const TSpellRange range = m_decorator->marked().first();
    // The menu is built for the old text; once the text changes, triggering its suggestion must
    // leave the new text untouched.
    std::unique_ptr<QMenu> menu(m_decorator->createContextMenu(m_decorator->wordRect(range).center()));
    m_edit->setText(u"autre chose"_s);
    menu->actions().first()->trigger();
    EXPECT_EQ(m_edit->text(), u"autre chose"_s);
}

TEST_F(SpellCheckDecoratorTest, AddingAWordUnmarksItEverywhere)
{
    QLineEdit other;
    other.setText(u"vien vite"_s);
    // A second edit shares the checker, so a word added from the first must be unmarked here too.
    SpellCheckDecorator *second = SpellCheckDecorator::attach(&other, &m_checker);
    ASSERT_EQ(second->marked().size(), 1);

    // Marks are in text order, so index 1 is "vien".
    const TSpellRange range = m_decorator->marked().at(1);
    ASSERT_EQ(range.word, u"vien"_s);
    std::unique_ptr<QMenu> menu(m_decorator->createContextMenu(
        QPoint(m_decorator->wordRect(range).center().x(), m_edit->height() / 2)));
    QAction *add = action(menu.get(), u"Ajouter au dictionnaire"_s);
    ASSERT_NE(add, nullptr);
    add->trigger();
    EXPECT_EQ(markedWords(), QStringList{u"bonjuor"_s});
    EXPECT_TRUE(second->marked().isEmpty());
    // The personal file gets the word with a CRLF line end.
    EXPECT_EQ(testsupport::readFile(m_dir.filePath(u"dictionnaire.qel"_s)), QByteArray("vien\r\n"));
}

TEST_F(SpellCheckDecoratorTest, ACorrectWordGetsTheEditsOwnMenu)
{
    const QString text = m_edit->text();
    const TSpellRange soir{text.indexOf(u"soir"_s), 4, u"soir"_s};
    std::unique_ptr<QMenu> menu(m_decorator->createContextMenu(
        QPoint(m_decorator->wordRect(soir).center().x(), m_edit->height() / 2)));
    // On a correct word the menu has exactly as many entries as the edit's standard menu, and no
    // add entry.
    std::unique_ptr<QMenu> plain(m_edit->createStandardContextMenu());
    EXPECT_EQ(menu->actions().size(), plain->actions().size());
    EXPECT_EQ(action(menu.get(), u"Ajouter au dictionnaire"_s), nullptr);
}

TEST_F(SpellCheckDecoratorTest, HiddenTextIsNeverChecked)
{
    // In password mode the text is never checked, so a misspelt word gives no mark.
    m_edit->setEchoMode(QLineEdit::Password);
    m_edit->setText(u"bonjuor"_s);
    EXPECT_TRUE(m_decorator->marked().isEmpty());
}

TEST_F(SpellCheckDecoratorTest, EitherSideMayGoFirst)
{
    QPointer<SpellCheckDecorator> decorator = m_decorator;
    // Destroying the edit destroys its decorator, which the QPointer sees as null.
    m_edit.reset();
    EXPECT_TRUE(decorator.isNull());
    // The checker's change signal now reaches no decorator and must not touch the destroyed one.
    m_checker.setNicknames({u"x"_s}); // nobody listens any more

    auto checker = std::make_unique<SpellChecker>(m_dir.filePath(u"autre.qel"_s));
    QLineEdit edit;
    edit.setText(u"bonjuor"_s);
    SpellCheckDecorator *d = SpellCheckDecorator::attach(&edit, checker.get());
    // With the checker gone first, the decorator marks nothing and still builds a menu.
    checker.reset();
    edit.setText(u"encore bonjuor"_s);
    EXPECT_TRUE(d->marked().isEmpty());
    std::unique_ptr<QMenu> menu(d->createContextMenu(QPoint(5, 5)));
    EXPECT_NE(menu, nullptr);
}

} // namespace
