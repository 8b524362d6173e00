#pragma once

#include "ChildWindow.h"

#include <QString>
#include <QStringList>

// Which menu items of the main window are enabled when, by their object names.
class MenuState
{
public:
    // Items disabled when the main window is created.
    static QStringList disabledAtStart();
    // Items the login enables and the disconnection disables again.
    static QStringList sessionItems();
    // The "Afficher ..." item a window enables while it exists (empty when none).
    static QString displayItemFor(TChildKind kind);
};
