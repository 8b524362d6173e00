/*
 * Runs connected-user searches over the chat output and keeps the result items the window shows.
 * Starting a search clears m_items and leaves one message item in it (too short, waiting or nobody
 * found); when a command line exists it is sent and m_pending is set. The two fill methods, called
 * with the service's answer, replace the items and clear m_pending. Typed criteria and the refresh
 * period are kept in session.qel in the host's data folder, in one section, and read back with
 * range checks. Each person action parses an item with SearchResults::parse and skips message
 * items through isPerson.
 */
#include "UserSearch.h"

#include "ChatCommands.h"
#include "IChatOutput.h"
#include "IPersonActions.h"
#include "IProtections.h"
#include "IUserSearchHost.h"
#include "IniFile.h"
#include "SearchResults.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// The one section of session.qel holding both the criteria keys and TimeRefresh.
const QString kSection = u"Connectes_Recherche"_s;
}

UserSearch::UserSearch(IUserSearchHost &host, IChatOutput &output, IPersonActions &persons,
                       IProtections &protections)
    : m_host(host)
    , m_output(output)
    , m_persons(persons)
    , m_protections(protections)
{
}

// A '/' is added only to a non-empty folder that lacks one. "data" gives "data/session.qel"; an
// empty folder gives the bare "session.qel".
QString UserSearch::sessionFile() const
{
    QString folder = m_host.dataFolder();
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder + u"session.qel"_s;
}

// Text shorter than MinTextLength leaves only the too-short item and returns false, before
// anything is stored or sent.
bool UserSearch::runSearch(const SearchCriteria &c)
{
    m_items.clear();
    if (c.text.size() < SearchCriteria::MinTextLength) {
        m_items.append(SearchResults::tooShortItem());
        return false;
    }
    // The criteria are stored before the command line is built, so they are remembered even when
    // no line comes out of them.
    storeCriteria(c);
    m_items.append(SearchResults::waitingItem());
    // The debug line names each choice by its text through choiceText, not by its index.
    m_host.Debug(u"Recherche du connecté "_s +
                     SearchCriteria::choiceText(SearchCriteria::typeTexts(), c.type) + u' ' + c.text +
                     u" - Sexe : "_s + SearchCriteria::choiceText(SearchCriteria::sexTexts(), c.sex) +
                     u" - Age : "_s + SearchCriteria::choiceText(SearchCriteria::ageTexts(), c.age),
                 QelDOK);
    const QString line = c.searchLine();
    // An empty line sends nothing and returns false, with the waiting item left in place.
    if (line.isEmpty())
        return false;
    // m_pending is set just before the line goes out; the fill methods are what clear it.
    m_pending = true;
    m_output.SendLine(line);
    return true;
}

bool UserSearch::runQuickSearch(const TFastRecherche &search)
{
    m_items.clear();
    const QString line = search.criteria().searchLine();
    if (line.isEmpty()) {
        // No command for this type: nothing to wait for.
        m_items.append(SearchResults::noResultItem());
        return false;
    }
    // Unlike runSearch, nothing is stored and the text length is not tested; the waiting item
    // stands until the answer arrives.
    m_items.append(SearchResults::waitingItem());
    m_pending = true;
    m_output.SendLine(line);
    return true;
}

void UserSearch::fillSearchResults(const QStringList &params)
{
    // The ignore and ban tests are passed as lambdas, so SearchResults asks the protections about
    // each nickname while building the items. Its result replaces the whole list.
    m_items = SearchResults::fillAllSexes(
        params, [this](const QString &a) { return m_protections.IsIgnored(a); },
        [this](const QString &a) { return m_protections.IsBanned(a); });
    m_pending = false;
}

void UserSearch::fillSearchResultsOneSex(const QStringList &params, const QString &sexCode)
{
    // The whole list is replaced by the items of the one sex given by sexCode.
    m_items = SearchResults::fillOneSex(params, sexCode);
    m_pending = false;
}

void UserSearch::showNoResult()
{
    // Replaces any earlier items with the single no-result item; m_pending is not touched here.
    m_items = QStringList{SearchResults::noResultItem()};
}

