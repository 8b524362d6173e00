/*
 * Text helpers over code-page characters: case folding through a 256-entry byte table, three
 * wildcard matchers sharing one backtracking engine, and delete, replace, pad, integer parsing,
 * empty-file creation and word counting. Folding maps a character to its code-page byte, through
 * the table and back, and leaves characters outside the code page alone. The matchers differ only
 * in mode: exact, folded, or with bracket sets whose members are code-page bytes.
 */
#include "TextUtils.h"

#include "CodePage.h"

#include <QFile>

#include <array>
#include <bitset>

namespace {

// Starts from identity, then shifts the 0x41–0x5A, 0xC0–0xD6 and 0xD8–0xDE ranges up by 0x20 and
// remaps four single bytes; any byte not listed folds to itself.
constexpr std::array<unsigned char, 256> makeFoldTable()
{
    std::array<unsigned char, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[static_cast<size_t>(i)] = static_cast<unsigned char>(i);
    for (int i = 0x41; i <= 0x5A; ++i)
        table[static_cast<size_t>(i)] = static_cast<unsigned char>(i + 0x20);
    table[0x8A] = 0x9A;
    table[0x8C] = 0x9C;
    table[0x8E] = 0x9E;
    table[0x9F] = 0xFF;
    for (int i = 0xC0; i <= 0xD6; ++i)
        table[static_cast<size_t>(i)] = static_cast<unsigned char>(i + 0x20);
    for (int i = 0xD8; i <= 0xDE; ++i)
        table[static_cast<size_t>(i)] = static_cast<unsigned char>(i + 0x20);
    return table;
}

// Built at compile time, so folding a byte is a single index.
constexpr std::array<unsigned char, 256> kFold = makeFoldTable();

// A character outside 0–9, A–F and a–f counts as 0, with no error.
int digitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return 0;
}

enum class Mode { Exact, NoCase, Sets };

// A parsed bracket set: the characters it accepts and how many text characters it consumes.
struct BracketSet {
    std::bitset<256> members;
    bool negated = false;
    // The number of text characters the set consumes, each of which must pass; the last count
    // given in the set wins.
    int count = 1;
    qsizetype end = 0; // pattern position after ']'
};

bool isDelimiter(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char('.') || c == QLatin1Char(':')
           || c == QLatin1Char(']');
}

// Parses the set that starts at pattern[pos] == '['. Returns false when it is malformed.
bool parseSet(const QString &pattern, qsizetype pos, BracketSet &set)
{
    const qsizetype n = pattern.size();
    qsizetype i = pos + 1;
    if (i < n && pattern[i] == QLatin1Char('!')) {
        set.negated = true;
        ++i;
    }
    bool sawItem = false;
    while (true) {
        if (i >= n)
            return false; // missing ']'
        if (pattern[i] == QLatin1Char(']')) {
            if (!sawItem)
                return false;
            set.end = i + 1;
            return true;
        }
        // Optional count: a decimal number followed by ':'.
        qsizetype j = i;
        while (j < n && pattern[j].isDigit() && pattern[j].unicode() < 0x80)
            ++j;
        // A count is digits followed by ':', as in "[3:0..9]", which matches three digits.
        if (j > i && j < n && pattern[j] == QLatin1Char(':')) {
            bool ok = false;
            const int count = pattern.mid(i, j - i).toInt(&ok);
            if (!ok || count <= 0)
                return false;
            set.count = count;
            i = j + 1;
            if (i >= n)
                return false;
        }
        // One character, possibly a range "a..b".
        const QChar first = pattern[i];
        if (first == QLatin1Char(',') || first == QLatin1Char(']') || first == QLatin1Char('.')
            || first == QLatin1Char(':'))
            return false;
        ++i;
        QChar last = first;
        // A range uses one or more dots, so "a..z" and "a.z" are alike, and it ends on a single
        // character.
        if (i < n && pattern[i] == QLatin1Char('.')) {
            while (i < n && pattern[i] == QLatin1Char('.'))
                ++i;
            if (i >= n || isDelimiter(pattern[i]))
                return false;
            last = pattern[i];
            ++i;
        }
        // Ranges follow code-page byte order, so "z..a" is malformed.
        const unsigned char lo = CodePage::toByte(first);
        const unsigned char hi = CodePage::toByte(last);
        if (hi < lo)
            return false;
        for (int b = lo; b <= hi; ++b)
            set.members.set(static_cast<size_t>(b));
        sawItem = true;
        // Each item must be followed by ',' or ']', so "[ab]" fails here.
        if (i >= n)
            return false;
        if (pattern[i] == QLatin1Char(','))
            ++i;
        else if (pattern[i] != QLatin1Char(']'))
            return false; // an item of more than one character
    }
}

