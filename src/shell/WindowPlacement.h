#pragma once

#include <QRect>
#include <QString>

#include <optional>

// Where the main window opens: the user's last size and position, kept in config.qel under
// [General] "FenetrePrincipale" ("x,y,largeur,hauteur,maximisée"), brought back inside the screen's
// available area; the first time, a size that fits that area. Pure geometry, no window.
class WindowPlacement
{
public:
    // The size the window opens at when nothing is saved, reduced to fit the screen.
    static constexpr int DefaultWidth = 1024;
    static constexpr int DefaultHeight = 700;

    struct Saved {
        QRect geometry;
        bool maximised = false;
    };

    // The geometry to open at on a screen whose available area is `available`.
    static QRect initialGeometry(const QRect &available, const std::optional<Saved> &saved);

    // The saved placement of config.qel (none when missing or unreadable).
    static std::optional<Saved> load(const QString &configFile);
    // Saves it (one atomic replace of the file); false when the file system refuses.
    static bool save(const QString &configFile, const Saved &placement);

    static QString encode(const Saved &placement);
    static std::optional<Saved> decode(const QString &text);
};
