#pragma once

#include "HoverTracker.h"

#include <QListWidget>
#include <QPointer>
#include <QTimer>

#include <functional>

class IQuickNoteSource;
class QFrame;
class QLabel;

// A list whose items are LF-separated field texts (key, hint colour word, hint text, then the owner's
// own fields), drawn by the owner window. The item under the mouse shows its hint in a coloured
// bubble for 2.5 s, and a quick-note balloon when there is a note about its key.
class TOrbeListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TOrbeListBox(QWidget *parent = nullptr);

    static constexpr int ItemTextRole = Qt::UserRole + 1;
    static constexpr int BalloonDuration = 5000;

    void setQuickNoteSource(const IQuickNoteSource *source) { m_notes = source; }

    // Replaces the items (their display text is the key).
    void setItemTexts(const QStringList &items);
    QString itemText(int row) const;
    QStringList itemTexts() const;

    // Drawing of one item by the owner; the default draws the key.
    using DrawItem = std::function<void(QPainter *painter, const QRect &rect, int row, bool selected)>;
    void setDrawItem(DrawItem draw);
    void setItemHeight(int height);
    int itemHeight() const { return m_itemHeight; }

    // The clock of the hint timing (milliseconds) and the test of the user's attention (the
    // application and the list's window active); tests replace them.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    void setAttentionTest(std::function<bool()> test) { m_attention = std::move(test); }

    // The mouse at a point of the viewport (what a mouse move does).
    void hoverAt(const QPoint &viewportPos);
    // The hint timer (what its time-out does).
    void hintTimerFired();
    // Hides the hint (the owner does it before opening a context menu).
    void HideHint();

    const HoverTracker &tracker() const { return m_tracker; }

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool attention() const;
    void hideBubble();
    void closeBalloon();

    HoverTracker m_tracker;
    const IQuickNoteSource *m_notes = nullptr;
    DrawItem m_draw;
    int m_itemHeight = 15;
    std::function<qint64()> m_clock;
    std::function<bool()> m_attention;
    QTimer m_hintTimer;
    QTimer m_balloonTimer;
    // The hint bubble and the quick-note balloon (object names "hintBubble", "noteBalloon" and its
    // text "noteBalloonText").
    QLabel *m_bubble = nullptr;
    QFrame *m_balloon = nullptr;
    QLabel *m_balloonText = nullptr;
};
