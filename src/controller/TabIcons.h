#pragma once

#include <QIcon>
#include <QList>

// The program's own small pictures, drawn by code: the icons of the tab strip (in the order of
// TabRules::Icon), the application icon and the frames of the tray icon.
class TabIcons
{
public:
    static QList<QIcon> tabIcons();
    static QIcon icon(int index);
    // The application's orb, drawn from the same picture as the installed icons, in their sizes.
    static QIcon applicationIcon();
    static QList<int> applicationIconSizes();
    // Frames of the tray icon's attention animation; frame 0 is the resting picture.
    static QList<QIcon> trayFrames();
};
