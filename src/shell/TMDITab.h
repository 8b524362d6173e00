#pragma once

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>

class QMdiSubWindow;

// The tab strip above the multi-document area: one tab per child window in the order they were
// added, drawn by hand as buttons on several rows, with hot tracking and the window's caption as
// hint. Tabs of windows whose activity flag is set are drawn in the activity colour.
class TMDITab : public QWidget
{
    Q_OBJECT

public:
    explicit TMDITab(QWidget *parent = nullptr);

    void setIcons(const QList<QIcon> &icons) { m_icons = icons; }

    // Adds a tab at the end; returns its index. The tab goes away with its sub-window.
    int addTab(QMdiSubWindow *window, int icon);
    int count() const { return static_cast<int>(m_tabs.size()); }
    int currentIndex() const { return m_current; }
    // Selects a tab; emits currentChanged when it changes.
    void setCurrentIndex(int index);
    int indexOf(const QMdiSubWindow *window) const;
    int indexOfWidget(const QWidget *widget) const;
    QMdiSubWindow *subWindow(int index) const;
    // The window inside a tab's sub-window.
    QWidget *window(int index) const;

    // The caption shown on a tab: the one set by setTabCaption, else the window's title.
    QString tabCaption(int index) const;
    void setTabCaption(int index, const QString &caption);
    int tabIcon(int index) const;

    int tabAt(const QPoint &pos) const;
    QRect tabRect(int index) const;
    // Number of rows the tabs take at the strip's width (at least 1).
    int rowCount() const;
    int rowCountForWidth(int width) const;

    static constexpr QRgb ActivityColour = 0xF0D84F; // red 240, green 216, blue 79
    static constexpr QRgb BrushColour = 0xCCCCCC;    // grey 204

signals:
    void currentChanged(int index);
    // A mouse button was released over the strip (index -1 when over no tab).
    void mouseReleased(Qt::MouseButton button, int index);
    void tabsChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Tab {
        QPointer<QMdiSubWindow> window;
        const QObject *object = nullptr; // the same window, compared while it is being destroyed
        int icon = 0;
        QString caption; // empty: the window's title
    };
    QList<QRect> layoutFor(int width) const;
    int tabWidth(int index) const;
    void removeWindow(QObject *window);

    QList<Tab> m_tabs;
    QList<QIcon> m_icons;
    int m_current = -1;
    int m_hover = -1;
};