SearchCriteria UserSearch::restoreCriteria() const
{
    // Missing keys give an empty text and index 0 for each choice. The text is cut to
    // MaxTextLength.
    const IniFile ini(sessionFile());
    SearchCriteria c;
    c.text = ini.readString(kSection, u"Text"_s, QString()).left(SearchCriteria::MaxTextLength);
    c.type = ini.readInteger(kSection, u"Type"_s, 0);
    c.age = ini.readInteger(kSection, u"Age"_s, 0);
    c.sex = ini.readInteger(kSection, u"Sexe"_s, 0);
    // A hand-edited file cannot select a choice that does not exist.
    if (c.type < 0 || c.type >= SearchCriteria::typeTexts().size())
        c.type = 0;
    if (c.age < 0 || c.age >= SearchCriteria::ageTexts().size())
        c.age = 0;
    if (c.sex < 0 || c.sex >= SearchCriteria::sexTexts().size())
        c.sex = 0;
    return c;
}

void UserSearch::storeCriteria(const SearchCriteria &c)
{
    IniFile ini(sessionFile());
    (void)(ini.writeString(kSection, u"Text"_s, c.text) && ini.writeInteger(kSection, u"Type"_s, c.type) &&
           ini.writeInteger(kSection, u"Age"_s, c.age) && ini.writeInteger(kSection, u"Sexe"_s, c.sex));
}

double UserSearch::restorePeriod() const
{
    // 20 seconds when the key is absent.
    return IniFile(sessionFile()).readFloat(kSection, u"TimeRefresh"_s, 20.0);
}

int UserSearch::storePeriod(int seconds)
{
    // The whole seconds are written as a float. The interval returned comes from the same value
    // passed through periodMs, so it is clamped.
    IniFile ini(sessionFile());
    (void)ini.writeFloat(kSection, u"TimeRefresh"_s, seconds);
    return periodMs(seconds);
}

// A non-finite value gives 20000 ms. Otherwise the value is clamped to 1 through 86400 seconds,
// rounded to the nearest whole second and multiplied by 1000. So 0.4 gives 1000, 2.5 gives 3000,
// and 100000 gives 86400000, which still fits in an int.
int UserSearch::periodMs(double seconds)
{
    if (!std::isfinite(seconds))
        return 20000;
    const double bounded = std::clamp(seconds, 1.0, 86400.0);
    return static_cast<int>(std::lround(bounded)) * 1000;
}

QuickSearches UserSearch::quickSearches() const
{
    // A new QuickSearches is built from the data folder on each call.
    return QuickSearches(m_host.dataFolder());
}

void UserSearch::openPrivate(const QString &item)
{
    const TConnectesInfos info = SearchResults::parse(item);
    if (!isPerson(info))
        return;
    // A private window is opened only when FindPrivateWindow finds none for this Ident and Pseudo.
    if (!m_persons.FindPrivateWindow(info.Ident, info.Pseudo))
        m_persons.OpenPrivateByMe(info.Ident, info.Pseudo, info.Ville, info.Sexe, info.Age);
}

void UserSearch::joinRoom(const QString &item)
{
    const TConnectesInfos info = SearchResults::parse(item);
    if (!isPerson(info))
        return;
    // Joins the room named in the item's Salon field, not the person's.
    m_persons.JoinRoomAndShow(info.Salon);
}

void UserSearch::mail(const QString &item)
{
    const TConnectesInfos info = SearchResults::parse(item);
    if (!isPerson(info))
        return;
    m_persons.OpenMailCompose(info.Pseudo);
}

void UserSearch::profile(const QString &item)
{
    const TConnectesInfos info = SearchResults::parse(item);
    if (!isPerson(info))
        return;
    m_persons.OpenProfilePage(info.Pseudo);
}

void UserSearch::toggleIgnore(const QString &item)
{
    const TConnectesInfos info = SearchResults::parse(item);
    if (!isPerson(info))
        return;
    // Ignore, ban and the quick-note actions all key on the nickname (Pseudo) alone.
    m_protections.ToggleIgnore(info.Pseudo);
}

void UserSearch::ban(const QString &item)
{
    const TConnectesInfos info = SearchResults::parse(item);
    if (isPerson(info))
        m_protections.ToggleBan(info.Pseudo);
}

void UserSearch::editNote(const QString &item)
{
    const TConnectesInfos info = SearchResults::parse(item);
    if (isPerson(info))
        m_host.EditQuickNote(info.Pseudo);
}

void UserSearch::deleteNote(const QString &item)
{
    const TConnectesInfos info = SearchResults::parse(item);
    if (isPerson(info))
        m_host.DeleteQuickNote(info.Pseudo);
}

void UserSearch::requestConnectedCount()
{
    // Sends a request only; neither the items nor m_pending change.
    m_output.SendLine(ChatCommands::connectedCountRequest());
}
