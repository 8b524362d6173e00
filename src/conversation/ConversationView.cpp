#include "ConversationView.h"

#include "ChatStyleTable.h"
#include "ConversationModel.h"
#include "HtmlWriter.h"
#include "MessageDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <climits>

namespace {
// Laid-out messages kept, counted by size: a screen shows a few dozen short messages, or a few long
// ones; a long message costs one more for each 256 bytes of text.
constexpr int kLayoutsKept = 512;
int layoutCost(qsizetype textBytes)
{
    return 1 + int(textBytes / 256);
}
} // namespace

ConversationView::ConversationView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    m_layouts.setMaxCost(kLayoutsKept);
    // A scroll bar that comes and goes would change the width, and every laid-out message with it.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::IBeamCursor);
    verticalScrollBar()->setSingleStep(20);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ConversationView::onScrolled);
    const QFontMetrics metrics(style_chat().format(24).font());
    m_lineHeight = qMax(1, metrics.lineSpacing());
    m_averageCharWidth = qMax(1, metrics.averageCharWidth());
}

ConversationView::~ConversationView() = default;

void ConversationView::setModel(ConversationModel *model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    reset();
    if (!model)
        return;
    connect(model, &ConversationModel::appended, this, &ConversationView::onAppended);
    connect(model, &ConversationModel::changed, this, &ConversationView::onChanged);
    connect(model, &ConversationModel::prepended, this, &ConversationView::onPrepended);
    connect(model, &ConversationModel::cleared, this, &ConversationView::onCleared);
    // The newest messages of what the model already holds.
    m_end = model->endId();
    m_first = qMax(model->firstId(), m_end - m_max);
    for (qint64 id = m_first; id < m_end; ++id) {
        m_heights.append(estimate(id));
        m_exact.push_back(false);
    }
    invalidate();
}

void ConversationView::reset()
{
    m_heights.clear();
    m_exact.clear();
    m_layouts.clear();
    m_first = m_end = 0;
    m_follow = true;
    m_anchor = 0;
    m_anchorOffset = 0;
    m_selectionAnchor = m_selectionFocus = TPoint();
    invalidate();
}

void ConversationView::setMaxMessages(int count)
{
    m_max = qMax(count, 20);
    const qint64 held = m_end - m_first;
    if (held > m_max) {
        if (m_follow) {
            trimFront(int(held - m_max));
        } else {
            const int drop = int(held - m_max);
            m_heights.removeBack(drop);
            m_exact.resize(m_exact.size() - size_t(drop));
            m_end -= drop;
        }
        invalidate();
    }
}

int ConversationView::pageMessages() const
{
    return qMax(10, qMin(200, m_max / 2));
}

int ConversationView::layoutWidth() const
{
    return qMax(20, viewport()->width() - 2 * Margin);
}

int ConversationView::estimate(qint64 id) const
{
    // About as many lines as the text needs at the current width; the layout corrects it when the
    // message is shown.
    const qsizetype characters = m_model ? m_model->textSize(id) : 0;
    const qint64 perLine = qMax(1, layoutWidth() / m_averageCharWidth);
    return m_lineHeight * int(qMax<qint64>(1, (characters + perLine - 1) / perLine));
}

QTextDocument *ConversationView::layoutOf(qint64 id) const
{
    const int width = layoutWidth();
    if (width != m_layoutWidth) {
        m_layouts.clear();
        m_layoutWidth = width;
    }
    if (QTextDocument *document = m_layouts.object(id))
        return document;
    if (!m_model)
        return nullptr;
    const TChatMessage message = m_model->message(id);
    std::unique_ptr<QTextDocument> built = MessageDocument::build(message, *m_model, width);
    QTextDocument *document = built.get();
    m_layouts.insert(id, built.release(), layoutCost(message.text.size()));
    return document;
}

int ConversationView::exactHeight(qint64 id) const
{
    QTextDocument *document = layoutOf(id);
    const int height = document ? qMax(1, qCeil(document->size().height())) : m_lineHeight;
    const qint64 index = id - m_first;
    if (index >= 0 && index < m_end - m_first) {
        m_heights.set(int(index), height);
        m_exact[size_t(index)] = true;
    }
    return height;
}

