/*
 * Keeps the account's friends in arrival order and turns them into list items and their drawings.
 * setFriends adds entries keyed by nickname and complement. updateFriends and friendsGone then
 * fill in or clear the details of every entry with a matching nickname, and items() builds the
 * sorted list from that state. friendItem and parseItem write and read the same LF field layout,
 * which draw reads back to paint the nickname, complement and status.
 */
#include "FriendList.h"
#include "NameOrder.h"

#include "ListItemFields.h"
#include "PictureComposer.h"
#include "PictureLists.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString field(const QStringList &fields, qsizetype i)
{
    return ListItemFields::at(fields, i);
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QString letterOf(const QString &sexe)
{
    return sexe == u"0"_s ? u"F"_s : sexe == u"1"_s ? u"H"_s : u"I"_s;
}

} // namespace

void FriendList::setFriends(const QStringList &params)
{
    // Without "-1", the entries are added to the ones already held.
    if (field(params, 0) == u"-1"_s)
        m_friends.clear();
    for (qsizetype i = 1; i < params.size(); ++i) {
        const QString entry = params.at(i);
        const qsizetype colon = entry.indexOf(u':');
        // Example: "Bob:x0Lyon" gives nickname "Bob", rest "x0Lyon" and, after its first '0',
        // complement "Lyon". Both are cut to 32 characters, and an entry without a '0' has an
        // empty complement.
        const QString pseudo = (colon < 0 ? entry : entry.left(colon)).left(32);
        const QString rest = colon < 0 ? QString() : entry.mid(colon + 1);
        const qsizetype zero = rest.indexOf(u'0');
        const QString complement = (zero < 0 ? QString() : rest.mid(zero + 1)).left(32);
        // The same nickname and complement pair is kept only once.
        const bool known = std::any_of(m_friends.cbegin(), m_friends.cend(), [&](const TAmis &a) {
            return a.Pseudo == pseudo && a.Complement == complement;
        });
        if (known)
            continue;
        TAmis a;
        a.Pseudo = pseudo;
        a.Complement = complement;
        m_friends.append(a);
    }
}

void FriendList::updateFriends(const QStringList &params)
{
    const qsizetype n = params.size();
    // Groups start at 1, 9, 17 and so on. The status text is taken only when a group's eighth
    // field is present.
    for (qsizetype b = 1; b < n - 1; b += 8) {
        const QString pseudo = field(params, b + 1);
        for (TAmis &a : m_friends) {
            if (a.Pseudo != pseudo)
                continue;
            a.Ident = field(params, b).left(20);
            a.Age = field(params, b + 3).left(5);
            a.Sexe = field(params, b + 4).left(2);
            a.Ville = field(params, b + 5).left(25);
            a.Salon = field(params, b + 6).left(80);
            if (b + 7 < n)
                a.EtatTexte = params.at(b + 7);
        }
    }
}

void FriendList::friendsGone(const QStringList &params, const GoneNotice &gone)
{
    for (qsizetype b = 1; b < params.size(); b += 2) {
        const QString pseudo = params.at(b);
        for (TAmis &a : m_friends) {
            if (a.Pseudo != pseudo)
                continue;
            if (gone)
                gone(a.Ident, a.Pseudo.isEmpty() ? a.Complement : a.Pseudo);
            // "null" is the marker that items() and friendItem read as not connected.
            a.Ident = u"null"_s;
        }
    }
}

QStringList FriendList::items() const
{
    // Buckets are women, men, undisclosed and not connected, in that order. A connected friend
    // with any other sex code, such as an empty one before details arrive, is left out.
    QStringList buckets[4];
    for (const TAmis &a : m_friends) {
        if (a.Pseudo.isEmpty())
            continue;
        int bucket = -1;
        if (a.Ident == u"null"_s)
            bucket = 3;
        else if (a.Sexe == u"0"_s)
            bucket = 0;
        else if (a.Sexe == u"1"_s)
            bucket = 1;
        else if (a.Sexe == u"-1"_s)
            bucket = 2;
        if (bucket >= 0)
            buckets[bucket].append(friendItem(a));
    }
    QStringList out;
    for (QStringList &bucket : buckets) {
        NameOrder::sort(bucket);
        out += bucket;
    }
    return out;
}

bool FriendList::isFriend(const QString &alias) const
{
    return std::any_of(m_friends.cbegin(), m_friends.cend(),
                       [&alias](const TAmis &a) { return !a.Pseudo.isEmpty() && a.Pseudo == alias; });
}

QString FriendList::friendItem(const TAmis &a)
{
    QStringList f;
    // A friend who is gone keeps its stored details but gets a fixed green colour word and the
    // "non connecté" hint.
    if (a.Ident == u"null"_s) {
        f = {a.Pseudo, u"vert"_s, u"non connecté"_s,       a.Complement, a.Ident, a.Age,
             a.Sexe,   a.Ville,   u"n'est plus connecté"_s};
    } else {
        const QString colour = a.Sexe == u"0"_s ? u"rose"_s : a.Sexe == u"1"_s ? u"bleu"_s : u"vert"_s;
        // Example hint: age "25", sex "0" and city "Lyon" give "25 ; F ; Lyon".
        f = {a.Pseudo,     colour,  a.Age + u" ; "_s + letterOf(a.Sexe) + u" ; "_s + a.Ville,
             a.Complement, a.Ident, a.Age,
             a.Sexe,       a.Ville, a.EtatTexte};
    }
    return ListItemFields::join(f);
}

