#pragma once

#include <QPixmap>

// The small note drawn beside nicknames that have a quick note (14 x 14 on screen).
class QuickNoteIcon
{
public:
    // Drawn for a device pixel ratio (at its whole scale, carried by the pixmap); drawn once per scale.
    static QPixmap pixmap(qreal ratio = 1.0);

private:
    static QPixmap draw(int scale);
};
