/*
 * Derives per-character styles of a message's runs from the shared style table and maps paragraph
 * positions, which count pictures, back to text characters.
 */
#include "ChatMessage.h"

#include "ChatStyleTable.h"

int TChatRun::styleAt(qsizetype k) const
{
    switch (kind) {
    case Effect:
        return effect().styleAt(style, k);
    case Link:
        // Each character's effect style is turned into its link variant, which may append a style
        // to the shared table.
        return hasEffect() ? style_chat().linkVariant(effect().styleAt(style, k)) : style;
    default:
        return style;
    }
}

int TChatMessage::positionCount() const
{
    int count = 0;
    for (const TChatRun &run : runs)
        count += run.positions();
    return count;
}

QString TChatMessage::textBetween(int from, int to) const
{
    // An empty or reversed range gives an empty string.
    if (to <= from)
        return {};
    const QString all = plainText();
    QString out;
    int position = 0;
    qsizetype character = 0;
    for (const TChatRun &run : runs) {
        if (position >= to)
            break;
        // A picture takes one position but no character, so only the position counter moves.
        if (run.kind == TChatRun::Picture) {
            ++position;
            continue;
        }
        const int start = qMax(from, position);
        const int end = qMin(to, position + int(run.length));
        if (start < end)
            out += all.mid(character + (start - position), end - start);
        position += run.length;
        character += run.length;
    }
    return out;
}