void ConversationView::invalidate()
{
    m_placeDirty = true;
    viewport()->update();
}

void ConversationView::place() const
{
    if (!m_placeDirty)
        return;
    m_placeDirty = false;
    m_placed.clear();
    const int viewHeight = viewport()->height();
    if (m_end <= m_first) {
        syncScrollBar();
        return;
    }
    bool bottomAligned = m_follow;
    if (!bottomAligned) {
        if (m_anchor < m_first) {
            m_anchor = m_first;
            m_anchorOffset = 0;
        } else if (m_anchor >= m_end) {
            m_anchor = m_end - 1;
            m_anchorOffset = 0;
        }
        m_anchorOffset = qBound(0, m_anchorOffset, exactHeight(m_anchor) - 1);
        int y = -m_anchorOffset;
        for (qint64 id = m_anchor; id < m_end && y < viewHeight; ++id) {
            const int h = exactHeight(id);
            m_placed.push_back({id, y, h});
            y += h;
        }
        // The end of what the view holds came up above the bottom: the last message goes to the
        // bottom instead (after a resize, or when the view holds little).
        if (y < viewHeight && (m_anchor > m_first || m_anchorOffset > 0))
            bottomAligned = true;
    }
    if (bottomAligned) {
        m_placed.clear();
        int y = viewHeight;
        qint64 id = m_end - 1;
        for (; id >= m_first; --id) {
            const int h = exactHeight(id);
            y -= h;
            m_placed.push_back({id, y, h});
            if (y <= 0)
                break;
        }
        std::reverse(m_placed.begin(), m_placed.end());
        if (y > 0) {
            // Everything fits: from the top.
            for (TPlaced &p : m_placed)
                p.top -= y;
            m_anchor = m_first;
            m_anchorOffset = 0;
        } else {
            m_anchor = m_placed.front().id;
            m_anchorOffset = -m_placed.front().top;
        }
    }
    syncScrollBar();
}

void ConversationView::syncScrollBar() const
{
    QScrollBar *bar = verticalScrollBar();
    const int viewHeight = viewport()->height();
    const qint64 total = m_heights.total();
    const int maximum = int(qMin<qint64>(INT_MAX / 2, qMax<qint64>(0, total - viewHeight)));
    int value = 0;
    if (m_end > m_first) {
        const qint64 top = m_heights.before(int(m_anchor - m_first)) + m_anchorOffset;
        value = m_follow ? maximum : int(qBound(qint64(0), top, qint64(maximum)));
    }
    ++m_syncing;
    bar->setRange(0, maximum);
    bar->setPageStep(qMax(1, viewHeight));
    bar->setValue(value);
    --m_syncing;
}

void ConversationView::onScrolled(int value)
{
    if (m_syncing)
        return;
    userScrolledTo(value);
}

void ConversationView::userScrolledTo(int value)
{
    if (m_end <= m_first || !m_model)
        return;
    const QScrollBar *bar = verticalScrollBar();
    const int index = m_heights.indexAt(value);
    m_anchor = m_first + index;
    m_anchorOffset = int(value - m_heights.before(index));
    m_follow = value >= bar->maximum() && m_end == m_model->endId();
    m_placeDirty = true;
    if (value <= bar->pageStep())
        bringBackOlder();
    if (value >= bar->maximum() - bar->pageStep())
        bringBackNewer();
    viewport()->update();
}

void ConversationView::scrollContentsBy(int, int)
{
    // The view draws from its own positions; the scroll bar only tells where the user went.
}

