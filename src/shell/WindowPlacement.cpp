/*
 * Computes where the main window opens, and stores its last placement as one line of
 * comma-separated integers in an INI file. load and save go through IniFile, and decode rejects
 * malformed or implausible text, so a bad entry yields no placement. initialGeometry uses the
 * saved rectangle only when it meets the minimum size; otherwise it centres the default size.
 * Either way the size is shrunk to the available area and the corner is kept inside it.
 */
#include "WindowPlacement.h"

#include "IniFile.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
const QString kSection = u"General"_s;
const QString kKey = u"FenetrePrincipale"_s;
// Smaller than this the menus and the tab strip no longer make sense.
constexpr int MinWidth = 320;
constexpr int MinHeight = 240;
} // namespace

QRect WindowPlacement::initialGeometry(const QRect &available, const std::optional<Saved> &saved)
{
    // Without a valid available area, the saved geometry is returned untouched, or the default
    // size at the origin.
    if (!available.isValid())
        return saved ? saved->geometry : QRect(0, 0, DefaultWidth, DefaultHeight);
    QSize size(DefaultWidth, DefaultHeight);
    QPoint topLeft;
    bool centred = true;
    if (saved && saved->geometry.width() >= MinWidth && saved->geometry.height() >= MinHeight) {
        size = saved->geometry.size();
        topLeft = saved->geometry.topLeft();
        centred = false;
    }
    // Shrinking first keeps the clamp bounds ordered, since std::clamp needs low ≤ high. On a
    // 1920x1040 area at the origin, a saved x of 3000 with width 1024 becomes 896.
    size = size.boundedTo(available.size());
    if (centred) {
        // On a 1366x728 area at the origin, the default 1024x700 opens at (171,14).
        topLeft = available.topLeft() +
                  QPoint((available.width() - size.width()) / 2, (available.height() - size.height()) / 2);
    }
    // Inside the available area: a window saved on a screen that is gone comes back on this one.
    topLeft.setX(std::clamp(topLeft.x(), available.left(), available.right() + 1 - size.width()));
    topLeft.setY(std::clamp(topLeft.y(), available.top(), available.bottom() + 1 - size.height()));
    return {topLeft, size};
}

std::optional<WindowPlacement::Saved> WindowPlacement::load(const QString &configFile)
{
    const IniFile ini(configFile);
    return decode(ini.readString(kSection, kKey, QString()));
}

bool WindowPlacement::save(const QString &configFile, const Saved &placement)
{
    IniFile ini(configFile);
    return ini.writeString(kSection, kKey, encode(placement));
}

QString WindowPlacement::encode(const Saved &placement)
{
    const QRect &g = placement.geometry;
    return u"%1,%2,%3,%4,%5"_s.arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height())
        .arg(placement.maximised ? 1 : 0);
}

std::optional<WindowPlacement::Saved> WindowPlacement::decode(const QString &text)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 5)
        return std::nullopt;
    int values[5] = {};
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // Sizes out of any screen's reach are not a placement.
    if (values[2] < MinWidth || values[3] < MinHeight || values[2] > 100000 || values[3] > 100000 ||
        std::abs(values[0]) > 100000 || std::abs(values[1]) > 100000)
        return std::nullopt;
    // Any non-zero fifth value counts as maximised.
    return Saved{QRect(values[0], values[1], values[2], values[3]), values[4] != 0};
}
