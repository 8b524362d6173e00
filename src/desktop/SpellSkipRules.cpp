/*
 * Finds the characters of a chat text that stand for pictures or addresses rather than words.
 * pictureCodes scans left to right and, at each position, tries smiley codes first, then special,
 * numbered and face pictures. It marks each span it recognises and jumps past it. isAddress judges
 * one blank-delimited piece on its own.
 */
#include "SpellSkipRules.h"

#include "PictureLists.h"
#include "SmileyCodeSyntax.h"
#include "SmileyPictures.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kAbsent = -1;

bool isDigit(int c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QBitArray SpellSkipRules::pictureCodes(const QString &text)
{
    const qsizetype n = text.size();
    QBitArray mask(n);
    // Positions past the end read as kAbsent, so the four-character lookahead needs no bounds
    // checks.
    auto at = [&](qsizetype k) -> int { return k < n ? int(text[k].unicode()) : kAbsent; };
    auto code = [](int a, int b) {
        const QChar pair[2] = {QChar(a), QChar(b)};
        return QString(pair, 2);
    };
    auto markSpan = [&](qsizetype from, qsizetype length) {
        for (qsizetype k = from; k < from + length && k < n; ++k)
            mask.setBit(k);
    };

    qsizetype i = 0;
    // Every code is at least two characters long, so the last character never starts one.
    while (i < n - 1) {
        const int c0 = at(i), c1 = at(i + 1), c2 = at(i + 2), c3 = at(i + 3);

        // Smiley codes: ":01:", ":)" and ";)" forms, and colon-apostrophe-parenthesis.
        if (c0 == u':' && c1 != kAbsent && c2 != kAbsent && c3 == u':' &&
            !SmileyPictureName(code(c1, c2)).isEmpty()) {
            markSpan(i, 4);
            i += 4;
            continue;
        }
        if ((c0 == u':' || c0 == u';') && SmileyCodeSyntax::isShortSecond(c1) &&
            !SmileyPictureName(code(c0, c1)).isEmpty()) {
            markSpan(i, 2);
            i += 2;
            continue;
        }
        if (c0 == u':' && c1 == u'\'' && c2 == u'(') {
            markSpan(i, 3);
            i += 3;
            continue;
        }

        // Variant digit and hands after the three characters of a picture.
        const int v3 = at(i + 3);
        // With a digit as fourth character, hands are looked for after four characters instead of
        // three.
        const bool variantDigit = isDigit(v3);
        const qsizetype length = variantDigit ? 4 : 3;
        int hands = 0;
        if (at(i + length) == u'#') {
            const int h1 = at(i + length + 1);
            const int h2 = at(i + length + 2);
            // Two hand letters add three characters ('#' plus the letters); one letter adds two.
            if ((h1 == u'd' || h1 == u'c') && (h2 == u'd' || h2 == u'c'))
                hands = 3;
            else if (h1 == u'd' || h1 == u'c')
                hands = 2;
        }
        bool picture = false;
        // Special pictures count only when their two-digit number is below kSpecialCount, and
        // numbered "@ddd" pictures only below kPaidCount.
        if (c0 == u'#' && (c1 == u'0' || c1 == u'1') && isDigit(c2))
            picture = (c1 - u'0') * 10 + (c2 - u'0') < PictureLists::kSpecialCount;
        if (!picture && c0 == u'@' && isDigit(c1) && isDigit(c2) && isDigit(c3))
            picture = (c1 - u'0') * 100 + (c2 - u'0') * 10 + (c3 - u'0') < PictureLists::kPaidCount;
        if (!picture && c1 != kAbsent && c2 != kAbsent && !(c0 == u'O' && c1 == u'O' && c2 == u'O'))
            picture = PictureLists::eyesIndex(QChar(c0)) >= 0 && PictureLists::noseIndex(QChar(c1)) >= 0 &&
                      PictureLists::mouthIndex(QChar(c2)) >= 0;
        if (picture) {
            // The span is three plus hands without a variant digit, otherwise four plus hands.
            // When the text ends right after three characters, four are asked for and markSpan
            // stops at the end.
            const qsizetype used = (v3 != kAbsent && !variantDigit ? 3 : 4) + hands;
            markSpan(i, used);
            i += used;
            continue;
        }
        ++i;
    }
    return mask;
}

bool SpellSkipRules::isAddress(QStringView piece)
{
    static const char16_t *const prefixes[] = {u"www.",   u"ftp.",    u"http://", u"https://",
                                               u"ftp://", u"mailto:", u"news:"};
    for (const char16_t *prefix : prefixes) {
        if (piece.startsWith(QStringView(prefix), Qt::CaseInsensitive))
            return true;
    }
    const qsizetype at = piece.indexOf(u'@');
    return at >= 0 && piece.indexOf(u'.', at + 1) > at;
}
