#include "StatisticsStore.h"

#include "DataFolder.h"
#include "IniFile.h"

#include <QDate>
#include <QLocale>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

const char16_t *const kKeys[StatisticsStore::CounterCount] = {
    u"NbrMotsSalon", u"NbrLignesSalon", u"NbrMotsPV", u"NbrLignesPV", u"NbrGotIgn",
    u"NbrGiveIgn",   u"NbrGiveBan",     u"NbrPvRecu", u"NbrPvEnvoye", u"TempsPasse",
};

// A counter stops at the largest value instead of wrapping to a negative number.
qint32 addClamped(qint32 value, qint32 amount)
{
    const qint64 sum = qint64(value) + amount;
    if (sum > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    if (sum < 0)
        return 0;
    return qint32(sum);
}

// A value of the file as IniFile reads integers: decimal, or hexadecimal after "0x"; anything else 0.
qint32 integerValue(const QString &text)
{
    bool ok = false;
    qint64 value = 0;
    if (text.size() > 2 && (text.startsWith(u"0x"_s) || text.startsWith(u"0X"_s)))
        value = QStringView(text).mid(2).toLongLong(&ok, 16);
    else
        value = text.toLongLong(&ok, 10);
    if (!ok || value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        return 0;
    return qint32(value);
}

} // namespace

StatisticsStore::StatisticsStore(QString folder)
    : m_folder(std::move(folder))
    , m_dayName(&StatisticsStore::systemDayName)
{
}

QString StatisticsStore::systemDayName()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

QString StatisticsStore::keyName(Counter counter)
{
    return counter >= 0 && counter < CounterCount ? QString::fromUtf16(kKeys[counter]) : QString();
}

int StatisticsStore::counterOf(const QString &key)
{
    for (int i = 0; i < CounterCount; ++i) {
        if (key == QString::fromUtf16(kKeys[i]))
            return i;
    }
    return -1;
}

QString StatisticsStore::fileName() const
{
    return DataFolder::resolve(m_folder, u"Stats.qel"_s);
}

void StatisticsStore::LoadTodayStats()
{
    const IniFile ini(fileName());
    m_day = m_dayName();
    for (int i = 0; i < CounterCount; ++i)
        m_values[i] = ini.readInteger(m_day, keyName(Counter(i)), 0);
}

bool StatisticsStore::SaveStats()
{
    IniFile ini(fileName());
    const QString day = m_dayName();
    // The counters belong to the day they were loaded for. When the date has changed since (the
    // program ran past midnight), they restart from what the file holds for the new day: nothing
    // on a new day, so the day starts at zero. A day whose section is missing is not otherwise a
    // new day: the first line of a day the program started on counts.
    if (m_day.isEmpty()) {
        m_day = day;
    } else if (day != m_day) {
        for (int i = 0; i < CounterCount; ++i)
            m_values[i] = ini.readInteger(day, keyName(Counter(i)), 0);
        m_day = day;
    }
    // The day's counters in one atomic write: a crash never leaves some of them behind.
    IniFile::Batch batch;
    for (int i = 0; i < CounterCount; ++i)
        batch.writeInteger(day, keyName(Counter(i)), m_values[i]);
    return ini.apply(batch);
}

void StatisticsStore::Increment(Counter counter, qint32 amount)
{
    if (counter >= 0 && counter < CounterCount)
        m_values[counter] = addClamped(m_values[counter], amount);
}

void StatisticsStore::CountRoomLine(int words)
{
    Increment(NbrMotsSalon, words);
    Increment(NbrLignesSalon);
    SaveStats();
}

void StatisticsStore::CountPrivateLine(int words)
{
    Increment(NbrMotsPV, words);
    Increment(NbrLignesPV);
    SaveStats();
}

void StatisticsStore::Count(const QString &key)
{
    const int counter = counterOf(key);
    if (counter < 0)
        return;
    Increment(Counter(counter));
    if (counter == NbrPvRecu || counter == NbrPvEnvoye || counter == TempsPasse)
        SaveStats();
}

QList<TStats> StatisticsStore::ReadAll() const
{
    const IniFile ini(fileName());
    QList<TStats> days;
    // One read per day: a year of days would otherwise read the file thousands of times.
    for (const QString &section : ini.readSections()) {
        TStats day;
        day.Day = section;
        std::array<bool, CounterCount> seen{};
        for (const QString &line : ini.readSectionValues(section)) {
            const qsizetype eq = line.indexOf(u'=');
            const int counter = counterOf(line.left(eq));
            // Key names compare without regard to case; the first of a repeated key counts.
            int match = counter;
            if (match < 0) {
                for (int i = 0; i < CounterCount && match < 0; ++i) {
                    if (line.left(eq).compare(keyName(Counter(i)), Qt::CaseInsensitive) == 0)
                        match = i;
                }
            }
            if (match >= 0 && !seen[match]) {
                seen[match] = true;
                day.Values[match] = integerValue(line.mid(eq + 1).trimmed());
            }
        }
        days.append(day);
    }
    return days;
}