void ConversationView::bringBackOlder()
{
    if (!m_model)
        return;
    const int page = pageMessages();
    if (m_first == m_model->firstId() && m_model->hasOlder()) {
        // Older lines from the history: the model announces them, this view takes them below.
        const QSignalBlocker blocker(m_model);
        m_model->loadOlder(page);
    }
    const int n = int(qMin<qint64>(page, m_first - m_model->firstId()));
    if (n <= 0)
        return;
    std::vector<int> heights;
    heights.reserve(size_t(n));
    for (qint64 id = m_first - n; id < m_first; ++id)
        heights.push_back(estimate(id));
    m_heights.prepend(heights);
    m_exact.insert(m_exact.begin(), size_t(n), false);
    m_first -= n;
    // Newer messages far below leave the view (never those on screen).
    place();
    const qint64 lastOnScreen = m_placed.empty() ? m_anchor : m_placed.back().id;
    const qint64 extra = (m_end - m_first) - m_max;
    const int drop = int(qMax<qint64>(0, qMin<qint64>(extra, m_end - 1 - lastOnScreen)));
    if (drop > 0) {
        m_heights.removeBack(drop);
        m_exact.resize(m_exact.size() - size_t(drop));
        m_end -= drop;
        m_follow = false;
    }
    invalidate();
    place();
}

void ConversationView::bringBackNewer()
{
    if (!m_model || m_end >= m_model->endId())
        return;
    const int n = int(qMin<qint64>(pageMessages(), m_model->endId() - m_end));
    for (qint64 id = m_end; id < m_end + n; ++id) {
        m_heights.append(estimate(id));
        m_exact.push_back(false);
    }
    m_end += n;
    // Older messages far above leave the view (never those on screen).
    const qint64 extra = (m_end - m_first) - m_max;
    trimFront(int(qMax<qint64>(0, qMin<qint64>(extra, m_anchor - m_first))));
    invalidate();
    place();
}

void ConversationView::trimFront(int count)
{
    if (count <= 0)
        return;
    m_heights.removeFront(count);
    m_exact.erase(m_exact.begin(), m_exact.begin() + count);
    m_first += count;
    if (m_anchor < m_first) {
        m_anchor = m_first;
        m_anchorOffset = 0;
    }
}

void ConversationView::onAppended(qint64 id)
{
    if (id != m_end)
        return;
    const qint64 held = m_end - m_first;
    if (!m_follow && held >= m_max)
        return; // brought back when the user scrolls down
    m_heights.append(estimate(id));
    m_exact.push_back(false);
    ++m_end;
    // While following, the oldest messages leave the view a batch at a time.
    const qint64 slack = qMax(16, m_max / 16);
    if (m_follow && held + 1 > m_max + slack)
        trimFront(int(held + 1 - m_max));
    invalidate();
}

void ConversationView::onChanged(qint64 id)
{
    m_layouts.remove(id);
    if (id < m_first || id >= m_end)
        return;
    const int index = int(id - m_first);
    m_heights.set(index, estimate(id));
    m_exact[size_t(index)] = false;
    invalidate();
}

void ConversationView::onPrepended(qint64 first, int count)
{
    // Lines given by the history when the conversation opens go at the top of the view.
    if (m_first != first + count || (m_end - m_first) + count > m_max)
        return;
    std::vector<int> heights;
    for (qint64 id = first; id < first + count; ++id)
        heights.push_back(estimate(id));
    m_heights.prepend(heights);
    m_exact.insert(m_exact.begin(), size_t(count), false);
    m_first = first;
    invalidate();
}

void ConversationView::onCleared()
{
    reset();
}

bool ConversationView::atEnd() const
{
    place();
    if (!m_model || m_end < m_model->endId())
        return false;
    if (m_placed.empty())
        return true;
    const TPlaced &last = m_placed.back();
    return last.id == m_end - 1 && last.top + last.height <= viewport()->height();
}

void ConversationView::scrollToEnd()
{
    if (m_model && m_end < m_model->endId()) {
        // Back to the newest messages: the view holds the last ones again.
        reset();
        m_end = m_model->endId();
        m_first = qMax(m_model->firstId(), m_end - m_max);
        for (qint64 id = m_first; id < m_end; ++id) {
            m_heights.append(estimate(id));
            m_exact.push_back(false);
        }
    }
    m_follow = true;
    invalidate();
}

