#pragma once

#include <QIcon>
#include <QList>

// The program's own small pictures, drawn by code: the icons of the tab strip (in the order of
// TabRules::Icon), the application icon and the frames of the tray icon.
class TabIcons
{
public:
    // Tab icons hold one 16 x 16 drawing per whole scale from 1 to kIconScales (sharp at 150 %,
    // 200 % and 300 %); tabPixmap is the drawing for one device pixel ratio.
    static constexpr int kIconScales = 3;
    static QList<QIcon> tabIcons();
    static QIcon icon(int index);
    static QPixmap tabPixmap(int index, qreal ratio);
    // The application's orb, drawn from the same picture as the installed icons, in their sizes.
    static QIcon applicationIcon();
    static QList<int> applicationIconSizes();
    // Frames of the tray icon's attention animation; frame 0 is the resting picture.
    static QList<QIcon> trayFrames();
};
