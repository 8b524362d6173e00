#pragma once

#include <QPixmap>

// The small note drawn beside nicknames that have a quick note (14 x 14).
class QuickNoteIcon
{
public:
    static const QPixmap &pixmap();
};
