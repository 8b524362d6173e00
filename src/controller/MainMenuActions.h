#pragma once

#include "PresenceModes.h"

class QAction;

// The main window's menu items that the program itself changes (checks, captions, enabled states),
// made once by the menus.
struct MainMenuActions {
    QAction *connection = nullptr; // "&Connexion" / "Dé&connexion"
    QAction *multilines = nullptr; // "Afficher &Multilines"
    QAction *scriptDesigner = nullptr;
    // The presence modes of "Privés", in the order of PresenceModes::Mode.
    QAction *presence[4] = {};
    // "Filtrer les privés".
    QAction *noMen = nullptr;
    QAction *noWomen = nullptr;
    QAction *noUnknown = nullptr;

    QAction *presenceItem(PresenceModes::Mode mode) const { return presence[int(mode)]; }
};