bool sameChar(QChar a, QChar b, Mode mode)
{
    if (mode == Mode::NoCase)
        return TextUtils::foldChar(a) == TextUtils::foldChar(b);
    return a == b;
}

// Matches one pattern element at pattern[p] against text[t]. On success returns how many text
// characters it consumed and where the pattern continues; 0 consumed means no match, -1 a
// malformed set (which fails the whole match).
int matchElement(const QString &text, qsizetype t, const QString &pattern, qsizetype p, Mode mode,
                 qsizetype &nextP)
{
    const QChar pc = pattern[p];
    if (pc == QLatin1Char('?')) {
        nextP = p + 1;
        // '?' takes any one character but does not match the end of the text.
        return t < text.size() ? 1 : 0;
    }
    // '[' is special only in Sets mode; elsewhere it is matched as itself.
    if (mode == Mode::Sets && pc == QLatin1Char('[')) {
        BracketSet set;
        if (!parseSet(pattern, p, set))
            return -1;
        nextP = set.end;
        // Too little text left is a plain failure, so an earlier star may still retry.
        if (text.size() - t < set.count)
            return 0;
        for (int k = 0; k < set.count; ++k) {
            const bool in = set.members.test(CodePage::toByte(text[t + k]));
            // A plain set needs every consumed character inside it, and a negated set needs every
            // one outside it.
            if (in == set.negated)
                return 0;
        }
        return set.count;
    }
    nextP = p + 1;
    return (t < text.size() && sameChar(text[t], pc, mode)) ? 1 : 0;
}

// Keeps only the latest star: on a failure the pattern returns to just after it and the text
// restarts one character later. For "abcbd" against "*bd": 'a' fails; then 'b' matches but 'c'
// fails against 'd'; 'c' fails against 'b'; from t = 3, "bd" matches to the end.
bool wildMatch(const QString &text, const QString &pattern, Mode mode)
{
    // A lone star matches any text, empty included, without a scan.
    if (pattern.size() == 1 && pattern[0] == QLatin1Char('*'))
        return true;
    qsizetype t = 0;
    qsizetype p = 0;
    qsizetype starP = -1; // pattern position after the most recent star
    qsizetype restartT = 0;
    const qsizetype tn = text.size();
    const qsizetype pn = pattern.size();
    while (true) {
        if (t >= tn) {
            // Text used up: only stars may remain. A malformed set left over fails too.
            while (p < pn && pattern[p] == QLatin1Char('*'))
                ++p;
            return p >= pn;
        }
        if (p >= pn) {
            // Pattern used up with text left: try a later start for the last star.
            if (starP < 0 || restartT > tn)
                return false;
            p = starP;
            t = restartT++;
            continue;
        }
        if (pattern[p] == QLatin1Char('*')) {
            while (p < pn && pattern[p] == QLatin1Char('*'))
                ++p;
            if (p >= pn)
                return true; // a trailing star takes the rest of the text
            starP = p;
            restartT = t + 1;
            continue;
        }
        qsizetype nextP = p;
        const int used = matchElement(text, t, pattern, p, mode, nextP);
        if (used < 0)
            return false;
        if (used > 0) {
            t += used;
            p = nextP;
            continue;
        }
        if (starP < 0)
            return false;
        p = starP;
        t = restartT++;
        if (t > tn)
            return false;
    }
}

} // namespace