void ConversationView::showMessage(qint64 id, int from, int length)
{
    if (!m_model || !m_model->contains(id))
        return;
    if (id < m_first || id >= m_end) {
        // The view holds the messages around it instead, at most its maximum.
        reset();
        m_first = qMax(m_model->firstId(), id - m_max / 2);
        m_end = qMin(m_model->endId(), m_first + m_max);
        for (qint64 i = m_first; i < m_end; ++i) {
            m_heights.append(estimate(i));
            m_exact.push_back(false);
        }
    }
    m_follow = false;
    m_anchor = id;
    m_anchorOffset = 0;
    m_selectionAnchor = {id, from};
    m_selectionFocus = {id, from + qMax(0, length)};
    invalidate();
    place();
    viewport()->update();
}

// --- Painting ---------------------------------------------------------------------------------------

void ConversationView::paintEvent(QPaintEvent *event)
{
    place();
    QPainter painter(viewport());
    const QRect clip = event->rect();
    for (const TPlaced &p : m_placed) {
        if (p.top + p.height <= clip.top() || p.top >= clip.bottom() + 1)
            continue;
        QTextDocument *document = layoutOf(p.id);
        if (!document)
            continue;
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = palette();
        context.clip = QRectF(0, clip.top() - p.top, layoutWidth() + Margin, clip.height());
        const auto found = m_found.constFind(p.id);
        if (found != m_found.constEnd()) {
            for (const auto &[start, end] : *found) {
                QAbstractTextDocumentLayout::Selection mark;
                mark.cursor = QTextCursor(document);
                const int last = document->characterCount() - 1;
                mark.cursor.setPosition(qBound(0, start, last));
                mark.cursor.setPosition(qBound(0, end, last), QTextCursor::KeepAnchor);
                mark.format.setBackground(QColor(255, 236, 140));
                context.selections.append(mark);
            }
        }
        const auto [from, to] = selectedIn(p.id, document->characterCount() - 1);
        if (from < to) {
            QAbstractTextDocumentLayout::Selection selection;
            selection.cursor = QTextCursor(document);
            selection.cursor.setPosition(from);
            selection.cursor.setPosition(to, QTextCursor::KeepAnchor);
            selection.format.setBackground(palette().brush(QPalette::Highlight));
            selection.format.setForeground(palette().brush(QPalette::HighlightedText));
            context.selections.append(selection);
        }
        painter.save();
        painter.translate(Margin, p.top);
        painter.setClipRect(context.clip);
        document->documentLayout()->draw(&painter, context);
        painter.restore();
        if (p.id == m_unreadMarker) {
            painter.setPen(QPen(QColor(200, 40, 40), 1));
            painter.drawLine(0, p.top, viewport()->width(), p.top);
        }
    }
}

void ConversationView::setFoundRanges(QHash<qint64, QList<QPair<int, int>>> ranges)
{
    m_found = std::move(ranges);
    viewport()->update();
}

void ConversationView::setUnreadMarker(qint64 id)
{
    if (m_unreadMarker == id)
        return;
    m_unreadMarker = id;
    viewport()->update();
}

void ConversationView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (layoutWidth() != m_layoutWidth) {
        m_layouts.clear();
        m_layoutWidth = layoutWidth();
        for (qint64 id = m_first; id < m_end; ++id) {
            m_heights.set(int(id - m_first), estimate(id));
            m_exact[size_t(id - m_first)] = false;
        }
    }
    // Following or not stays as it was: only the user's own scrolling changes it.
    invalidate();
}

void ConversationView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    // A skin's change may also change the text colours (a dark skin raises them).
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::PaletteChange) {
        m_layouts.clear();
        invalidate();
    }
}

// --- Positions and links -------------------------------------------------------------------------

QList<qint64> ConversationView::messagesOnScreen() const
{
    place();
    QList<qint64> ids;
    for (const TPlaced &p : m_placed) {
        if (p.top + p.height > 0 && p.top < viewport()->height())
            ids.append(p.id);
    }
    return ids;
}

std::optional<int> ConversationView::messageTop(qint64 id) const
{
    place();
    for (const TPlaced &p : m_placed) {
        if (p.id == id)
            return p.top;
    }
    return std::nullopt;
}

