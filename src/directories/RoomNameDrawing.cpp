/*
 * Splits a room name into faces, numbered pictures and text runs, then paints those pieces left to
 * right inside a list item. scan only builds TRoomNamePiece values. paint draws each piece and
 * threads the pen position x through every step, and paintName chains the two. displayName and
 * searchDisplayName turn a room key into the form shown, and differ only for keys without "#".
 */
#include "RoomNameDrawing.h"

#include "PictureComposer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>

using namespace Qt::StringLiterals;

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int digitValue(QChar c)
{
    // Only called after isDigit, so the result is 0 to 9.
    return c.unicode() - u'0';
}

void appendText(QList<TRoomNamePiece> &pieces, QChar c)
{
    // Consecutive plain characters extend the last text piece, so "ab" becomes one piece rather
    // than two.
    if (!pieces.isEmpty() && pieces.last().kind == TRoomNamePiece::Kind::Text)
        pieces.last().text.append(c);
    else
        pieces.append(TRoomNamePiece::characters(QString(c)));
}

// A picture at the pen position, centred vertically in the item.
int drawPicture(QPainter &painter, const QRect &itemRect, int x, const QImage &picture)
{
    if (picture.isNull())
        return x + 2;
    // The device-independent size is used, so a picture rendered for a high-density screen takes
    // the same logical space.
    const QSize size = picture.deviceIndependentSize().toSize();
    const int top = itemRect.top() + (itemRect.height() - size.height()) / 2;
    painter.drawImage(QPoint(itemRect.left() + x, top), picture);
    return x + size.width() + 2;
}

} // namespace

TRoomNamePiece TRoomNamePiece::face(QChar eyes, QChar nose, QChar mouth, int variant)
{
    TRoomNamePiece p;
    p.kind = Kind::Face;
    p.eyes = eyes;
    p.nose = nose;
    p.mouth = mouth;
    p.variant = variant;
    return p;
}

TRoomNamePiece TRoomNamePiece::picture(int number)
{
    TRoomNamePiece p;
    p.kind = Kind::Picture;
    p.number = number;
    return p;
}

TRoomNamePiece TRoomNamePiece::characters(const QString &text)
{
    TRoomNamePiece p;
    p.kind = Kind::Text;
    p.text = text;
    return p;
}

bool TRoomNamePiece::operator==(const TRoomNamePiece &other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Kind::Face:
        return eyes == other.eyes && nose == other.nose && mouth == other.mouth && hands == other.hands &&
               variant == other.variant;
    case Kind::Picture:
        return number == other.number;
    case Kind::Text:
        return text == other.text;
    }
    return false;
}

QString TRoomNamePiece::describe() const
{
    switch (kind) {
    case Kind::Face:
        return u"face("_s + eyes + nose + mouth + (variant >= 0 ? QString::number(variant) : QString()) +
               u')';
    case Kind::Picture:
        // Padded to three digits: picture 7 reads picture(007).
        return u"picture(%1)"_s.arg(number, 3, 10, QChar(u'0'));
    case Kind::Text:
        return u"text(\""_s + text + u"\")"_s;
    }
    return {};
}

bool RoomNameDrawing::isEyes(QChar c)
{
    return u"%'(8:;<>BO[]{|}"_s.contains(c);
}

bool RoomNameDrawing::isNose(QChar c)
{
    return u"!#$&*-<=>Oo"_s.contains(c);
}

bool RoomNameDrawing::isMouth(QChar c)
{
    return u"!#$()*/DOPX[\\opx{|}"_s.contains(c);
}

