/*
 * Adds spell-check marks to a QLineEdit from outside, as its child and event filter. recheck()
 * asks the checker for misspelt ranges whenever the text or the checker changes, and repaints only
 * when the list differs. On Paint the filter lets the edit draw itself and then draws a wave under
 * each range placed by wordRect() and xOf(); on ContextMenu it builds a menu whose suggestions
 * call replaceWord(). attach() returns the decorator that of() finds, so repeated attaching keeps
 * one per edit.
 */
#include "SpellCheckDecorator.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace {

// The line edit's cursor rectangle starts this many pixels left of the cursor's line.
constexpr int kCursorRectPadding = 5;

} // namespace

SpellCheckDecorator *SpellCheckDecorator::attach(QLineEdit *edit, SpellChecker *checker)
{
    if (!edit || !checker)
        return nullptr;
    // The existing decorator is returned as it is; a different checker passed here is ignored.
    if (SpellCheckDecorator *existing = of(edit))
        return existing;
    return new SpellCheckDecorator(edit, checker);
}

SpellCheckDecorator *SpellCheckDecorator::of(QLineEdit *edit)
{
    // The decorator is a child of its edit.
    return edit ? edit->findChild<SpellCheckDecorator *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

SpellCheckDecorator::SpellCheckDecorator(QLineEdit *edit, SpellChecker *checker)
    : QObject(edit)
    , m_edit(edit)
    , m_checker(checker)
{
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, &SpellCheckDecorator::recheck);
    connect(checker, &SpellChecker::changed, this, &SpellCheckDecorator::recheck);
    recheck();
}

void SpellCheckDecorator::recheck()
{
    QList<TSpellRange> marks;
    // Non-Normal echo modes such as Password mark nothing, so hidden text is never given to the
    // checker; a destroyed checker, seen through the QPointer, also clears the marks.
    if (m_checker && m_edit->echoMode() == QLineEdit::Normal)
        marks = m_checker->misspelt(m_edit->text());
    // An unchanged list, as on most keystrokes, triggers no repaint.
    if (marks == m_marked)
        return;
    m_marked = std::move(marks);
    m_edit->update();
}

qreal SpellCheckDecorator::xOf(qsizetype position) const
{
    // The edit keeps its scroll offset to itself: measure from its cursor, which it does report.
    const QString text = m_edit->displayText();
    // One line with no width set, so cursorToX() gives offsets from the start of the displayed
    // text.
    QTextLayout layout(text, m_edit->font());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return 0;
    const int cursor = m_edit->cursorPosition();
    const QRect cursorRect = m_edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const qreal cursorX = cursorRect.x() + kCursorRectPadding;
    // The cursor's drawn x is used as an anchor. With the cursor rectangle at x 35 (the cursor at
    // 40), the cursor 21 pixels into the text and the range starting at offset 0, the range begins
    // at 40 + 0 - 21 = 19.
    return cursorX + line.cursorToX(int(position)) - line.cursorToX(cursor);
}

QRect SpellCheckDecorator::wordRect(const TSpellRange &range) const
{
    QStyleOptionFrame option;
    option.initFrom(m_edit);
    option.rect = m_edit->rect();
    option.lineWidth =
        m_edit->hasFrame() ? m_edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    // The text area is recomputed the way the line edit's style lays it out, text margins removed,
    // to find where the text sits vertically.
    QRect contents = m_edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, m_edit);
    contents = contents.marginsRemoved(m_edit->textMargins());
    const QFontMetrics fm(m_edit->font());
    // The line is centred: with contents 30 pixels high and a font 17 high, top is 7 pixels down
    // and the baseline is ascent pixels below that.
    const int top = contents.y() + (contents.height() - fm.height() + 1) / 2;
    const int baseline = top + fm.ascent();
    const int left = qRound(xOf(range.start));
    const int right = qRound(xOf(range.start + range.length));
    // Three pixels below the baseline; the right edge excludes the pixel after the last character.
    return QRect(QPoint(left, baseline), QPoint(right - 1, baseline + 3));
}

