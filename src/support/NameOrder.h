#pragma once

#include <QCollatorSortKey>
#include <QString>
#include <QStringList>

// The order of names (nicknames, rooms) as a French reader expects it: accents and case count
// only after the letters themselves ("Léa_13" before "Lili"), digits in their numeric order.
class NameOrder
{
public:
    // Negative, zero or positive as a comes before, with, or after b.
    static int compare(const QString &a, const QString &b);
    static bool less(const QString &a, const QString &b) { return compare(a, b) < 0; }
    // Sorts names in this order, keeping the order of equal ones. Each name is collated once (a
    // key per name, then byte comparisons), so a list of thousands sorts in milliseconds.
    static void sort(QStringList &names);
    // The key of a name, for a list that keeps its names' keys to compare them often: keys compare
    // as compare() compares the names until the names themselves break a tie (case-sensitively).
    static QCollatorSortKey sortKey(const QString &name);
};
