/*
 * Maps the ten counters to chart series, keeps the chart's display options in the DStats section
 * of config.qel, and works out which days each page of the chart shows. The kSeries table gives
 * each chart position a title, a check-box key and the StatisticsStore counter it draws. The
 * options are one boolean per check-box key plus "Days". The paging functions are pure arithmetic
 * on a day count and a page size.
 */
#include "StatsChartModel.h"

#include "DataFolder.h"
#include "IniFile.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kSection = u"DStats"_s;

struct SeriesInfo {
    const char16_t *title;
    const char16_t *check;
    StatisticsStore::Counter counter;
};

// Chart order is not counter order: series 1 draws NbrMotsPV (counter 2) and series 2 draws
// NbrLignesSalon (counter 1), so a counter is looked up through seriesCounter rather than taken
// from the series index.
const SeriesInfo kSeries[StatsChartModel::SeriesCount] = {
    {u"Nbr Mots Salon", u"CheckMotsSalon", StatisticsStore::NbrMotsSalon},
    {u"Nbr Mots PV", u"CheckMotsPV", StatisticsStore::NbrMotsPV},
    {u"Nbr Lignes Salon", u"CheckLignesSalon", StatisticsStore::NbrLignesSalon},
    {u"Nbr Lignes PV", u"CheckLignesPV", StatisticsStore::NbrLignesPV},
    {u"Nbr PVs Reçus", u"CheckPVsRecus", StatisticsStore::NbrPvRecu},
    {u"Nbr PVs Envoyés", u"CheckPVsEnvoyes", StatisticsStore::NbrPvEnvoye},
    {u"Nbr Ignores reçus", u"CheckIgnoresRecus", StatisticsStore::NbrGotIgn},
    {u"Nbr Ignores donnés", u"CheckIgnoresEnvoyes", StatisticsStore::NbrGiveIgn},
    {u"Nbr Bans donnés", u"CheckBansDonnes", StatisticsStore::NbrGiveBan},
    {u"Temps Passé (mins)", u"CheckTempsPasse", StatisticsStore::TempsPasse},
};

bool validSeries(int series)
{
    return series >= 0 && series < StatsChartModel::SeriesCount;
}

} // namespace

StatsChartModel::StatsChartModel(QString folder)
    : m_folder(std::move(folder))
{
}

QString StatsChartModel::seriesTitle(int series)
{
    return validSeries(series) ? QString::fromUtf16(kSeries[series].title) : QString();
}

QString StatsChartModel::checkName(int series)
{
    return validSeries(series) ? QString::fromUtf16(kSeries[series].check) : QString();
}

StatisticsStore::Counter StatsChartModel::seriesCounter(int series)
{
    // An index outside 0..9 gives CounterCount, which is past the end of a day's values, so the
    // index must be checked before the result is used to index an array.
    return validSeries(series) ? kSeries[series].counter : StatisticsStore::CounterCount;
}

QString StatsChartModel::configFile() const
{
    return DataFolder::resolve(m_folder, u"config.qel"_s);
}

StatsChartModel::Options StatsChartModel::LoadOptions() const
{
    const IniFile ini(configFile());
    Options options;
    for (int i = 0; i < SeriesCount; ++i)
        options.Shown[i] = ini.readBool(kSection, checkName(i), true);
    // A missing Days gives 10; a stored 75 becomes 60 and a stored 3 becomes 10.
    options.Days = std::clamp(ini.readInteger(kSection, u"Days"_s, MinDays), MinDays, MaxDays);
    return options;
}

bool StatsChartModel::SaveOptions(const Options &options) const
{
    IniFile ini(configFile());
    for (int i = 0; i < SeriesCount; ++i) {
        // Returns false at the first key that fails, without trying the keys after it.
        if (!ini.writeBool(kSection, checkName(i), options.Shown[i]))
            return false;
    }
    return ini.writeInteger(kSection, u"Days"_s, options.Days);
}

int StatsChartModel::pageCount(int days, int perPage)
{
    perPage = std::max(1, perPage);
    // Ceiling division, never below one page: 25 days at 10 per page give (25 + 9) / 10 = 3 pages,
    // and 0 days still give 1.
    return std::max(1, (std::max(0, days) + perPage - 1) / perPage);
}

StatsChartModel::Page StatsChartModel::page(int days, int perPage, int index)
{
    perPage = std::max(1, perPage);
    days = std::max(0, days);
    Page p;
    // An index out of range lands on the nearest page: for 25 days at 10 per page, index 2 or
    // index 7 both give first 20 and count 5.
    p.index = std::clamp(index, 0, pageCount(days, perPage) - 1);
    p.first = p.index * perPage;
    p.count = std::clamp(days - p.first, 0, perPage);
    return p;
}

StatsChartModel::Page StatsChartModel::lastPage(int days, int perPage)
{
    // The last page always shows a full page of the most recent days when there are enough.
    perPage = std::max(1, perPage);
    days = std::max(0, days);
    Page p;
    p.index = pageCount(days, perPage) - 1;
    // For 25 days at 10 per page this gives index 2, first 15 and count 10, overlapping page 1 on
    // days 15 to 19; with 4 days it gives first 0 and count 4.
    p.first = std::max(0, days - perPage);
    p.count = std::min(days, perPage);
    return p;
}