QList<TRoomNamePiece> RoomNameDrawing::scan(const QString &name, MissingPicture missing)
{
    QList<TRoomNamePiece> pieces;
    if (name.isEmpty())
        return pieces;
    // One or two characters cannot hold a three-character face or a four-character picture.
    if (name.size() <= 2) {
        pieces.append(TRoomNamePiece::characters(name));
        return pieces;
    }
    const qsizetype n = name.size();
    // at yields a null QChar past the end, so reading c2 to c4 near the end of the name stays in
    // range.
    auto at = [&](qsizetype i) { return i < n ? name.at(i) : QChar(); };
    qsizetype i = 0;
    while (i < n) {
        const QChar c1 = at(i), c2 = at(i + 1), c3 = at(i + 2), c4 = at(i + 3);
        // Example ":-)5ab": ':' is the eyes, '-' the nose, ')' the mouth and the digit 5 the
        // variant, giving face(:-)5); then "ab" becomes one text piece.
        if (isEyes(c1) && i + 2 < n && isNose(c2) && isMouth(c3)) {
            if (i + 3 < n && isDigit(c4)) {
                pieces.append(TRoomNamePiece::face(c1, c2, c3, digitValue(c4)));
                i += 4;
            } else {
                pieces.append(TRoomNamePiece::face(c1, c2, c3, -1));
                i += 3;
            }
            continue;
        }
        if (c1 == u'@' && i + 3 < n && isDigit(c2) && isDigit(c3) && isDigit(c4)) {
            // With AsText and no such picture, only "@" is taken as text and the three digits are
            // scanned again from the next character. With Skip, the piece is kept even without a
            // picture, and paint moves the pen by 2 for it.
            const bool exists = !PaidPicture(c2, c3, c4).isNull();
            if (exists || missing == MissingPicture::Skip) {
                pieces.append(
                    TRoomNamePiece::picture(100 * digitValue(c2) + 10 * digitValue(c3) + digitValue(c4)));
                i += 4;
                continue;
            }
        }
        appendText(pieces, c1);
        ++i;
    }
    return pieces;
}

int RoomNameDrawing::paint(QPainter &painter, const QRect &itemRect, int x,
                           const QList<TRoomNamePiece> &pieces, int textTop)
{
    // Pictures drawn for the device painted on (a screen of high density takes more pixels).
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    for (const TRoomNamePiece &piece : pieces) {
        switch (piece.kind) {
        case TRoomNamePiece::Kind::Face:
            x = drawPicture(
                painter, itemRect, x,
                ComposeFace(piece.eyes, piece.nose, piece.mouth, piece.hands, piece.variant, ratio));
            break;
        case TRoomNamePiece::Kind::Picture: {
            // The number is turned back into three digits (7 gives "007") because PaidPicture
            // takes the digits one by one.
            const QString digits = u"%1"_s.arg(piece.number, 3, 10, QChar(u'0'));
            x = drawPicture(painter, itemRect, x,
                            PaidPicture(digits.at(0), digits.at(1), digits.at(2), ratio));
            break;
        }
        case TRoomNamePiece::Kind::Text:
            // Text pieces are drawn in whatever pen colour the caller left on the painter.
            x = paintText(painter, itemRect, x, piece.text, painter.pen().color(), textTop);
            break;
        }
    }
    return x;
}

int RoomNameDrawing::paintName(QPainter &painter, const QRect &itemRect, int x, const QString &name,
                               MissingPicture missing, int textTop)
{
    return paint(painter, itemRect, x, scan(name, missing), textTop);
}

int RoomNameDrawing::paintText(QPainter &painter, const QRect &itemRect, int x, const QString &text,
                               const QColor &color, int textTop)
{
    if (text.isEmpty())
        return x;
    const QFontMetrics metrics(painter.font());
    const int width = metrics.horizontalAdvance(text);
    const QPen old = painter.pen();
    // The colour is set only for this text and the caller's pen is restored afterwards, so later
    // pieces keep their own colour.
    painter.setPen(color);
    painter.drawText(QRect(itemRect.left() + x, itemRect.top() + textTop, width + 1, metrics.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.setPen(old);
    return x + width;
}

QString RoomNameDrawing::displayName(const QString &key)
{
    const qsizetype hash = key.indexOf(u'#');
    // Only the first "#" splits the key: "a#b#c" gives "a b#c".
    if (hash < 0)
        return key + u' ';
    const QString instance = key.mid(hash + 1);
    if (instance == u"0"_s)
        return key.left(hash);
    return key.left(hash) + u' ' + instance;
}

QString RoomNameDrawing::searchDisplayName(const QString &key)
{
    const qsizetype hash = key.indexOf(u'#');
    // Unlike displayName, a key without "#" gets no trailing blank: "France" stays "France".
    if (hash < 0)
        return key;
    const QString instance = key.mid(hash + 1);
    if (instance == u"0"_s)
        return key.left(hash);
    return key.left(hash) + u' ' + instance;
}
