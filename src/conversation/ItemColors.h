#pragma once

#include <QColor>
#include <QString>

// The colours of the people lists' items (members, search results, friends): the colour word a
// person's record carries, and the colours the lists draw with.
namespace ItemColors {
// Colours of the list items by colour word; anything else is black.
QColor byWord(const QString &word);
inline QColor selected()
{
    return QColor(230, 230, 255);
}
inline QColor red()
{
    return QColor(255, 0, 0);
}
inline QColor grey()
{
    return QColor(128, 128, 128);
}
} // namespace ItemColors
