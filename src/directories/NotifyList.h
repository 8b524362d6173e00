#pragma once

#include "ItemDrawing.h"
#include "TNotifys.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class IChatOutput;
class IFriendsHost;

// The notify list of NOTIFY.qel and its presence poll: one nickname after the other is looked for
// with a user search (56, any age, any sex); a nickname found exactly becomes "_Connected", and one
// that finds nobody at all becomes "_NotConnected" again, each change written to the information log.
class NotifyList
{
public:
    // The polls go to output.
    NotifyList(IFriendsHost &host, IChatOutput &output);

    const QList<TNotifys> &entries() const { return m_entries; }
    QStringList items() const;

    // Loads NOTIFY.qel ("null" lines dropped); every entry starts "_NotConnected".
    void load();
    // Adds a nickname unless the file holds it already (without regard to case); true when added.
    bool add(const QString &alias);
    // Removes entries by row; the file is rewritten with the rest and the poll starts again at 0.
    void remove(const QList<int> &rows);

    // Poll state: 0 no answer awaited, 2 a poll sent, 1 preparing or just answered.
    int pollState() const { return m_pollState; }
    void setPollState(int state) { m_pollState = state; }
    int nextIndex() const { return m_nextIndex; }
    void setNextIndex(int index) { m_nextIndex = index; }
    int polledIndex() const { return m_polledIndex; }

    // One tick of the poll timer; true when a poll was sent.
    bool pollNext();
    // The answer of a poll (56/58 fields).
    void handlePollAnswer(const QStringList &params);

    // The clock of the log lines (tests fix it).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    static QString notifyItem(const TNotifys &entry);
    static TNotifys parseItem(const QString &item);
    static TNotifys newEntry(const QString &alias);
    static ItemDrawing draw(const QString &item, const QFontMetrics &metrics, bool selected,
                            const QColor &highlight, const QColor &highlightText);

    QString fileName() const;

private:
    void save();
    void logPresence(const QString &what, const QString &alias, bool attention);

    IFriendsHost &m_host;
    IChatOutput &m_output;
    QList<TNotifys> m_entries;
    int m_pollState = 0;
    int m_nextIndex = 0;
    int m_polledIndex = -1;
    QString m_polledAlias;
    std::function<QDateTime()> m_clock;
};
