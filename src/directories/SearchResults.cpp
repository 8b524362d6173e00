/*
 * Turns the service's flat search answers into LF-separated list items, sorts them, and reads an
 * item back into a TConnectesInfos so it can be drawn. The two fill methods write fields in one
 * fixed order, and parse reads them back by position, so any change to that order must be made in
 * both places. Message items carry "null" where the colour word goes, and draw checks for that
 * before anything else. A message item's text sits in the nickname position.
 */
#include "SearchResults.h"
#include "NameOrder.h"

#include "ListItemFields.h"
#include "RoomNameDrawing.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString field(const QStringList &fields, qsizetype i)
{
    return ListItemFields::at(fields, i);
}

QString sexLetter(const QString &code)
{
    // Sex code "0" gives F and "1" gives H. Any other code, including an empty one, gives I.
    return code == u"0"_s ? u"F"_s : code == u"1"_s ? u"H"_s : u"I"_s;
}

QString colourOf(const QString &code)
{
    // Uses the same split as sexLetter, so the colour and the letter always agree for a given
    // code.
    return code == u"0"_s ? u"rose"_s : code == u"1"_s ? u"bleu"_s : u"vert"_s;
}

// Fields are written as they came but for line feeds, which would shift every later field.
QString join(const QStringList &fields)
{
    return ListItemFields::join(fields);
}

// Sorted by name as a French reader expects.
void sortItems(QStringList &items)
{
    NameOrder::sort(items);
}

} // namespace

QString SearchResults::waitingItem()
{
    return u"Recherche en cours ...\nnull\nnull"_s;
}

QString SearchResults::tooShortItem()
{
    return u"Veuillez indiquer au minimum 2 lettres pour éfféctuer la recherche\nnull\nnull"_s;
}

QString SearchResults::noResultItem()
{
    return u"Aucune personne ne correspond a vos critères\nnull\nnull"_s;
}

QStringList SearchResults::fillAllSexes(const QStringList &params, const NameTest &isIgnored,
                                        const NameTest &isBanned)
{
    // There are four buckets, in output order: women, men, any other sex code, then ignored or
    // banned people.
    QStringList buckets[4];
    // The first field is skipped and a trailing partial group is dropped. For example, 20 fields
    // give (20-1)/9 = 2 groups, using fields 1 to 18.
    const qsizetype groups = params.isEmpty() ? 0 : (params.size() - 1) / 9;
    for (qsizetype g = 0; g < groups; ++g) {
        const qsizetype b = 1 + g * 9;
        const QString ident = field(params, b), pseudo = field(params, b + 1), status = field(params, b + 2);
        const QString age = field(params, b + 3), sex = field(params, b + 4), city = field(params, b + 5);
        const QString room = field(params, b + 6);
        QString colour, hint;
        int bucket = 0;
        // Ignored is checked before banned, and both take priority over sex, so a grey item never
        // carries a sex colour. A null test is simply skipped.
        if (isIgnored && isIgnored(pseudo)) {
            colour = u"gris"_s;
            hint = u"Personne ignorée"_s;
            bucket = 3;
        } else if (isBanned && isBanned(pseudo)) {
            colour = u"gris"_s;
            hint = u"Personne bannie"_s;
            bucket = 3;
        } else {
            colour = colourOf(sex);
            bucket = sex == u"0"_s ? 0 : sex == u"1"_s ? 1 : 2;
            // Example hint: age 25, sex "0", city Lyon give "25 ; F ; Lyon".
            hint = age + u" ; "_s + sexLetter(sex) + u" ; "_s + city;
        }
        // The status goes last, at index 8, which is where parse reads Etat. Group fields b+7 and
        // b+8 are never read.
        buckets[bucket].append(join({pseudo, colour, hint, ident, age, sex, city, room, status}));
    }
    QStringList items;
    // Each bucket is sorted on its own before being appended, so the grouping by sex and by grey
    // survives the sort.
    for (QStringList &bucket : buckets) {
        sortItems(bucket);
        items += bucket;
    }
    if (items.isEmpty())
        items.append(noResultItem() + u"\nnull"_s);
    return items;
}

