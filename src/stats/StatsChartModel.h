#pragma once

#include "StatisticsStore.h"

#include <QList>
#include <QString>

#include <array>

// What the statistics window shows, without the window: the display options kept in config.qel
// section "DStats", the ten series in chart order and the paging of the days.
class StatsChartModel
{
public:
    static constexpr int SeriesCount = 10;
    static constexpr int MinDays = 10;
    static constexpr int MaxDays = 60;

    struct Options {
        std::array<bool, SeriesCount> Shown{true, true, true, true, true, true, true, true, true, true};
        int Days = MinDays;
    };

    // The days shown on one page: indexes first .. first + count - 1 of the day list. Pages are
    // perPage days each from the first day, except the last, which holds the perPage most recent
    // days (so it is never a page of a few bars).
    struct Page {
        int index = 0; // 0-based page number
        int first = 0;
        int count = 0;
    };

    // folder: the data folder (config.qel lives there).
    explicit StatsChartModel(QString folder);

    // Series in chart order: title, check box name (its DStats key) and counter.
    static QString seriesTitle(int series);
    static QString checkName(int series);
    static StatisticsStore::Counter seriesCounter(int series);

    // Reads and writes the DStats keys (ten check boxes, then "Days"). A stored number of days
    // outside 10 to 60 is brought into that range.
    Options LoadOptions() const;
    bool SaveOptions(const Options &options) const;

    // Number of pages for a number of days (at least one), and the pages.
    static int pageCount(int days, int perPage);
    static Page page(int days, int perPage, int index);
    static Page lastPage(int days, int perPage);

    QString configFile() const;

private:
    QString m_folder;
};
