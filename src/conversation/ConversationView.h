#pragma once

#include <HeightIndex.h>

#include <QAbstractScrollArea>
#include <QCache>
#include <QHash>
#include <QPointer>
#include <QTextDocument>

#include <optional>

#include <vector>

#include <ConversationModel.h>

// The view of a conversation (the room's and the private windows' "rich view"): it shows the
// messages of a conversation model and lays out only those on screen, each message once (its laid
// out form is kept while it is likely to be shown again). It holds at most maxMessages() messages:
// older ones leave it as new ones come, and scrolling to the top brings them back a page at a time
// (from the model, or from the model's history such as a private log), without moving what is on
// screen. Scrolling down to the bottom brings back the newer ones the same way.
//
// The view follows the newest message unless the user scrolled up to read; a change of size
// (tiling, cascading, maximising, resizing) never changes that. It never opens links itself: it
// reports them (OnJump), as it reports the mouse (OnRVMouseMove, OnMouseExit). The user selects
// text with the mouse; Ctrl+C copies it, with its colours and pictures, from the model.
class ConversationView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int DefaultMaxMessages = 5000;
    static constexpr int Margin = 4;

    explicit ConversationView(QWidget *parent = nullptr);
    ~ConversationView() override;

    void setModel(ConversationModel *model);
    ConversationModel *model() const { return m_model; }

    // At most this many messages in the view (at least 2 pages); the default is DefaultMaxMessages.
    void setMaxMessages(int count);
    int maxMessages() const { return m_max; }
    // The messages brought back at a time.
    int pageMessages() const;

    // The messages the view holds: windowFirst() .. windowEnd() - 1.
    qint64 windowFirst() const { return m_first; }
    qint64 windowEnd() const { return m_end; }

    // Whether the view follows the newest message.
    bool followsEnd() const { return m_follow; }
    // Whether it shows the end of the newest message.
    bool atEnd() const;
    // Shows the newest message and follows again.
    void scrollToEnd();
    // Brings a message of the model to the top of the view (taking it back into what the view holds
    // when it had left) and selects characters [from, from + length) of it; the view stops following.
    void showMessage(qint64 id, int from = 0, int length = 0);
    // Occurrences of a searched text, drawn on a yellow ground: per message, [from, to) positions.
    void setFoundRanges(QHash<qint64, QList<QPair<int, int>>> ranges);
    const QHash<qint64, QList<QPair<int, int>>> &foundRanges() const { return m_found; }
    // A thin line above the first message the user has not seen (-1: none).
    void setUnreadMarker(qint64 id);
    qint64 unreadMarker() const { return m_unreadMarker; }

    struct TLinkAt {
        QString href;
        QString text; // the whole link
        QRect rect;   // in viewport coordinates
        bool isValid() const { return !href.isEmpty(); }
    };
    // The link under a point of the viewport.
    TLinkAt linkAt(const QPoint &viewportPos) const;
    // Where a position of a message is drawn (viewport coordinates); null when it is not on screen.
    QRect positionRect(qint64 id, int position) const;
    // The messages on screen, top to bottom.
    QList<qint64> messagesOnScreen() const;
    // The top of a message in viewport coordinates (it may lie above the viewport); nothing when
    // it is not on screen.
    std::optional<int> messageTop(qint64 id) const;

    bool hasSelection() const;
    // The selected text (one line per message, pictures left out).
    QString selectedText() const;
    // Puts the selection on the clipboard, as text and as a web page fragment with colours and
    // pictures.
    void copy() const;
    void selectAll();
    void clearSelection();

signals:
    void OnMouseExit();
    // The mouse moved over the view (viewport coordinates).
    void OnRVMouseMove(const QPoint &viewportPos);
    // A link was clicked: its href and its text.
    void OnJump(const QString &href, const QString &text, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct TPlaced {
        qint64 id;
        int top; // viewport coordinates
        int height;
    };
    struct TPoint {
        qint64 id = -1;
        int position = 0;
        bool operator<(const TPoint &o) const { return id < o.id || (id == o.id && position < o.position); }
        bool operator==(const TPoint &o) const { return id == o.id && position == o.position; }
    };

    void onAppended(qint64 id);
    void onChanged(qint64 id);
    void onPrepended(qint64 first, int count);
    void onCleared();
    void onScrolled(int value);

    int layoutWidth() const;
    int estimate(qint64 id) const;
    QTextDocument *layoutOf(qint64 id) const;
    int exactHeight(qint64 id) const;
    void place() const;
    void invalidate();
    void syncScrollBar() const;
    void userScrolledTo(int value);
    void bringBackOlder();
    void bringBackNewer();
    void trimFront(int count);
    void reset();

    const TPlaced *placedAt(int y) const;
    TPoint pointAt(const QPoint &viewportPos) const;
    // Selection bounds within a message: [from, to) positions, empty when not selected.
    std::pair<int, int> selectedIn(qint64 id, int positions) const;

    QPointer<ConversationModel> m_model;
    QHash<qint64, QList<QPair<int, int>>> m_found;
    qint64 m_unreadMarker = -1;
    int m_max = DefaultMaxMessages;
    qint64 m_first = 0;
    qint64 m_end = 0;
    bool m_follow = true;

    // Heights of the messages held (exact once laid out at the current width, estimated before).
    mutable HeightIndex m_heights;
    mutable std::vector<bool> m_exact;
    mutable QCache<qint64, QTextDocument> m_layouts;
    mutable int m_layoutWidth = -1;
    int m_lineHeight = 16;
    int m_averageCharWidth = 7;

    // What is on screen: the message at the top, and how far its top lies above the viewport.
    mutable qint64 m_anchor = 0;
    mutable int m_anchorOffset = 0;
    mutable std::vector<TPlaced> m_placed;
    mutable bool m_placeDirty = true;
    mutable int m_syncing = 0;

    TPoint m_selectionAnchor;
    TPoint m_selectionFocus;
    QPoint m_pressPos;
    QString m_pressHref;
    bool m_pressed = false;
    bool m_selecting = false;
};
