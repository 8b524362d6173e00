#pragma once

#include "ItemDrawing.h"
#include "TAmis.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The friends of the account as the service reports them (330 and 332), in arrival order, and the
// items of the friends list. An item is a run of fields each followed by LF: nickname, colour word,
// hint text, complement, identifier, age, sex code, city, status text.
class FriendList
{
public:
    // 330: p0 "-1" starts a new array; each further field is "nickname:...0complement".
    void setFriends(const QStringList &params);
    // 332 with "0" or "-1": groups of eight (identifier, nickname, unused, age, sex, city, room,
    // status text) update every friend of that exact nickname.
    void updateFriends(const QStringList &params);
    // 332 with "1": pairs (nickname, unused); every friend named is no longer connected. gone is
    // told the identifier and the nickname (or the complement when the nickname is empty) of each,
    // before its identifier becomes "null", so its private window can be told.
    using GoneNotice = std::function<void(const QString &ident, const QString &pseudo)>;
    void friendsGone(const QStringList &params, const GoneNotice &gone);

    // The items: women, men, undisclosed, not connected, each sorted by text; friends whose details
    // have not arrived are left out.
    QStringList items() const;
    bool isFriend(const QString &alias) const;
    const QList<TAmis> &friends() const { return m_friends; }

    static QString friendItem(const TAmis &friendInfo);
    static TAmis parseItem(const QString &item);

    // The drawing of an item: nickname, " - ", complement, " - ", then the status text with its
    // faces, special and numbered pictures.
    static ItemDrawing draw(const QString &item, const QFontMetrics &metrics);
    // The status text from pen position x (the scanner of the friends list).
    static int drawStatus(ItemDrawing &d, int x, const QString &status, const QColor &color);

private:
    QList<TAmis> m_friends;
};
