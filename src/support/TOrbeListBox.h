#pragma once

#include "HoverTracker.h"
#include "ListHoverHint.h"

#include <QListWidget>

#include <functional>

class IQuickNoteSource;
class QFrame;
class QLabel;

// A list whose items are LF-separated field texts (key, hint colour word, hint text, then the owner's
// own fields), drawn by the owner window. The item under the mouse shows its hint in a coloured
// bubble for 2.5 s, and a quick-note balloon when there is a note about its key (ListHoverHint).
class TOrbeListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TOrbeListBox(QWidget *parent = nullptr);

    static constexpr int ItemTextRole = Qt::UserRole + 1;

    void setQuickNoteSource(const IQuickNoteSource *source) { m_hint->setQuickNoteSource(source); }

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
    void setClock(std::function<qint64()> clock) { m_hint->setClock(std::move(clock)); }
    void setAttentionTest(std::function<bool()> test) { m_hint->setAttentionTest(std::move(test)); }

    // The mouse at a point of the viewport (what a mouse move does).
    void hoverAt(const QPoint &viewportPos) { m_hint->hoverAt(viewportPos); }
    // The hint timer (what its time-out does).
    void hintTimerFired() { m_hint->hintTimerFired(); }
    // Hides the hint (the owner does it before opening a context menu).
    void HideHint() { m_hint->HideHint(); }

    const HoverTracker &tracker() const { return m_hint->tracker(); }

private:
    ListHoverHint *m_hint = nullptr;
    int m_itemHeight = 15;
};
