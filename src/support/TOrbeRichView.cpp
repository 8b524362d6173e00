/*
 * A text browser that turns link clicks into OnJump, carrying the link's href, its whole text and
 * the keyboard modifiers. Mouse moves and releases record the last viewport point, and linkAt
 * resolves that point to the anchor fragment under it. Leaving the widget emits OnMouseExit.
 */
#include "TOrbeRichView.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextFragment>

TOrbeRichView::TOrbeRichView(QWidget *parent)
    : QTextBrowser(parent)
{
    // With link opening off, a click on an anchor only emits anchorClicked and the document is not
    // replaced.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &) {
        // The clicked URL is ignored: linkAt on the release point gives both the href and the
        // fragment's full text.
        const TLinkAt link = linkAt(m_lastPos);
        if (link.isValid())
            emit OnJump(link.href, link.text, QGuiApplication::keyboardModifiers());
    });
}

TOrbeRichView::TLinkAt TOrbeRichView::linkAt(const QPoint &viewportPos) const
{
    TLinkAt out;
    // A point over no anchor returns an empty result before any cursor work is done.
    if (anchorAt(viewportPos).isEmpty())
        return out;
    const QTextCursor cursor = cursorForPosition(viewportPos);
    const QTextBlock block = cursor.block();
    const int position = cursor.position();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        // The cursor may sit just before or just after the character under the mouse.
        if (position < f.position() || position > f.position() + f.length())
            continue;
        const QTextCharFormat format = f.charFormat();
        if (!format.isAnchor())
            continue;
        out.href = format.anchorHref();
        out.text = f.text();
        QTextCursor start(document());
        start.setPosition(f.position());
        QTextCursor end(document());
        end.setPosition(f.position() + f.length());
        const QRect a = cursorRect(start);
        const QRect b = cursorRect(end);
        // Spans from the fragment's start to its end, using the height of the start's line.
        out.rect = QRect(a.topLeft(), QPoint(b.right(), a.bottom()));
        return out;
    }
    return out;
}

bool TOrbeRichView::atEnd() const
{
    const QScrollBar *bar = verticalScrollBar();
    // An empty or short document has a maximum of 0, so it counts as at the end.
    return bar->value() >= bar->maximum();
}

void TOrbeRichView::scrollToEnd()
{
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TOrbeRichView::leaveEvent(QEvent *event)
{
    QTextBrowser::leaveEvent(event);
    emit OnMouseExit();
}

void TOrbeRichView::mouseMoveEvent(QMouseEvent *event)
{
    QTextBrowser::mouseMoveEvent(event);
    m_lastPos = event->position().toPoint();
    emit OnRVMouseMove(m_lastPos);
}

void TOrbeRichView::mouseReleaseEvent(QMouseEvent *event)
{
    // Recorded before the base handler, because the base release emits anchorClicked and the slot
    // reads this point.
    m_lastPos = event->position().toPoint();
    QTextBrowser::mouseReleaseEvent(event);
}