const ConversationView::TPlaced *ConversationView::placedAt(int y) const
{
    place();
    for (const TPlaced &p : m_placed) {
        if (y >= p.top && y < p.top + p.height)
            return &p;
    }
    return nullptr;
}

ConversationView::TPoint ConversationView::pointAt(const QPoint &viewportPos) const
{
    place();
    if (m_placed.empty())
        return {};
    const TPlaced *p = placedAt(viewportPos.y());
    if (!p)
        p = viewportPos.y() < m_placed.front().top ? &m_placed.front() : &m_placed.back();
    QTextDocument *document = layoutOf(p->id);
    if (!document)
        return {};
    const QPointF inside(viewportPos.x() - Margin, qBound(0, viewportPos.y() - p->top, p->height - 1));
    int position = document->documentLayout()->hitTest(inside, Qt::FuzzyHit);
    if (viewportPos.y() < p->top)
        position = 0;
    else if (viewportPos.y() >= p->top + p->height)
        position = document->characterCount() - 1;
    return {p->id, qMax(0, position)};
}

QRect ConversationView::positionRect(qint64 id, int position) const
{
    place();
    for (const TPlaced &p : m_placed) {
        if (p.id != id)
            continue;
        QTextDocument *document = layoutOf(id);
        if (!document)
            return {};
        const QTextBlock block = document->findBlock(position);
        QTextLayout *layout = block.layout();
        if (!layout)
            return {};
        const int inBlock = position - block.position();
        const QTextLine line = layout->lineForTextPosition(inBlock);
        if (!line.isValid())
            return {};
        const QPointF origin = document->documentLayout()->blockBoundingRect(block).topLeft();
        const qreal x = line.cursorToX(inBlock);
        return QRect(qRound(Margin + origin.x() + x), qRound(p.top + origin.y() + line.y()), 1,
                     qRound(line.height()));
    }
    return {};
}

ConversationView::TLinkAt ConversationView::linkAt(const QPoint &viewportPos) const
{
    TLinkAt out;
    const TPlaced *p = placedAt(viewportPos.y());
    if (!p || !m_model)
        return out;
    QTextDocument *document = layoutOf(p->id);
    if (!document)
        return out;
    const QPointF inside(viewportPos.x() - Margin, viewportPos.y() - p->top);
    if (document->documentLayout()->anchorAt(inside).isEmpty())
        return out;
    const int position = document->documentLayout()->hitTest(inside, Qt::ExactHit);
    if (position < 0)
        return out;
    // The whole link run under the point, from the model.
    const TChatMessage message = m_model->message(p->id);
    int start = 0;
    qsizetype character = 0;
    for (const TChatRun &run : message.runs) {
        const int end = start + run.positions();
        if (run.kind == TChatRun::Link && position >= start && position < end) {
            out.href = m_model->link(int(run.index));
            out.text = message.plainText().mid(character, run.length);
            const QRect a = positionRect(p->id, start);
            const QRect b = positionRect(p->id, end);
            out.rect = QRect(a.topLeft(), QPoint(qMax(a.left(), b.right()), a.bottom()));
            return out;
        }
        start = end;
        if (run.kind != TChatRun::Picture)
            character += run.length;
    }
    return out;
}

// --- Selection ---------------------------------------------------------------------------------------

std::pair<int, int> ConversationView::selectedIn(qint64 id, int positions) const
{
    if (!hasSelection())
        return {0, 0};
    const TPoint a = std::min(m_selectionAnchor, m_selectionFocus);
    const TPoint b = std::max(m_selectionAnchor, m_selectionFocus);
    if (id < a.id || id > b.id)
        return {0, 0};
    return {id == a.id ? a.position : 0, id == b.id ? b.position : positions};
}

bool ConversationView::hasSelection() const
{
    return m_selectionAnchor.id >= 0 && !(m_selectionAnchor == m_selectionFocus);
}

