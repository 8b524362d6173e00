#pragma once

#include "SkinFile.h"

#include <QString>
#include <QStringList>

// Applies the skins of the "Skins" menu to the whole application at once: 0 "Sans" is the
// platform's own style and palette, 1 "MacPC" the program's built-in style sheet, 2 and up the
// skin.ini of a folder of "Skins". Every window, open or opened later, takes the skin.
class SkinManager
{
public:
    SkinManager() = default;

    // Applies a menu item; skinIni is the skin.ini of items 2 and up. A skin that cannot be read
    // leaves the platform look and tells why in lastError().
    void apply(int index, const QString &skinIni = QString());
    void apply(const TSkin &skin);
    void removeSkin();

    const TSkin &current() const { return m_current; }
    QString lastError() const { return m_current.error; }

private:
    TSkin m_current;
};
