#pragma once

#include <QTextBrowser>

// The conversation view: a text browser that never follows links by itself (the window decides),
// with a mouse-exit event and the link under a point.
class TOrbeRichView : public QTextBrowser
{
    Q_OBJECT

public:
    explicit TOrbeRichView(QWidget *parent = nullptr);

    struct TLinkAt {
        QString href;
        QString text; // the whole link item
        QRect rect;   // in viewport coordinates
        bool isValid() const { return !href.isEmpty(); }
    };
    // The link item under a point of the viewport.
    TLinkAt linkAt(const QPoint &viewportPos) const;

    // Whether the view shows its end.
    bool atEnd() const;
    void scrollToEnd();

signals:
    void OnMouseExit();
    // The mouse moved over the view (viewport coordinates).
    void OnRVMouseMove(const QPoint &viewportPos);
    // A link was clicked: its href and its text.
    void OnJump(const QString &href, const QString &text, Qt::KeyboardModifiers modifiers);

protected:
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPoint m_lastPos;
};
