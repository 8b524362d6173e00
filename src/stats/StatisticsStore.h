#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// One day of Stats.qel: the section's name and the ten counters in the order of the file's keys.
struct TStats {
    QString Day;
    std::array<qint32, 10> Values{};
};

// The daily counters of what the user writes and receives, kept in Stats.qel (one section per day,
// named by the date in the system's short date format).
//
// The counters live here for the whole run. Events that come with their own save (lines sent,
// private windows opened, minutes) write today's section at once; ignores and bans are written by
// the next save. When the date changes while the program runs, the first save of the new day starts
// its counters from zero (the event that caused that save is not added to the new day).
class StatisticsStore
{
public:
    // The ten counters, in the order of their keys in Stats.qel.
    enum Counter {
        NbrMotsSalon,
        NbrLignesSalon,
        NbrMotsPV,
        NbrLignesPV,
        NbrGotIgn,
        NbrGiveIgn,
        NbrGiveBan,
        NbrPvRecu,
        NbrPvEnvoye,
        TempsPasse,
        CounterCount
    };

    // The section name of the current day (tests fix the day).
    using DayName = std::function<QString()>;

    // folder: the data folder (with or without a trailing '/').
    explicit StatisticsStore(QString folder);

    void setDayName(DayName dayName) { m_dayName = std::move(dayName); }
    // Today's date in the system's short date format.
    static QString systemDayName();

    static QString keyName(Counter counter);
    // The counter of a key name ("NbrPvRecu"), or -1 when the name is none of the ten.
    static int counterOf(const QString &key);

    QString fileName() const;

    // Reads today's section into the counters (missing keys and non-numbers give 0).
    void LoadTodayStats();
    // Writes the ten counters into today's section; after a change of date the counters restart
    // from the new day's section (zero when it is missing). False when the file cannot be written.
    bool SaveStats();

    qint32 value(Counter counter) const { return m_values[counter]; }
    // Adds to a counter without saving.
    void Increment(Counter counter, qint32 amount = 1);

    // A room or private line sent: its words and one line, then a save.
    void CountRoomLine(int words);
    void CountPrivateLine(int words);
    // The events the windows name by key. Private windows opened and minutes are saved at once;
    // ignores and bans wait for the next save. Unknown names are ignored.
    void Count(const QString &key);

    // Every section of the file in file order (within the listing limit of INI files), read back.
    QList<TStats> ReadAll() const;

private:
    QString m_folder;
    DayName m_dayName;
    QString m_day; // the day the counters belong to ("" before the first load or save)
    std::array<qint32, CounterCount> m_values{};
};
