#pragma once

#include <QChar>
#include <QColor>
#include <QList>
#include <QString>

class QPainter;
class QRect;

// One piece of a drawn room name: a composed face, a numbered picture or a run of characters.
struct TRoomNamePiece {
    enum class Kind { Face, Picture, Text };
    Kind kind = Kind::Text;
    // Face: its three characters, the hands code (always 0 in room names) and the variant (-1: none).
    QChar eyes, nose, mouth;
    int hands = 0;
    int variant = -1;
    // Numbered picture: 0 to 999 ("@" and three digits); it may have no picture.
    int number = -1;
    // Text: the characters written as they are.
    QString text;

    static TRoomNamePiece face(QChar eyes, QChar nose, QChar mouth, int variant);
    static TRoomNamePiece picture(int number);
    static TRoomNamePiece characters(const QString &text);

    bool operator==(const TRoomNamePiece &other) const;
    bool operator!=(const TRoomNamePiece &other) const { return !(*this == other); }
    // A readable form for test failures: face(:-)5), picture(123), text("abc").
    QString describe() const;
};

// How room names are drawn in the owner-drawn lists (room list, user search, friends): faces such
// as ":-)" or ":-)5" become composed faces, "@" with three digits a numbered picture, every other
// character is written as text. The scan is data, so it can be tested without painting.
class RoomNameDrawing
{
public:
    // What a numbered picture that does not exist becomes.
    enum class MissingPicture {
        Skip,   // the room list: its four characters are used, nothing is drawn, the pen moves by 2
        AsText, // the user search: "@" is written as a character and the scan goes on after it
    };

    // The pieces of a name. Names of two characters or fewer are one text piece (no faces).
    // Consecutive characters are merged into one text piece.
    static QList<TRoomNamePiece> scan(const QString &name, MissingPicture missing = MissingPicture::Skip);

    // The characters that make a face: eyes, nose and mouth.
    static bool isEyes(QChar c);
    static bool isNose(QChar c);
    static bool isMouth(QChar c);

    // Draws the pieces in an item's rectangle from the pen position x (relative to the rectangle's
    // left edge) with the painter's font and pen: pictures centred vertically, text with its top
    // textTop pixels below the item's top. Each picture moves the pen by its width plus 2. Returns
    // the pen position after the name.
    static int paint(QPainter &painter, const QRect &itemRect, int x, const QList<TRoomNamePiece> &pieces,
                     int textTop = 5);
    // scan() and paint() in one call.
    static int paintName(QPainter &painter, const QRect &itemRect, int x, const QString &name,
                         MissingPicture missing = MissingPicture::Skip, int textTop = 5);
    // Writes a text in a colour at the pen position (top textTop below the item's top); returns the
    // pen position after it.
    static int paintText(QPainter &painter, const QRect &itemRect, int x, const QString &text,
                         const QColor &color, int textTop = 5);

    // The room list's display form of a room key: the part before the first "#", then, when the part
    // after it is not exactly "0", a blank and that part (France#0 -> "France", France#2 ->
    // "France 2", a key without "#" -> the key and one blank).
    static QString displayName(const QString &key);
    // The user search's display form: "#0" and what follows dropped, any other "#" instance written
    // after a blank instead of the "#"; a key without "#" stays as it is.
    static QString searchDisplayName(const QString &key);
};
