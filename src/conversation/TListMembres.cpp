/*
 * Holds the room's member records. A member who leaves is marked by the identifier "null" rather
 * than removed, and the marked ones are purged by the next AddMembers that has groups. AddMembers
 * merges parsed groups in by identifier, and UpdateMember edits one record. RebuildMemberList sets
 * each record's colour and tooltip, then returns the sorted display items and a counting label.
 */
#include "TListMembres.h"
#include "NameOrder.h"

#include "MemberItem.h"

#include <ChatGroups.h>

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kLeft = u"null"_s;

// Fields of a group a partial last group must hold: identifier, moderator, nickname, status, age, sex.
constexpr int kMinimumPartialFields = 6;

} // namespace

// Linear scan; the first matching record wins.
TMembreInfo TListMembres::FindMemberById(const QString &ident) const
{
    for (const TMembreInfo &m : m_members) {
        if (m.Ident == ident)
            return m;
    }
    return TMembreInfo::notFound();
}

TMembreInfo TListMembres::FindMemberByPseudo(const QString &pseudo) const
{
    for (const TMembreInfo &m : m_members) {
        // Members who left keep their old pseudo, so they are skipped.
        if (m.Pseudo == pseudo && m.Ident != kLeft)
            return m;
    }
    return TMembreInfo::notFound();
}

// Ignored gives "2" whatever the status; status "64" gives "1"; anything else gives "0".
QString TListMembres::etatOf(bool ignored, const QString &status)
{
    if (ignored)
        return u"2"_s;
    return status == u"64"_s ? u"1"_s : u"0"_s;
}

bool TListMembres::UpdateMember(const QString &ident, const QString &moderateur, bool ignored,
                                const QString &extra, const QString &ville, const QString &sexe,
                                const QString &age, const QString &status, const QString &pseudo)
{
    for (TMembreInfo &m : m_members) {
        if (m.Ident != ident)
            continue;
        // Fields are cut to fixed lengths, and the identifier is unchanged. The result is false
        // when no record has that identifier.
        m.Pseudo = pseudo.left(32);
        m.Moderateur = moderateur.left(1);
        m.Age = age.left(5);
        m.Sexe = sexe.left(2);
        m.Ville = ville.left(25);
        m.Extra = extra.left(40);
        m.Etat = etatOf(ignored, status);
        return true;
    }
    return false;
}

bool TListMembres::AddMembers(const QStringList &params, bool fullList, const IgnoreTest &isIgnored)
{
    // A full list replaces everything. With no groups, the result says whether the list changed:
    // true for a full empty list, false for a partial one.
    if (fullList)
        m_members.clear();
    const ChatGroups::TMemberList list = ChatGroups::readMembers(params);
    QList<ChatGroups::TMemberGroup> groups = list.members.groups;
    // A truncated last group is kept only when it holds at least the six fields.
    if (list.members.partial && list.members.partialFields >= kMinimumPartialFields)
        groups.append(*list.members.partial);
    if (groups.isEmpty())
        return fullList;
    // Members found by their identifier through an index made once per answer: a list of thousands
    // of members costs as many look-ups, not thousands of scans of the list. Those who left go.
    m_members.removeIf([](const TMembreInfo &m) { return m.Ident == kLeft; });
    QHash<QString, qsizetype> byIdent;
    byIdent.reserve(m_members.size() + groups.size());
    // Walking backwards lets the earlier position of a duplicated identifier overwrite the later
    // one.
    for (qsizetype i = m_members.size() - 1; i >= 0; --i)
        byIdent.insert(m_members.at(i).Ident, i); // the first of a member listed twice wins, as before
    for (const ChatGroups::TMemberGroup &g : groups) {
        // "null" is the mark of a member who left; a group claiming it would revive one of them.
        if (g.Ident == kLeft)
            continue;
        // An empty test counts as not ignored.
        const bool ignored = isIgnored && isIgnored(g.Pseudo);
        if (const auto known = byIdent.constFind(g.Ident); known != byIdent.constEnd()) {
            TMembreInfo &m = m_members[*known];
            m.Pseudo = g.Pseudo.left(32);
            m.Moderateur = g.Moderateur.left(1);
            m.Age = g.Age.left(5);
            m.Sexe = g.Sexe.left(2);
            m.Ville = g.Ville.left(25);
            m.Extra = g.Extra.left(40);
            m.Etat = etatOf(ignored, g.Status);
            continue;
        }
        // A new member is indexed at once, so a repeat later in the same answer updates it. New
        // records are stored without the length cuts.
        byIdent.insert(g.Ident, m_members.size());
        TMembreInfo m;
        m.Ident = g.Ident;
        m.Moderateur = g.Moderateur;
        m.Pseudo = g.Pseudo;
        m.Age = g.Age;
        m.Sexe = g.Sexe;
        m.Ville = g.Ville;
        m.Extra = g.Extra;
        m.Etat = etatOf(ignored, g.Status);
        m_members.append(m);
    }
    return true;
}

