#pragma once

#include <QString>

// Lines the room window sends, and the codes of its size and colour choices.
class RoomLine
{
public:
    static constexpr int MaxTextLength = 187;

    // "70\t" + size code + colour code + the text without LF, CR and TAB, cut to 187 characters.
    static QString roomText(const QString &text, const QString &sizeCode, const QString &colorCode);
    // "Murmurer" "00", "Hurler" "02", "Vague" "03", anything else "01".
    static QString sizeCodeOf(const QString &sizeChoice);
    // "Bleu" "01" ... "Arc en ciel" "11", anything else "00".
    static QString colorCodeOf(const QString &colorChoice);
    // Words of an input for the statistics (TextUtils::WordCount).
    static int wordCount(const QString &text);
};
