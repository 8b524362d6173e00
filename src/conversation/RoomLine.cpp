/*
 * Builds the outgoing room line and maps the size and colour menu choices to their two-digit
 * codes.
 */
#include "RoomLine.h"

#include "TextUtils.h"

#include <QStringList>

using namespace Qt::StringLiterals;

QString RoomLine::roomText(const QString &text, const QString &sizeCode, const QString &colorCode)
{
    QString clean = text;
    // A tab would end the field after "70\t" and a CR or LF would end the line, so all three are
    // removed before the text is cut to MaxTextLength.
    clean.remove(u'\n');
    clean.remove(u'\r');
    clean.remove(u'\t');
    return u"70\t"_s + sizeCode + colorCode + clean.left(MaxTextLength);
}

QString RoomLine::sizeCodeOf(const QString &sizeChoice)
{
    if (sizeChoice == u"Murmurer"_s)
        return u"00"_s;
    if (sizeChoice == u"Hurler"_s)
        return u"02"_s;
    if (sizeChoice == u"Vague"_s)
        return u"03"_s;
    return u"01"_s;
}

QString RoomLine::colorCodeOf(const QString &colorChoice)
{
    static const QStringList names = {u"Bleu"_s,  u"Rouge"_s,     u"Rose"_s,       u"Orange"_s,
                                      u"Gris"_s,  u"Bleu-nuit"_s, u"Bordeau"_s,    u"Vert"_s,
                                      u"Mauve"_s, u"Or"_s,        u"Arc en ciel"_s};
    const qsizetype i = names.indexOf(colorChoice);
    // The code is the position plus one, padded to two digits: "Bleu" gives "01" and "Arc en ciel"
    // gives "11". An unknown name gives "00".
    return i < 0 ? u"00"_s : QString::number(i + 1).rightJustified(2, u'0');
}

int RoomLine::wordCount(const QString &text)
{
    return TextUtils::WordCount(text);
}