namespace TextUtils {

unsigned char foldByte(unsigned char byte)
{
    return kFold[byte];
}

QChar foldChar(QChar ch)
{
    const char16_t u = ch.unicode();
    // ASCII is folded directly, without going through the code page.
    if (u < 0x80)
        return (u >= u'A' && u <= u'Z') ? QChar(static_cast<char16_t>(u + 0x20)) : ch;
    if (!CodePage::contains(ch))
        return ch;
    return CodePage::fromByte(kFold[CodePage::toByte(ch)]);
}

QString foldText(const QString &text)
{
    QString out = text;
    // Each UTF-16 unit folds alone, so the size never changes.
    for (QChar &ch : out)
        ch = foldChar(ch);
    return out;
}

bool WildMatch(const QString &text, const QString &pattern)
{
    return wildMatch(text, pattern, Mode::Exact);
}

bool WildMatchNoCase(const QString &text, const QString &pattern)
{
    return wildMatch(text, pattern, Mode::NoCase);
}

bool WildMatchSets(const QString &text, const QString &pattern)
{
    return wildMatch(text, pattern, Mode::Sets);
}

bool DeleteAllChar(QString &text, QChar ch)
{
    // Kept characters are compacted toward the front and then the tail is cut, all in one pass.
    qsizetype out = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != ch)
            text[out++] = text[i];
    }
    const bool removed = out != text.size();
    text.truncate(out);
    return removed;
}

bool DeleteAllText(QString &text, const QString &sub)
{
    if (sub.isEmpty())
        return false;
    QString out;
    out.reserve(text.size());
    bool found = false;
    // Matches are removed left to right without overlap: "aaa" less "aa" leaves "a".
    qsizetype pos = 0;
    while (true) {
        const qsizetype hit = text.indexOf(sub, pos, Qt::CaseSensitive);
        if (hit < 0)
            break;
        found = true;
        out.append(QStringView(text).mid(pos, hit - pos));
        pos = hit + sub.size();
    }
    // When nothing is found the text is left untouched and not reassigned.
    if (!found)
        return false;
    out.append(QStringView(text).mid(pos));
    text = out;
    return true;
}

bool ReplaceAllText(QString &text, const QString &what, const QString &with, bool rescan)
{
    if (what.isEmpty())
        return false;
    bool found = false;
    qsizetype pos = 0;
    // Rescanning with a replacement that contains the searched text would never end.
    const bool safeRescan = rescan && !with.contains(what);
    while (true) {
        const qsizetype hit = text.indexOf(what, pos, Qt::CaseSensitive);
        if (hit < 0)
            break;
        found = true;
        text.replace(hit, what.size(), with);
        // Rescanning restarts at the replacement, so a match it forms with the following text is
        // replaced too: "abb" with "ab" replaced by "a" gives "a" when rescanning, and "ab"
        // without it.
        pos = safeRescan ? hit : hit + with.size();
    }
    return found;
}

QString PadText(const QString &text, int n, QChar fill)
{
    // The sign of n picks the side: positive pads on the left, negative on the right, up to |n|
    // characters.
    const qsizetype width = n < 0 ? -static_cast<qsizetype>(n) : n;
    const qsizetype missing = width - text.size();
    if (missing <= 0)
        return text;
    const QString pad(missing, fill);
    if (n < 0)
        return text + pad;
    // Digit padding goes after a leading minus: PadText("-5", 4, '0') gives "-005", with the minus
    // counted in the width.
    if (fill.unicode() >= u'0' && fill.unicode() <= u'9' && text.startsWith(QLatin1Char('-')))
        return QLatin1Char('-') + pad + QStringView(text).mid(1);
    return pad + text;
}

qint32 TextToIntFast(const QString &text, bool hex)
{
    const quint32 base = hex ? 16u : 10u;
    quint32 value = 0;
    bool negative = false;
    qsizetype i = 0;
    if (!text.isEmpty() && text[0] == QLatin1Char('-')) {
        negative = true;
        i = 1;
    }
    // Arithmetic is unsigned and wraps modulo 2^32, so an over-long number keeps only its low 32
    // bits; "-1A" in hex gives -26.
    for (; i < text.size(); ++i)
        value = value * base + static_cast<quint32>(digitValue(text[i].unicode()));
    if (negative)
        value = 0u - value;
    return static_cast<qint32>(value);
}

void CreateEmptyFile(const QString &path)
{
    if (QFile::exists(path))
        return;
    QFile file(path);
    // NewOnly never truncates a file that appeared after the check; a failed open is silently
    // ignored.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        file.close();
}

// Counts runs of characters other than space, ',', '.' and ';': "a, b." gives 2, and empty text
// gives 0.
int WordCount(const QString &text)
{
    const auto isSeparator = [](QChar c) { return c == u' ' || c == u',' || c == u'.' || c == u';'; };
    int words = 0;
    bool inWord = false;
    for (const QChar c : text) {
        const bool separator = isSeparator(c);
        if (!separator && !inWord)
            ++words;
        inWord = !separator;
    }
    return words;
}

} // namespace TextUtils