QStringList SearchResults::fillOneSex(const QStringList &params, const QString &sexCode)
{
    QStringList items;
    const QString colour = colourOf(sexCode);
    const QString letter = sexLetter(sexCode);
    // Groups are eight fields here. For example, 17 fields give (17-1)/8 = 2 groups. The sex field
    // comes from the tag rather than from each group, and no status field is written.
    const qsizetype groups = params.isEmpty() ? 0 : (params.size() - 1) / 8;
    for (qsizetype g = 0; g < groups; ++g) {
        const qsizetype b = 1 + g * 8;
        const QString ident = field(params, b), pseudo = field(params, b + 1), age = field(params, b + 3);
        const QString city = field(params, b + 4), room = field(params, b + 5);
        const QString hint = age + u" ; "_s + letter + u" ; "_s + city;
        items.append(join({pseudo, colour, hint, ident, age, sexCode, city, room}));
    }
    sortItems(items);
    if (items.isEmpty())
        items.append(noResultItem());
    return items;
}

TConnectesInfos SearchResults::parse(const QString &item)
{
    // The hint at index 2 is never read back. Each .left() cut limits the field to the width given
    // in TConnectesInfos.
    const QStringList f = item.split(u'\n');
    TConnectesInfos info;
    info.Pseudo = field(f, 0);
    info.Couleur = field(f, 1).left(5);
    info.Ident = field(f, 3).left(20);
    info.Age = field(f, 4).left(5);
    info.Sexe = field(f, 5).left(7);
    info.Ville = field(f, 6).left(255);
    info.Salon = field(f, 7).left(255);
    info.Etat = statusText(field(f, 8));
    return info;
}

QString SearchResults::statusText(const QString &code)
{
    if (code == u"64"_s)
        return u"Occupé(e)"_s;
    if (code == u"4"_s)
        return u"Pas de PV"_s;
    return {};
}

QString SearchResults::roomDisplay(const QString &key)
{
    return RoomNameDrawing::searchDisplayName(key);
}

ItemDrawing SearchResults::draw(const QString &item, const QFontMetrics &metrics, bool hasNote, bool greyed)
{
    ItemDrawing d(metrics);
    const TConnectesInfos info = parse(item);
    // Message items draw only their text, in black, at a fixed spot, with no note icon and no
    // colours.
    if (info.Couleur == u"null"_s) {
        d.text(0, 1, info.Pseudo, Qt::black);
        return d;
    }
    int x = 0;
    if (hasNote) {
        d.noteIcon(0, 1);
        // The text starts 16 further right to leave room for the note icon.
        x = 16;
    }
    // greyed overrides the stored colour word, so someone ignored after the search shows grey
    // without the item being rebuilt.
    const QColor colour = ItemColors::byWord(greyed ? u"gris"_s : info.Couleur);
    // Each call returns the x where the next piece starts, so the pieces are laid out left to
    // right.
    x = d.text(x, ItemDrawing::TextTop, info.Pseudo + u" - "_s, colour);
    x = d.text(x, ItemDrawing::TextTop, info.Ville, ItemColors::red());
    x = d.text(x, ItemDrawing::TextTop, u" - (salon "_s, Qt::black);
    x = d.roomName(x, roomDisplay(info.Salon), Qt::black);
    // For example, code 64 ends the line with ")  [Occupé(e)]" with the status in red. Without a
    // status, the line ends with ") ".
    if (!info.Etat.isEmpty()) {
        x = d.text(x, ItemDrawing::TextTop, u")  ["_s, Qt::black);
        x = d.text(x, ItemDrawing::TextTop, info.Etat, ItemColors::red());
        d.text(x, ItemDrawing::TextTop, u"]"_s, Qt::black);
    } else {
        d.text(x, ItemDrawing::TextTop, u") "_s, Qt::black);
    }
    return d;
}
