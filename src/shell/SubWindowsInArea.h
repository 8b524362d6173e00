#pragma once

#include <QObject>

class QMdiArea;
class QWidget;

// Keeps the child windows that are neither maximised nor minimised inside the main window's area
// when the area shrinks (a smaller main window, a second row of tabs, a panel of the status bar):
// each is brought back inside and made smaller, never below its minimum size, so that no control of
// it ends up out of reach.
class SubWindowsInArea : public QObject
{
public:
    explicit SubWindowsInArea(QMdiArea *area);

    // Brings every such window inside the area now.
    void fit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMdiArea *m_area;
    // The area's viewport, compared by address only: its events also come while the area is being
    // destroyed, when it is no longer a scroll area to ask.
    QWidget *m_viewport;
};