TAmis FriendList::parseItem(const QString &item)
{
    // Reads the field order friendItem writes. The hint at index 2 is not read back, and the
    // colour word is cut to five characters.
    const QStringList f = item.split(u'\n');
    TAmis a;
    a.Pseudo = field(f, 0);
    a.Couleur = field(f, 1).left(5);
    a.Complement = field(f, 3);
    a.Ident = field(f, 4);
    a.Age = field(f, 5);
    a.Sexe = field(f, 6);
    a.Ville = field(f, 7);
    a.EtatTexte = field(f, 8);
    return a;
}

ItemDrawing FriendList::draw(const QString &item, const QFontMetrics &metrics)
{
    ItemDrawing d(metrics);
    const TAmis a = parseItem(item);
    const bool gone = a.Ident == u"null"_s;
    // Unknown colour words draw in black; a friend who is not connected draws all in grey.
    const QColor nick = gone ? ItemColors::grey()
                        : (a.Couleur == u"rose"_s || a.Couleur == u"bleu"_s || a.Couleur == u"vert"_s)
                            ? ItemColors::byWord(a.Couleur)
                            : QColor(Qt::black);
    const QColor other = gone ? ItemColors::grey() : QColor(Qt::black);
    d.text(1, ItemDrawing::TextTop, a.Pseudo, nick);
    const int start = d.width(a.Pseudo);
    int x = d.text(1 + start, ItemDrawing::TextTop, u" - "_s, other);
    x = d.text(x, ItemDrawing::TextTop, a.Complement, other);
    d.text(x, ItemDrawing::TextTop, u" - "_s, other);
    // The status starts after the measured width of the whole nickname and complement text, not at
    // the pen position returned above.
    drawStatus(d, d.width(a.Pseudo + u" - "_s + a.Complement + u" - "_s), a.EtatTexte, other);
    return d;
}

int FriendList::drawStatus(ItemDrawing &d, int x, const QString &s, const QColor &color)
{
    // A face needs three characters, so a status of two or fewer is drawn as plain text.
    if (s.size() <= 2)
        return d.text(x, ItemDrawing::TextTop, s, color);
    const auto at = [&s](qsizetype i) { return i >= 0 && i < s.size() ? s.at(i) : QChar(); };
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c0 = at(i), c1 = at(i + 1), c2 = at(i + 2), c3 = at(i + 3);
        const bool variant = isDigit(c3);
        const qsizetype len = variant ? 4 : 3;
        if (PictureLists::eyesIndex(c0) >= 0 && PictureLists::noseIndex(c1) >= 0 &&
            PictureLists::mouthIndex(c2) >= 0) {
            // Hands come right after the face: "#dd" 1, "#cd" 2, "#cc" 3, "#dc" 4, "#d" 5, "#c" 6.
            const QString after = s.mid(i + len, 3);
            int hands = 0;
            qsizetype used = 0;
            if (after == u"#dd"_s)
                hands = 1;
            else if (after == u"#cd"_s)
                hands = 2;
            else if (after == u"#cc"_s)
                hands = 3;
            else if (after == u"#dc"_s)
                hands = 4;
            // The four two-letter hand codes use three characters, and "#d" or "#c" alone use two;
            // anything else means no hands.
            if (hands)
                used = 3;
            else if (after.startsWith(u"#d"_s))
                hands = 5, used = 2;
            else if (after.startsWith(u"#c"_s))
                hands = 6, used = 2;
            const QImage face =
                ComposeFace(c0, c1, c2, hands, variant ? c3.digitValue() : -1, PictureLists::screenRatio());
            // A code whose picture cannot be built falls through to the next rule and, at worst,
            // is drawn as text one character at a time.
            if (!face.isNull()) {
                x += d.picture(x, face, true);
                i += len + used;
                continue;
            }
        }
        if (c0 == u'#' && (c1 == u'0' || c1 == u'1') && isDigit(c2)) {
            const QImage special =
                SpecialPicture(c1, c2, variant ? c3.digitValue() : -1, PictureLists::screenRatio());
            if (!special.isNull()) {
                x += d.picture(x, special, true) + 2;
                i += len;
                continue;
            }
        }
        if (c0 == u'@' && isDigit(c1) && isDigit(c2) && isDigit(c3)) {
            const QImage paid = PaidPicture(c1, c2, c3, PictureLists::screenRatio());
            if (!paid.isNull()) {
                x += d.picture(x, paid, false);
                i += 4;
                continue;
            }
        }
        // Plain characters are drawn one at a time, so a picture code can start at any position.
        x = d.text(x, ItemDrawing::TextTop, QString(c0), color);
        ++i;
    }
    return x;
}
