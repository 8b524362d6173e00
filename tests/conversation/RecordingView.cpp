/*
 * Turns each append into a readable item and counts null images, so tests can compare a renderer's
 * calls as one string.
 */
#include "RecordingView.h"

using namespace Qt::StringLiterals;

void RecordingView::appendText(int style, const QString &text)
{
    items << u"T%1:%2"_s.arg(style).arg(text);
}

void RecordingView::appendPicture(const QString &key, const QImage &picture)
{
    if (picture.isNull())
        ++nullPictures;
    items << u"P:"_s + key;
}

void RecordingView::appendAnimatedPicture(const QString &name, const QImage &picture)
{
    if (picture.isNull())
        ++nullPictures;
    items << u"S:"_s + name;
}