QString ConversationView::selectedText() const
{
    if (!hasSelection() || !m_model)
        return {};
    const TPoint a = std::min(m_selectionAnchor, m_selectionFocus);
    const TPoint b = std::max(m_selectionAnchor, m_selectionFocus);
    QStringList lines;
    m_model->forEach(a.id, b.id + 1, [&](qint64 id, const TChatMessage &message) {
        lines.append(message.textBetween(id == a.id ? a.position : 0,
                                         id == b.id ? b.position : message.positionCount()));
        return true;
    });
    return lines.join(u'\n');
}

void ConversationView::copy() const
{
    if (!hasSelection() || !m_model)
        return;
    const TPoint a = std::min(m_selectionAnchor, m_selectionFocus);
    const TPoint b = std::max(m_selectionAnchor, m_selectionFocus);
    auto *data = new QMimeData;
    data->setText(selectedText());
    data->setHtml(HtmlWriter::fragment(*m_model, a.id, a.position, b.id, b.position));
    QGuiApplication::clipboard()->setMimeData(data);
}

void ConversationView::selectAll()
{
    if (m_end <= m_first || !m_model)
        return;
    m_selectionAnchor = {m_first, 0};
    m_selectionFocus = {m_end - 1, m_model->message(m_end - 1).positionCount()};
    viewport()->update();
}

void ConversationView::clearSelection()
{
    m_selectionAnchor = m_selectionFocus = TPoint();
    viewport()->update();
}

// --- Mouse and keys ----------------------------------------------------------------------------------

void ConversationView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_selecting = false;
    m_pressPos = event->position().toPoint();
    m_pressHref = linkAt(m_pressPos).href;
    const TPoint point = pointAt(m_pressPos);
    if (event->modifiers() & Qt::ShiftModifier && m_selectionAnchor.id >= 0) {
        m_selectionFocus = point;
        m_selecting = true;
    } else {
        m_selectionAnchor = m_selectionFocus = point;
    }
    viewport()->update();
}

void ConversationView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_pressed && (event->buttons() & Qt::LeftButton)) {
        if (!m_selecting && (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
            m_selecting = true;
        if (m_selecting) {
            // Dragging past an edge scrolls, as the user's own scrolling.
            if (pos.y() < 0)
                verticalScrollBar()->setValue(verticalScrollBar()->value() - m_lineHeight);
            else if (pos.y() > viewport()->height())
                verticalScrollBar()->setValue(verticalScrollBar()->value() + m_lineHeight);
            m_selectionFocus = pointAt(pos);
            viewport()->update();
        }
    }
    viewport()->setCursor(linkAt(pos).isValid() ? Qt::PointingHandCursor : Qt::IBeamCursor);
    emit OnRVMouseMove(pos);
}

void ConversationView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    if (m_selecting) {
        m_selecting = false;
        return;
    }
    m_selectionAnchor = m_selectionFocus = TPoint();
    viewport()->update();
    const TLinkAt link = linkAt(event->position().toPoint());
    if (link.isValid() && link.href == m_pressHref)
        emit OnJump(link.href, link.text, event->modifiers());
}

void ConversationView::leaveEvent(QEvent *event)
{
    QAbstractScrollArea::leaveEvent(event);
    emit OnMouseExit();
}

void ConversationView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    QScrollBar *bar = verticalScrollBar();
    if (event->matches(QKeySequence::MoveToStartOfDocument)) {
        bar->setValue(0);
        bringBackOlder();
        return;
    }
    if (event->matches(QKeySequence::MoveToEndOfDocument)) {
        bar->setValue(bar->maximum());
        return;
    }
    const bool up = event->key() == Qt::Key_Up || event->key() == Qt::Key_PageUp;
    QAbstractScrollArea::keyPressEvent(event);
    // At the top already: the scroll bar does not move, older messages come instead.
    if (up && bar->value() == 0)
        bringBackOlder();
}

void ConversationView::wheelEvent(QWheelEvent *event)
{
    QScrollBar *bar = verticalScrollBar();
    const bool atTop = bar->value() == 0;
    QAbstractScrollArea::wheelEvent(event);
    if (atTop && event->angleDelta().y() > 0)
        bringBackOlder();
}
