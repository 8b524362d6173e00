/*
 * Routes each signal the session publishes to the private or directory window that shows it. The
 * constructor wires every signal once through follow or followConversation. Those look the target
 * window up through ISessionWindows at each emission, so a window opened or closed later is picked
 * up, and a signal with no open window is dropped. Search answers get their own slot because one
 * kind of reply serves two windows: the friends window's presence poll and the user search.
 */
#include "SessionWindows.h"

#include "CommandDispatcher.h"
#include "IFriends.h"
#include "IPrivateWindow.h"
#include "IProtectionLists.h"
#include "IRoomList.h"
#include "ISessionWindows.h"
#include "IUserSearch.h"

using namespace Qt::StringLiterals;

namespace {

// Connects a signal of the session to a call on one kind of window, made only while that window is
// open: `find` gives the window (or nullptr), `show` shows the signal's arguments on it.
template <class Signal, class Find, class Show>
void follow(CommandDispatcher &session, Signal signal, QObject *context, Find find, Show show)
{
    // The lambda captures the finder, not a window, so the lookup runs on each emission. Qt
    // removes the connection when context is destroyed.
    QObject::connect(&session, signal, context, [find, show](const auto &...args) {
        if (auto *window = find())
            show(window, args...);
    });
}

// The same for a signal about one conversation: its first argument is the correspondent's nickname.
template <class Signal, class Find, class Show>
void followConversation(CommandDispatcher &session, Signal signal, QObject *context, Find find, Show show)
{
    // The nickname is used only for the lookup and is not passed on, so show's parameters start at
    // the signal's second argument.
    QObject::connect(&session, signal, context, [find, show](const QString &alias, const auto &...args) {
        if (auto *window = find(alias))
            show(window, args...);
    });
}

} // namespace

SessionWindows::SessionWindows(CommandDispatcher &session, ISessionWindows &windows, QObject *parent)
    : QObject(parent)
    , m_windows(windows)
{
    using S = CommandDispatcher;
    // Every finder captures this pointer, so the windows object passed in has to outlive this
    // object, as m_windows does too.
    ISessionWindows *w = &windows;
    const auto friends = [w] { return w->friends(); };
    const auto protection = [w] { return w->protectionLists(); };

    // The private conversations, by their correspondent's nickname.
    const auto conversation = [w](const QString &alias) { return w->conversationWindow(alias); };
    followConversation(session, &S::privateLine, this, conversation,
                       [](IPrivateWindow *p, const QString &text, bool own) { p->ShowPrivateLine(text, own); });
    followConversation(session, &S::busyNotice, this, conversation,
                       [](IPrivateWindow *p, const QString &reason) { p->ShowBusyNotice(reason); });
    followConversation(session, &S::privateRefused, this, conversation,
                       [](IPrivateWindow *p, const QString &shown) { p->ShowPrivateRefused(shown); });
    followConversation(session, &S::ignoredBy, this, conversation, [](IPrivateWindow *p) { p->ShowIgnoredBy(); });
    followConversation(session, &S::correspondentStateChanged, this, conversation,
                       [](IPrivateWindow *p, CorrespondentState state) { p->setCorrespondentState(state); });
    followConversation(session, &S::correspondentBack, this, conversation,
                       [](IPrivateWindow *p) { p->ShowCorrespondentBack(); });
    followConversation(session, &S::correspondentLeft, this, conversation,
                       [](IPrivateWindow *p) { p->ShowCorrespondentGone(); });

    // The directories.
    follow(session, &S::serviceText, this, protection,
           [](IProtectionLists *l, const QString &text, const QString &tag) { l->LogServiceText(text, tag); });
    follow(session, &S::protectionLog, this, protection,
           [](IProtectionLists *l, const QString &text, int style, bool attention) {
               l->LogLine(text, style, attention);
           });
    follow(session, &S::protectionListsChanged, this, protection, [](IProtectionLists *l) { l->ShowLists(); });
    follow(session, &S::notifyListAddition, this, friends, [](IFriends *f, const QString &a) { f->AddToNotify(a); });
    follow(session, &S::ownStatusChanged, this, friends, [](IFriends *f, const QString &s) { f->ShowStatus(s); });
    follow(session, &S::friendsListed, this, friends, [](IFriends *f, const QStringList &p) { f->SetFriends(p); });
    follow(session, &S::friendsUpdated, this, friends, [](IFriends *f, const QStringList &p) { f->UpdateFriends(p); });
    follow(session, &S::friendsLeft, this, friends, [](IFriends *f, const QStringList &p) { f->FriendsGone(p); });
    follow(session, &S::requestsForgotten, this, friends, [](IFriends *f) { f->ClearPollFlag(); });
    follow(session, &S::roomListReceived, this, [w] { return w->roomList(); },
           [](IRoomList *l, const QStringList &p) { l->FillRoomList(p); });
    follow(session, &S::connectedCount, this, [w] { return w->userSearch(); },
           [](IUserSearch *s, const QString &n) { s->ShowConnectedCount(n); });
    // This signal is not routed through follow, because who receives the answer depends on the
    // friends window's poll state, which searchAnswered checks.
    connect(&session, &S::searchAnswered, this, &SessionWindows::searchAnswered);
}

void SessionWindows::searchAnswered(const QStringList &p)
{
    // The friends window's presence poll waits for the next answer; any other is the user search's.
    IFriends *friends = m_windows.friends();
    // A waiting poll takes the answer first and its flag is cleared, so the next answer goes to
    // the user search.
    if (friends && friends->PollWaiting()) {
        friends->HandlePollAnswer(p);
        friends->ClearPollFlag();
        return;
    }
    if (IUserSearch *search = m_windows.userSearch()) {
        // Everything from the first parameter's third colon-separated field to its end is taken as
        // the sex code. With fewer than three fields the code is empty. For example, "a:b:-1"
        // gives "-1", which selects the one-sex fill.
        const QString p0 = p.value(0);
        const QString sex = p0.split(u':').size() > 2 ? p0.section(u':', 2) : QString();
        // Code "-2" fills the full results, and "-1", "0" or "1" fills the results for that code.
        // Any other code, or fewer than two parameters, shows that nothing was found.
        if (p.size() >= 2 && sex == u"-2"_s)
            search->FillSearchResults(p);
        else if (p.size() >= 2 && (sex == u"-1"_s || sex == u"0"_s || sex == u"1"_s))
            search->FillSearchResultsOneSex(p, sex);
        else
            search->ShowNoResult();
    }
    // This is reached only when no poll was waiting. The flag is still cleared here, even when no
    // user search window is open.
    if (friends)
        friends->ClearPollFlag();
}
