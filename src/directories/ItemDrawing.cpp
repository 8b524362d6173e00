/*
 * Builds an ItemDrawing as a list of runs. Each add method appends one run and returns a pen
 * position or a width, so callers can chain runs from left to right. roomName splits a name into
 * pieces and lays faces, numbered pictures and text along one line. plainText and pictureCount
 * read the runs back.
 */
#include "ItemDrawing.h"

#include "PictureComposer.h"
#include "PictureLists.h"
#include "RoomNameDrawing.h"

using namespace Qt::StringLiterals;

int ItemDrawing::text(int x, int y, const QString &text, const QColor &color)
{
    // An empty text adds no run and leaves the pen where it was.
    if (text.isEmpty())
        return x;
    DrawRun run;
    run.kind = DrawRun::Text;
    run.x = x;
    run.y = y;
    run.text = text;
    run.color = color;
    runs.append(run);
    return x + width(text);
}

int ItemDrawing::picture(int x, const QImage &image, bool transparent)
{
    if (image.isNull())
        return 0;
    DrawRun run;
    run.kind = DrawRun::Picture;
    run.x = x;
    // Sizes on screen: a picture drawn for a dense screen holds more pixels.
    const QSize size = image.deviceIndependentSize().toSize();
    run.y = (ItemHeight - size.height()) / 2;
    run.image = image;
    run.transparent = transparent;
    runs.append(run);
    return size.width();
}

void ItemDrawing::noteIcon(int x, int y)
{
    DrawRun run;
    run.kind = DrawRun::NoteIcon;
    run.x = x;
    run.y = y;
    runs.append(run);
}

int ItemDrawing::roomName(int x, const QString &name, const QColor &color)
{
    const auto pieces = RoomNameDrawing::scan(name, RoomNameDrawing::MissingPicture::AsText);
    for (const TRoomNamePiece &piece : pieces) {
        switch (piece.kind) {
        case TRoomNamePiece::Kind::Face:
            // Each picture is followed by a 2-pixel gap; the gap is added even when the image is
            // null and its width is 0.
            x += picture(x,
                         ComposeFace(piece.eyes, piece.nose, piece.mouth, piece.hands, piece.variant,
                                     PictureLists::screenRatio()),
                         true) +
                 2;
            break;
        case TRoomNamePiece::Kind::Picture: {
            // Example: piece number 7 becomes "007", which gives the three digit characters '0',
            // '0' and '7'.
            const QString digits = QString::number(piece.number).rightJustified(3, u'0');
            x +=
                picture(x, PaidPicture(digits.at(0), digits.at(1), digits.at(2), PictureLists::screenRatio()),
                        false) +
                2;
            break;
        }
        case TRoomNamePiece::Kind::Text:
            x = text(x, TextTop, piece.text, color);
            break;
        }
    }
    return x;
}

QString ItemDrawing::plainText() const
{
    QString out;
    for (const DrawRun &run : runs) {
        if (run.kind == DrawRun::Text)
            out += run.text;
    }
    return out;
}

int ItemDrawing::pictureCount() const
{
    int n = 0;
    // Only Picture runs are counted; note icons are not.
    for (const DrawRun &run : runs)
        n += run.kind == DrawRun::Picture ? 1 : 0;
    return n;
}

