#include "NameOrder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

const QCollator &collator()
{
    // A collator is costly to make: one per thread (the lists are sorted on the interface thread,
    // the log index on its own).
    thread_local const QCollator collator = [] {
        QCollator c(QLocale(QLocale::French, QLocale::France));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);
        return c;
    }();
    return collator;
}

} // namespace

void NameOrder::sort(QStringList &names)
{
    if (names.size() < 2)
        return;
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(names.size()));
    for (const QString &name : std::as_const(names))
        keys.push_back(collator().sortKey(name));
    std::vector<qsizetype> order(size_t(names.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int byKey = keys[size_t(a)].compare(keys[size_t(b)]);
        if (byKey != 0)
            return byKey < 0;
        return QString::compare(names.at(a), names.at(b), Qt::CaseSensitive) < 0;
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const qsizetype i : order)
        sorted.append(names.at(i));
    names = std::move(sorted);
}

QCollatorSortKey NameOrder::sortKey(const QString &name)
{
    return collator().sortKey(name);
}

int NameOrder::compare(const QString &a, const QString &b)
{
    const int order = collator().compare(a, b);
    if (order != 0)
        return order;
    // Names equal for the reader still have one stable order.
    return QString::compare(a, b, Qt::CaseSensitive);
}