void SpellCheckDecorator::paintMarks()
{
    if (m_marked.isEmpty())
        return;
    QPainter painter(m_edit);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(220, 0, 0), 1));
    // Clipped one pixel inside the edit so the wave never covers the frame.
    painter.setClipRect(m_edit->rect().adjusted(1, 1, -1, -1));
    for (const TSpellRange &range : m_marked) {
        const QRect r = wordRect(range);
        // Ranges scrolled out of the visible text are skipped.
        if (r.right() < 0 || r.left() > m_edit->width())
            continue;
        // A wave two pixels high, one period every four pixels, just under the baseline.
        QPainterPath wave;
        const qreal y = r.top() + 1.5;
        wave.moveTo(r.left(), y + 1);
        // Each 2-pixel step ends alternately at y-0.5 and y+1.5, and the last one may overshoot
        // the right edge by up to two pixels.
        for (qreal x = r.left(); x < r.right() + 1; x += 2) {
            const bool up = int((x - r.left()) / 2) % 2 == 0;
            wave.lineTo(x + 2, up ? y - 0.5 : y + 1.5);
        }
        painter.drawPath(wave);
    }
}

bool SpellCheckDecorator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit)
        return false;
    switch (event->type()) {
    case QEvent::Paint: {
        // The edit paints itself first; the marks go on top, inside the same paint event.
        static_cast<QObject *>(m_edit)->event(event);
        paintMarks();
        return true;
    }
    case QEvent::ContextMenu: {
        const auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        QMenu *menu = createContextMenu(menuEvent->pos());
        // The filter gives the menu to itself: it is deleted once it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(menuEvent->globalPos());
        return true;
    }
    default:
        return false;
    }
}

QMenu *SpellCheckDecorator::createContextMenu(const QPoint &position)
{
    QMenu *menu = m_edit->createStandardContextMenu();
    const int at = m_edit->cursorPositionAt(position);
    const TSpellRange *found = nullptr;
    for (const TSpellRange &range : m_marked) {
        // The click is turned into a text index, and the first marked range holding it is used.
        if (range.contains(at)) {
            found = &range;
            break;
        }
    }
    if (!found || !m_checker)
        return menu;
    // Copied so the actions' lambdas keep the range even after a recheck replaces m_marked.
    const TSpellRange range = *found;
    // value(0) gives nullptr for an empty menu, and inserting before nullptr appends.
    QAction *first = menu->actions().value(0);
    QList<QAction *> added;
    const QStringList suggestions = m_checker->suggestions(range.word);
    for (const QString &suggestion : suggestions) {
        auto *action = new QAction(suggestion, menu);
        QFont bold = action->font();
        bold.setBold(true);
        action->setFont(bold);
        connect(action, &QAction::triggered, this,
                [this, range, suggestion] { replaceWord(range, suggestion); });
        added << action;
    }
    if (suggestions.isEmpty()) {
        auto *none = new QAction(u"(aucune suggestion)"_s, menu);
        none->setEnabled(false);
        added << none;
    }
    auto *add = new QAction(u"Ajouter au dictionnaire"_s, menu);
    add->setObjectName(u"actionAjouterDictionnaire"_s);
    // Captured as a QPointer so a click after the checker is destroyed does nothing.
    QPointer<SpellChecker> checker = m_checker;
    connect(add, &QAction::triggered, this, [checker, word = range.word] {
        if (checker)
            checker->addToPersonal(word);
    });
    added << add;
    menu->insertActions(first, added);
    menu->insertSeparator(first);
    return menu;
}

void SpellCheckDecorator::replaceWord(const TSpellRange &range, const QString &replacement)
{
    // The text may have changed since the menu opened: only the word the menu was made for is replaced.
    if (m_edit->text().mid(range.start, range.length) != range.word)
        return;
    m_edit->setSelection(int(range.start), int(range.length));
    // insert() replaces the selection, and the textChanged it emits runs recheck().
    m_edit->insert(replacement);
}
