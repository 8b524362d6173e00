#pragma once

#include <QString>

// Helpers on program texts (Windows-1252 characters). None keeps state or raises: bad input yields
// false, 0 or an unchanged text.
namespace TextUtils {

// The lower-case folding of a Windows-1252 byte: A-Z, Š Œ Ž Ÿ and À-Þ except × fold to their
// small letters; every other byte, × and ß included, stays as it is. Fixed, whatever the locale.
unsigned char foldByte(unsigned char byte);
// The same on a character of the code page (other characters stay as they are).
QChar foldChar(QChar ch);
// A text folded character by character.
QString foldText(const QString &text);

// Anchored wildcard matches: '*' any run, '?' one character.
//
// After a star, a mismatch restarts the rest of the pattern one character further on. When the
// pattern runs out while text is left, the matcher also tries a later start for the last star,
// so "*a" matches "aba" as users expect.
bool WildMatch(const QString &text, const QString &pattern);
// As WildMatch, with both sides folded through the lower-case table.
bool WildMatchNoCase(const QString &text, const QString &pattern);
// As WildMatch, with bracket sets: "[" optional "!" items separated by "," "]", an item being a
// character, a range "0..9" or preceded by a count "3:". A malformed set fails the whole match.
bool WildMatchSets(const QString &text, const QString &pattern);

// Removes every occurrence of ch; true when something was removed.
bool DeleteAllChar(QString &text, QChar ch);
// Removes every occurrence of sub (case-sensitive, non-overlapping); true when it occurred.
bool DeleteAllText(QString &text, const QString &sub);
// Replaces every occurrence of what by with (case-sensitive). With rescan the search resumes at
// the start of the inserted replacement instead of after it. True when what occurred.
bool ReplaceAllText(QString &text, const QString &what, const QString &with, bool rescan);
// Pads to at least abs(n) characters, on the left when n > 0 and on the right when n < 0. A digit
// fill on the left keeps a leading minus sign in front.
QString PadText(const QString &text, int n, QChar fill);
// Unchecked conversion: a leading '-' negates; every other character counts its digit value
// (0-9, A-F, a-f; 0 for anything else); base 10 or 16. Wraps around on overflow.
qint32 TextToIntFast(const QString &text, bool hex);
// Creates an empty file when none exists; an existing file is left untouched.
void CreateEmptyFile(const QString &path);
// Words of a typed line for the statistics: maximal runs of characters that are none of the
// separators space, ',', '.' and ';'.
int WordCount(const QString &text);

} // namespace TextUtils
