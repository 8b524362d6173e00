#pragma once

#include <QBitArray>
#include <QString>

// The parts of a chat text that are not words of the language and must never be marked as misspelt:
// smiley codes, faces, special and numbered pictures (the characters the conversation views show as
// pictures), and addresses.
class SpellSkipRules
{
public:
    // One bit per character of the text, set where a picture code lies. The codes are found the way
    // the conversation views read them, whatever the display settings: a text that shows a picture
    // somewhere is never marked there.
    static QBitArray pictureCodes(const QString &text);
    // Whether a blank-delimited piece of text is an address: it begins with "www.", "ftp.",
    // "http://", "https://", "ftp://", "mailto:" or "news:" (any case), or holds "@" with a "." after it.
    static bool isAddress(QStringView piece);
};
