#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

// What a hover-aware list does with its hint bubble as the mouse moves: which item's hint shows,
// when it is hidden, and when it may show again. No widgets: the list box asks and obeys. Times are
// milliseconds of a clock the caller gives, so tests need no real waiting.
class HoverTracker
{
public:
    static constexpr qint64 HintDuration = 2500;
    static constexpr int MaxFieldLength = 255;

    struct TDecision {
        bool hide = false; // close the bubble that is showing
        bool show = false; // show a bubble for `item`
        int item = -1;
        QString key;        // field 1: the nickname or room name (the quick-note key)
        QString colourWord; // field 2
        QString hint;       // field 3
    };

    // The mouse is over `item` (-1 over no item); `active`: the application and the list's window are
    // the active ones; `itemText`: the LF-separated text of that item.
    TDecision mouseMove(int item, bool active, const QString &itemText, qint64 now);
    // The timer: true when the bubble is to close now. The hover index stays, so the same item does
    // not show again until the mouse has been over another item or has left the list.
    bool timerFired(qint64 now);
    // Hides the hint (mouse left, context menu, inactive): true when a bubble was showing.
    bool hideHint();

    bool hintShown() const { return m_shown; }
    int hoverIndex() const { return m_hoverIndex; }
    int itemUnderMouse() const { return m_underMouse; }
    // When the shown bubble is due to close.
    qint64 hideAt() const { return m_hideAt; }

    // Background of the bubble for a colour word, as 0xRRGGBB.
    static quint32 hintColour(const QString &word);
    // The bubble's rectangle: `anchor` is the screen point of (item left, item top - 3).
    static QRect bubbleRect(QPoint anchor, bool firstVisible, int textWidth, int lineHeight);

private:
    int m_hoverIndex = -1;
    int m_underMouse = -1;
    bool m_shown = false;
    qint64 m_hideAt = 0;
};