bool TListMembres::RemoveMembers(const QStringList &params)
{
    // The first parameter is skipped; the rest are identifiers. Members already marked do not
    // count as removed.
    const QStringList leavingList = params.mid(1);
    const QSet<QString> leaving(leavingList.cbegin(), leavingList.cend());
    bool removed = false;
    for (TMembreInfo &m : m_members) {
        if (m.Ident != kLeft && leaving.contains(m.Ident)) {
            m.Ident = kLeft;
            removed = true;
        }
    }
    return removed;
}

TListMembres::TBuiltList TListMembres::RebuildMemberList(Order order, const IgnoreTest &isIgnored)
{
    QStringList men, women, unknown, ignored;
    for (TMembreInfo &m : m_members) {
        if (m.Ident == kLeft)
            continue;
        // Ignored wins over every other colour; then Etat "1" gives orange, then sex decides.
        if (isIgnored && isIgnored(m.Pseudo)) {
            m.Couleur = u"gris"_s;
            ignored.append(MemberItem::buildIgnored(m));
            continue;
        }
        if (m.Etat == u"1"_s)
            m.Couleur = u"oran"_s;
        else if (m.Sexe == u"1"_s)
            m.Couleur = u"bleu"_s;
        else if (m.Sexe == u"0"_s)
            m.Couleur = u"rose"_s;
        else
            m.Couleur = u"vert"_s;
        // Tooltip example: "25 ; " + sex letter + " ; " + town + ", " + extra.
        m.Bulle = m.Age + u" ; "_s + MemberItem::sexLetter(m.Sexe) + u" ; "_s + m.Ville + u", "_s + m.Extra;
        const QString item = MemberItem::build(m, m.Couleur);
        if (m.Sexe == u"1"_s)
            men.append(item);
        else if (m.Sexe == u"0"_s)
            women.append(item);
        else
            unknown.append(item);
    }
    // Each bucket is sorted on its own, so the Sex orders below keep names sorted within each sex.
    for (QStringList *bucket : {&men, &women, &unknown, &ignored})
        NameOrder::sort(*bucket);

    TBuiltList out;
    out.label = QString::asprintf("Membres [%d; H:%d; F:%d; I:%d]",
                                  int(men.size() + women.size() + unknown.size() + ignored.size()),
                                  int(men.size()), int(women.size()), int(unknown.size()));
    // Sex order: women, men, unknown. Inverted: unknown, men, women. Pseudo orders sort all
    // non-ignored items together, reversed when inverted. Ignored members always come last.
    switch (order) {
    case Order::Sex:
        out.items = women + men + unknown;
        break;
    case Order::SexInverted:
        out.items = unknown + men + women;
        break;
    case Order::Pseudo:
    case Order::PseudoInverted: {
        QStringList merged = women + men + unknown;
        NameOrder::sort(merged);
        if (order == Order::PseudoInverted)
            std::reverse(merged.begin(), merged.end());
        out.items = merged;
        break;
    }
    }
    out.items += ignored;
    out.requestMore = out.items.size() > MaxShownBeforeRefresh;
    return out;
}
