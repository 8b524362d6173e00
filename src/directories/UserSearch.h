#pragma once

#include "QuickSearches.h"
#include "SearchCriteria.h"
#include "TConnectesInfos.h"

#include <QString>
#include <QStringList>

class IChatOutput;
class IPersonActions;
class IProtections;
class IUserSearchHost;

// The logic of the connected-user search: running a search, the result items, the remembered
// criteria of session.qel, the quick searches and the actions on a person. The window shows the
// items and calls it.
class UserSearch
{
public:
    // Searches go to output; the actions on a person go to persons and protections.
    UserSearch(IUserSearchHost &host, IChatOutput &output, IPersonActions &persons,
               IProtections &protections);

    const QStringList &items() const { return m_items; }
    void clearItems() { m_items.clear(); }
    // Set from the sending of a search until its results are shown.
    bool searchPending() const { return m_pending; }

    // Runs a search typed by the user; false when the text is too short (nothing sent).
    bool runSearch(const SearchCriteria &criteria);
    // Runs a stored quick search as it is (no length test, nothing remembered); false when its
    // type has no command (an edited file), in which case nothing is sent.
    bool runQuickSearch(const TFastRecherche &search);

    // Answers of the service.
    void fillSearchResults(const QStringList &params);
    void fillSearchResultsOneSex(const QStringList &params, const QString &sexCode);
    void showNoResult();

    // session.qel, section Connectes_Recherche.
    SearchCriteria restoreCriteria() const;
    void storeCriteria(const SearchCriteria &criteria);
    double restorePeriod() const;
    // Stores the automatic search period and answers the timer interval in milliseconds.
    int storePeriod(int seconds);
    static int periodMs(double seconds);

    QuickSearches quickSearches() const;

    // Actions on an item (the buttons act on the selection, the menu items on the popup index);
    // they do nothing for a message item (waiting, too short, nobody found).
    static bool isPerson(const TConnectesInfos &info) { return info.Couleur != QStringLiteral("null"); }
    void openPrivate(const QString &item);
    void joinRoom(const QString &item);
    void mail(const QString &item);
    void profile(const QString &item);
    void toggleIgnore(const QString &item);
    void ban(const QString &item);
    void editNote(const QString &item);
    void deleteNote(const QString &item);
    void requestConnectedCount();

private:
    QString sessionFile() const;

    IUserSearchHost &m_host;
    IChatOutput &m_output;
    IPersonActions &m_persons;
    IProtections &m_protections;
    QStringList m_items;
    bool m_pending = false;
};
