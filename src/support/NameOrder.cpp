#include "NameOrder.h"

#include <QCollator>
#include <QLocale>

int NameOrder::compare(const QString &a, const QString &b)
{
    // A collator is costly to make: one per thread (the lists are sorted on the interface thread,
    // the log index on its own).
    thread_local const QCollator collator = [] {
        QCollator c(QLocale(QLocale::French, QLocale::France));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);
        return c;
    }();
    const int order = collator.compare(a, b);
    if (order != 0)
        return order;
    // Names equal for the reader still have one stable order.
    return QString::compare(a, b, Qt::CaseSensitive);
}
