#pragma once

#include <QString>
#include <QStringList>

// What the command dispatcher asks of the connected-user search window.
class IUserSearch
{
public:
    virtual ~IUserSearch() = default;
    // 56/58 for all sexes (groups of nine fields).
    virtual void FillSearchResults(const QStringList &params) = 0;
    // 56/58 for one sex ("-1", "0" or "1"; groups of eight fields).
    virtual void FillSearchResultsOneSex(const QStringList &params, const QString &sexCode) = 0;
    // Empties the results and shows the single "nobody found" item.
    virtual void ShowNoResult() = 0;
    // 199: the number of connected people.
    virtual void ShowConnectedCount(const QString &count) = 0;
    // Restores the criteria kept in session.qel when the session windows open.
    virtual void RestoreCriteria() = 0;
};
