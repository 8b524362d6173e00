#pragma once

#include "HoverTracker.h"

#include <QModelIndex>
#include <QObject>
#include <QTimer>

#include <functional>

class IQuickNoteSource;
class QAbstractItemView;
class QFrame;
class QLabel;

// The hint of a people or rooms list: the item under the mouse shows its hint in a coloured bubble
// for 2.5 s, and a quick-note balloon when there is a note about its key. It follows the mouse over
// the view it is made for; what an item says comes from the owner, as an LF-separated text (key,
// hint colour word, hint text).
class ListHoverHint : public QObject
{
    Q_OBJECT

public:
    using ItemText = std::function<QString(const QModelIndex &index)>;

    ListHoverHint(QAbstractItemView *view, ItemText itemText);

    static constexpr int BalloonDuration = 5000;

    void setQuickNoteSource(const IQuickNoteSource *source) { m_notes = source; }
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
    // The mouse left the list: the hint and the balloon go.
    void left();

    const HoverTracker &tracker() const { return m_tracker; }
    QLabel *hintBubble() const { return m_bubble; }
    QFrame *noteBalloon() const { return m_balloon; }
    QLabel *noteBalloonText() const { return m_balloonText; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool attention() const;
    void closeBalloon();

    QAbstractItemView *m_view;
    QObject *m_viewport; // the view's, known by its address only
    ItemText m_itemText;
    HoverTracker m_tracker;
    const IQuickNoteSource *m_notes = nullptr;
    std::function<qint64()> m_clock;
    std::function<bool()> m_attention;
    QTimer m_hintTimer;
    QTimer m_balloonTimer;
    QLabel *m_bubble = nullptr;
    QFrame *m_balloon = nullptr;
    QLabel *m_balloonText = nullptr;
};
