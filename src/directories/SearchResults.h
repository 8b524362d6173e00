#pragma once

#include "ItemDrawing.h"
#include "TConnectesInfos.h"

#include <QString>
#include <QStringList>

#include <functional>

// The result items of the user search, built from the service's answers 56 and 58, and read back.
// An item is a run of fields each followed by LF: nickname, colour word, hint text, identifier,
// age, sex code, city, room key and, for searches of any sex, the status code.
class SearchResults
{
public:
    using NameTest = std::function<bool(const QString &alias)>;

    // Message items (their colour word is "null": they are no person).
    static QString waitingItem();
    static QString tooShortItem();
    static QString noResultItem();

    // Tag -2: groups of nine fields after the first (identifier, nickname, status, age, sex, city,
    // room, two unused). Women, men, sex unknown, then ignored and banned people, each sorted by text.
    // An answer with no complete group gives the no-result item with one more "null" field.
    static QStringList fillAllSexes(const QStringList &params, const NameTest &isIgnored,
                                    const NameTest &isBanned);
    // Tag -1, 0 or 1 (the sex searched for): groups of eight fields after the first (identifier,
    // nickname, unused, age, city, room, two unused); everybody gets the colour of the tag.
    static QStringList fillOneSex(const QStringList &params, const QString &sexCode);

    static TConnectesInfos parse(const QString &item);
    // "Occupé(e)" for 64, "Pas de PV" for 4, "" otherwise.
    static QString statusText(const QString &code);
    // The room key as shown: "Amis#0" gives "Amis", "Amis#3" gives "Amis 3".
    static QString roomDisplay(const QString &key);

    // The drawing of an item. hasNote: a quick note exists about the nickname; greyed: the nickname
    // is ignored or banned now.
    static ItemDrawing draw(const QString &item, const QFontMetrics &metrics, bool hasNote, bool greyed);
};
