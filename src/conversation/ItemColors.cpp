/*
 * Maps the five colour words of a person's record to fixed RGB colours by exact, case-sensitive
 * comparison; any other word, the empty one included, gives black.
 */
#include "ItemColors.h"

using namespace Qt::StringLiterals;

QColor ItemColors::byWord(const QString &word)
{
    if (word == u"rose"_s)
        return QColor(255, 0, 255);
    if (word == u"bleu"_s)
        return QColor(0, 0, 255);
    if (word == u"vert"_s)
        return QColor(128, 128, 0);
    if (word == u"gris"_s)
        return QColor(128, 128, 128);
    if (word == u"oran"_s)
        return QColor(255, 157, 0);
    return QColor(0, 0, 0);
}
