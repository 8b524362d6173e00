#pragma once

#include "TMembreInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The members of the current room, in order of arrival. Members who leave stay in the array with
// the identifier "null" and are skipped by every rebuild; the array is emptied only when a full
// member list arrives.
class TListMembres
{
public:
    using IgnoreTest = std::function<bool(const QString &pseudo)>;

    enum class Order { Sex, SexInverted, Pseudo, PseudoInverted };

    // What a rebuild gives the window.
    struct TBuiltList {
        QStringList items;
        QString label;            // "Membres [total; H:men; F:women; I:unknown]"
        bool requestMore = false; // more than 50 items: ask for the list again ("85")
    };

    const QList<TMembreInfo> &members() const { return m_members; }
    int size() const { return static_cast<int>(m_members.size()); }
    void clear() { m_members.clear(); }

    TMembreInfo FindMemberById(const QString &ident) const;
    TMembreInfo FindMemberByPseudo(const QString &pseudo) const;
    bool UpdateMember(const QString &ident, const QString &moderateur, bool ignored, const QString &extra,
                      const QString &ville, const QString &sexe, const QString &age, const QString &status,
                      const QString &pseudo);

    // A member list line (85, the whole parameter list with p0). Groups of nine fields from p1; a
    // last group that lacks fields is taken only when it holds the identifier, nickname and sex.
    // False when the line changed nothing: a partial line without a whole group. A full list always
    // counts, even an empty one (it ends the wait for the room's members).
    bool AddMembers(const QStringList &params, bool fullList, const IgnoreTest &isIgnored);
    // Marks as left every member whose identifier equals a field after p0; false when none was here.
    bool RemoveMembers(const QStringList &params);

    // The list items in the chosen order, ignored members last.
    TBuiltList RebuildMemberList(Order order, const IgnoreTest &isIgnored);

    static constexpr int MaxShownBeforeRefresh = 50;

private:
    static QString etatOf(bool ignored, const QString &status);
    QList<TMembreInfo> m_members;
};
