#pragma once

#include "ItemColors.h"

#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QList>
#include <QString>

// What one owner-drawn list item shows, as data: a background and runs of text and pictures at
// positions relative to the item's top-left corner. The list windows build it from an item's text
// and paint it; tests read it.
struct DrawRun {
    enum Kind {
        Text,     // text in a colour, its top at y
        Picture,  // an image, its top at y
        NoteIcon, // the quick-note icon of the lists
    };
    Kind kind = Text;
    int x = 0;
    int y = 0;
    QString text;
    QColor color;
    QImage image;
    bool transparent = true; // pictures: drawn with their transparent pixels (faces) or opaque
};

class ItemDrawing
{
public:
    // The height of the items of the user search and of the friends list; pictures are centred in it.
    static constexpr int ItemHeight = 22;
    static constexpr int TextTop = 5;

    explicit ItemDrawing(const QFontMetrics &metrics)
        : m_metrics(metrics)
    {
    }

    QColor background = Qt::white;
    QList<DrawRun> runs;

    // Adds a text run and answers the pen position after it.
    int text(int x, int y, const QString &text, const QColor &color);
    // Adds a picture, vertically centred on the item, and answers its width (0 for a null image).
    int picture(int x, const QImage &image, bool transparent);
    void noteIcon(int x, int y);
    int width(const QString &text) const { return m_metrics.horizontalAdvance(text); }

    // A room's display form with its faces and numbered pictures, from pen position x; answers the
    // pen position after it. A number with no picture leaves its "@" as a character.
    int roomName(int x, const QString &name, const QColor &color);

    // Texts of all text runs put together (what a reader of the item sees, pictures left out).
    QString plainText() const;
    int pictureCount() const;

private:
    QFontMetrics m_metrics;
};
