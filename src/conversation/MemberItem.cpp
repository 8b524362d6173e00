/*
 * Encodes a member record as line-feed-separated text for a list item, and reads it back. build
 * and buildIgnored write the same eight fields in the order parse reads them, with the hint text
 * third. key and field pull out single pieces without a full parse.
 */
#include "MemberItem.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {
const QChar LF = u'\n';

// Fields come from the network: a line break inside one would shift every later field of the item
// (a nickname could then choose the identifier the item reads back).
QString oneLine(const QString &text)
{
    // CR and LF are each replaced separately, so a CR LF pair becomes two blanks.
    QString out = text;
    out.replace(u'\n', u' ');
    out.replace(u'\r', u' ');
    return out;
}
} // namespace

QString MemberItem::sexLetter(const QString &sexe)
{
    // Any value other than exactly "1" or "0", including an empty or padded one, gives "I".
    if (sexe == u"1"_s)
        return u"H"_s;
    if (sexe == u"0"_s)
        return u"F"_s;
    return u"I"_s;
}

QString MemberItem::build(const TMembreInfo &m, const QString &colourWord)
{
    // The hint is assembled first and then flattened as a whole, so line breaks in Age, Ville or
    // Extra become blanks there too. colourWord goes in unchanged.
    const QString hint = m.Age + u" ; "_s + sexLetter(m.Sexe) + u" ; "_s + m.Ville + u", "_s + m.Extra;
    // The trailing LF makes split return a ninth, empty part, which parse ignores.
    return oneLine(m.Pseudo) + LF + colourWord + LF + oneLine(hint) + LF + oneLine(m.Ident) + LF +
           oneLine(m.Age) + LF + oneLine(m.Sexe) + LF + oneLine(m.Ville) + LF + oneLine(m.Moderateur) + LF;
}

QString MemberItem::buildIgnored(const TMembreInfo &m)
{
    return oneLine(m.Pseudo) + LF + u"gris"_s + LF + u"Personne ignorée"_s + LF + oneLine(m.Ident) + LF +
           oneLine(m.Age) + LF + oneLine(m.Sexe) + LF + oneLine(m.Ville) + LF + oneLine(m.Moderateur);
}

QString MemberItem::field(const QString &item, int n)
{
    const QStringList parts = item.split(LF);
    // Any n out of range, negative included, gives an empty string.
    return n >= 0 && n < parts.size() ? parts.at(n) : QString();
}

QString MemberItem::key(const QString &item)
{
    const qsizetype lf = item.indexOf(LF);
    // An item without an LF is its own key.
    return lf < 0 ? item : item.left(lf);
}

TMembreInfo MemberItem::parse(const QString &item)
{
    const QStringList f = item.split(LF);
    // Missing trailing fields come back empty, so a shorter item still parses.
    auto at = [&](int i) { return i < f.size() ? f.at(i) : QString(); };
    TMembreInfo m;
    m.Pseudo = at(0);
    m.Couleur = at(1);
    m.Bulle = at(2);
    m.Ident = at(3);
    m.Age = at(4);
    m.Sexe = at(5);
    m.Ville = at(6);
    m.Moderateur = at(7);
    return m;
}
