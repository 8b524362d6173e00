/*
 * Test doubles for the command dispatcher: a session port that records written lines and can lose
 * its connection, window fakes that log each call as a "Name(args)" string, and a host that stands
 * for the program around the session. FakeHost::attach fixes the clock, builds a SessionWindows
 * over the dispatcher and the host, then connects the dispatcher's signals. Main-window effects
 * land in events, debug, sounds, stats, panels and tabCaption. Room effects reach the FakeRoom
 * only while one is present, because room is checked at each signal. Tests set the host's window
 * pointers, drive the dispatcher, then compare the recorded lists.
 */
#pragma once

#include "CommandDispatcher.h"
#include "IFriends.h"
#include "IPrivateWindow.h"
#include "IProtectionLists.h"
#include "IRoomList.h"
#include "IRoomWindow.h"
#include "ISessionWindows.h"
#include "ISessionPort.h"
#include "IUserSearch.h"
#include "SessionWindows.h"
#include "TChatIdentity.h"
#include "TConfig.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

// A session that records what is written; the connection can be dropped at will.
class FakeSession : public ISessionPort
{
public:
    bool IsConnected() const override { return connected; }
    // Returns false and records nothing while disconnected, so a test can tell a refused write
    // from a sent one; each accepted line is appended to written in order.
    bool WriteLn(const QString &line) override
    {
        if (!connected)
            return false;
        written.append(line);
        return true;
    }
    // Only counts the call; connected is left as it is, so a test that wants the connection back
    // sets connected itself.
    void Connect() override { ++connects; }
    void Disconnect() override
    {
        // onDisconnect runs only on the change from connected to not connected; a second
        // Disconnect, or one on an already dropped session, only clears the flag.
        const bool was = connected;
        connected = false;
        if (was && onDisconnect)
            onDisconnect();
    }
    TQelState State() const override { return state; }
    void setState(TQelState s) override { state = s; }
    TChatIdentity &Identity() override { return identity; }
    QString TempID() const override { return tempId; }

    bool connected = true;
    QStringList written;
    int connects = 0;
    TQelState state = QelSChat;
    TChatIdentity identity;
    QString tempId = QStringLiteral("T123");
    // What the program does when the connection closes (the main window's handler).
    std::function<void()> onDisconnect;
};

// Each fake window records its calls as "Name(args)".
class FakeRoom : public IRoomWindow
{
public:
    // Every call is appended as text, e.g. ShowMemberArrived("Lili") adds "Arrived(Lili)", so a
    // test can compare the whole sequence with one QStringList.
    QStringList calls;
    QString room;
    void LoadRoomStyle() override { calls << QStringLiteral("LoadRoomStyle"); }
    void EnterRoom(const QString &name) override
    {
        // Kept so roomName returns the last name entered.
        room = name;
        calls << QStringLiteral("EnterRoom(%1)").arg(name);
    }
    QString roomName() const override { return room; }
    void ShowRoomMessage(const QString &ident, const QString &text, const QString &alias) override
    {
        calls << QStringLiteral("ShowRoomMessage(%1,%2,%3)").arg(ident, text, alias);
    }
    void ShowMemberArrived(const QString &alias) override { calls << QStringLiteral("Arrived(%1)").arg(alias); }
    void ShowMemberLeft(const QString &alias) override { calls << QStringLiteral("Left(%1)").arg(alias); }
    void QueueRoomText(const TSalonText &m) override
    {
        calls << QStringLiteral("Queue(%1,%2,%3,%4)").arg(m.Ident, m.Indicateur, m.Pseudo, m.Texte);
    }
    void FlushPendingMessages() override { calls << QStringLiteral("Flush"); }
    void ShowForcedEntryWait() override { calls << QStringLiteral("ShowForcedEntryWait"); }
    // Always false and the setter is ignored: this fake keeps no mark.
    bool mentionMark() const override { return false; }
    void setMentionMark(bool) override {}
};

class FakePrivate : public IPrivateWindow
{
public:
    // Both values are taken by value and moved in; FakeHost::conversationWindow compares only
    // nick.
    FakePrivate(QString i, QString a)
        : id(std::move(i))
        , nick(std::move(a))
    {
    }
    QString alias() const override { return nick; }
    void setCorrespondentState(CorrespondentState s) override { state = s; }
    void ShowCorrespondentBack() override { calls << QStringLiteral("Back"); }
    void ShowPrivateLine(const QString &text, bool own) override
    {
        calls << QStringLiteral("Line(%1,%2)").arg(text).arg(own);
    }
    void ShowBusyNotice(const QString &reason) override { calls << QStringLiteral("Busy(%1)").arg(reason); }
    void ShowCorrespondentGone() override { calls << QStringLiteral("Gone"); }
    void ShowPrivateRefused(const QString &a) override { calls << QStringLiteral("Refused(%1)").arg(a); }
    void ShowIgnoredBy() override { calls << QStringLiteral("IgnoredBy"); }
    QString id; // the identifier the window was opened with
    QString nick;
    CorrespondentState state = CorrespondentState::Absent;
    QStringList calls;
};

class FakeRoomList : public IRoomList
{
public:
    QStringList calls;
    void FillRoomList(const QStringList &p) override
    {
        // Names are joined with '|', so "Fill(a|b)" shows both the order and the count of the list
        // passed.
        calls << QStringLiteral("Fill(%1)").arg(p.join(u'|'));
    }
    void LoadFavourites() override { calls << QStringLiteral("LoadFavourites"); }
};

class FakeSearch : public IUserSearch
{
public:
    QStringList calls;
    // Only the size of each list is recorded, not its content.
    void FillSearchResults(const QStringList &p) override
    {
        calls << QStringLiteral("All(%1)").arg(p.size());
    }
    void FillSearchResultsOneSex(const QStringList &p, const QString &sex) override
    {
        calls << QStringLiteral("OneSex(%1,%2)").arg(p.size()).arg(sex);
    }
    void ShowNoResult() override { calls << QStringLiteral("NoResult"); }
    void ShowConnectedCount(const QString &n) override { calls << QStringLiteral("Count(%1)").arg(n); }
    void RestoreCriteria() override {}
};

class FakeFriends : public IFriends
{
public:
    QStringList calls;
    // A test sets this to make PollWaiting true; ClearPollFlag puts it back to false.
    bool poll = false;
    void SetFriends(const QStringList &p) override { calls << QStringLiteral("Set(%1)").arg(p.size()); }
    void UpdateFriends(const QStringList &p) override { calls << QStringLiteral("Update(%1)").arg(p.size()); }
    void FriendsGone(const QStringList &p) override { calls << QStringLiteral("Gone(%1)").arg(p.size()); }
    void HandlePollAnswer(const QStringList &p) override
    {
        calls << QStringLiteral("Poll(%1)").arg(p.size());
    }
    bool PollWaiting() const override { return poll; }
    void ClearPollFlag() override { poll = false; }
    void ShowStatus(const QString &s) override { calls << QStringLiteral("Status(%1)").arg(s); }
    void StopPollTimer() override {}
    void LoadNotifyList() override {}
    void AddToNotify(const QString &a) override { calls << QStringLiteral("Notify(%1)").arg(a); }
    // Only the alias "ami" counts as a friend, so a test picks either branch by the alias it
    // sends.
    bool IsFriend(const QString &a) const override { return a == QStringLiteral("ami"); }
};

class FakeProtection : public IProtectionLists
{
public:
    QStringList calls;
    void LogLine(const QString &t, int style, bool attention) override
    {
        // Recorded as "LogLine(text,style,attention)", in that order.
        calls << QStringLiteral("LogLine(%1,%2,%3)").arg(t).arg(style).arg(attention);
    }
    void LogServiceText(const QString &t, const QString &tag) override
    {
        calls << QStringLiteral("Service(%1,%2)").arg(t, tag);
    }
    // Counted rather than logged, so tests check how many times each ran.
    void LoadLists() override { ++loads; }
    void ShowLists() override { ++shows; }
    int loads = 0;
    int shows = 0;
};

// The program around the session: the windows follow it as in the program (SessionWindows), each
// window present or absent; what the main window follows is recorded.
class FakeHost : public ISessionWindows
{
public:
    // Follows that session from now on, with its notices at 12:00:00.
    void attach(CommandDispatcher &d)
    {
        d.setClock([] { return QStringLiteral("12:00:00"); });
        // The SessionWindows under test receives the dispatcher and this host as its
        // ISessionWindows, so its window lookups land on the fakes below.
        follower = std::make_unique<SessionWindows>(d, *this);
        using S = CommandDispatcher;
        // Every connection uses the follower as context, so Qt drops them when it is destroyed; a
        // second attach replaces the follower, and no event is then recorded twice.
        QObject *context = follower.get();
        QObject::connect(&d, &S::sessionOpened, context, [this] { events << QStringLiteral("OpenSessionWindows"); });
        // One signal records two events in this order, so tests expect both after a closed
        // session.
        QObject::connect(&d, &S::sessionClosed, context, [this] {
            events << QStringLiteral("CloseSessionWindows") << QStringLiteral("OpenDebugConsole");
        });
        QObject::connect(&d, &S::roomCaptionChanged, context, [this](const QString &c) { tabCaption = c; });
        QObject::connect(&d, &S::forcedEntryReached, context, [this] { events << QStringLiteral("showRoomWindow"); });
        QObject::connect(&d, &S::conversationOpened, context,
                         [this](const QString &ident, const QString &alias, bool byUser, const QString &ville,
                                const QString &sexe, const QString &age) {
                             // arg(ident, alias) fills %1 and %2, arg(byUser) fills %3, then
                             // ville, sexe and age fill %4 to %6.
                             events << QStringLiteral("Open(%1,%2,%3,%4,%5,%6)")
                                           .arg(ident, alias)
                                           .arg(byUser)
                                           .arg(ville, sexe, age);
                             // After recording, onOpen runs; the default creates the FakePrivate,
                             // and a test can replace or clear it so that no window opens.
                             if (onOpen)
                                 onOpen(ident, alias);
                         });
        // The index is used as given, so it is expected within 0 to 6 to fit panels.
        QObject::connect(&d, &S::statusPanelChanged, context, [this](int i, const QString &t) { panels[i] = t; });
        QObject::connect(&d, &S::identityShown, context,
                         [this](const QString &alias) { events << QStringLiteral("IdentityShown(%1)").arg(alias); });
        QObject::connect(&d, &S::accessRefused, context, [this] { events << QStringLiteral("AccessRefused"); });
        QObject::connect(&d, &S::debugLine, context, [this](const QString &t, TQelDebug kind) {
            // Stored as the kind's integer value, a colon, then the text.
            debug << QStringLiteral("%1:%2").arg(int(kind)).arg(t);
        });
        QObject::connect(&d, &S::soundWanted, context, [this](const QString &key) { sounds << key; });
        QObject::connect(&d, &S::statisticCounted, context, [this](const QString &name) { stats << name; });
        // The room window follows the session itself, as Tform_salon::followSession does.
        const auto inRoom = [this](auto show) {
            return [this, show](const auto &...args) {
                if (room)
                    show(*room, args...);
            };
        };
        QObject::connect(&d, &S::roomEntered, context, inRoom([](FakeRoom &r, const QString &n) { r.EnterRoom(n); }));
        QObject::connect(&d, &S::roomMessage, context,
                         inRoom([](FakeRoom &r, const QString &i, const QString &t, const QString &a) {
                             r.ShowRoomMessage(i, t, a);
                         }));
        QObject::connect(&d, &S::roomTextQueued, context,
                         inRoom([](FakeRoom &r, const TSalonText &t) { r.QueueRoomText(t); }));
        QObject::connect(&d, &S::membersLoaded, context, inRoom([](FakeRoom &r) { r.FlushPendingMessages(); }));
        QObject::connect(&d, &S::memberArrived, context,
                         inRoom([](FakeRoom &r, const QString &a) { r.ShowMemberArrived(a); }));
        QObject::connect(&d, &S::memberLeft, context, inRoom([](FakeRoom &r, const QString &a) { r.ShowMemberLeft(a); }));
        QObject::connect(&d, &S::forcedEntryWaiting, context, inRoom([](FakeRoom &r) { r.ShowForcedEntryWait(); }));
    }
    // What the program does when a conversation opens (the default opens its window).
    std::function<void(const QString &ident, const QString &alias)> onOpen = [this](const QString &ident,
                                                                                      const QString &alias) {
        // Each window stays alive in privates for as long as tests hold pointers from privateWith.
        privates.append(std::make_shared<FakePrivate>(ident, alias));
    };

    // --- ISessionWindows ---------------------------------------------------------------------------
    IRoomList *roomList() const override { return rooms.get(); }
    IUserSearch *userSearch() const override { return search.get(); }
    IFriends *friends() const override { return friendsWindow.get(); }
    IProtectionLists *protectionLists() const override { return protection.get(); }
    IPrivateWindow *conversationWindow(const QString &alias) const override
    {
        // Linear search by alias; when two windows share an alias, the first one added wins.
        for (const auto &p : privates) {
            if (p->alias() == alias)
                return p.get();
        }
        return nullptr;
    }
    // The cast holds because conversationWindow only returns entries of privates, all of them
    // FakePrivate.
    FakePrivate *privateWith(const QString &alias) const
    {
        return static_cast<FakePrivate *>(conversationWindow(alias));
    }

    // Each pointer may stay null; the getters then return null, standing for a window that is not
    // open.
    std::unique_ptr<FakeRoom> room;
    std::unique_ptr<FakeRoomList> rooms;
    std::unique_ptr<FakeSearch> search;
    std::unique_ptr<FakeFriends> friendsWindow;
    std::unique_ptr<FakeProtection> protection;
    QList<std::shared_ptr<FakePrivate>> privates;
    QStringList events, debug, sounds, stats;
    // One slot for each status panel index carried by statusPanelChanged.
    QString panels[7];
    QString tabCaption;
    TConfig cfg;
    // Declared last, so it is destroyed first, before the fake windows it may reach.
    std::unique_ptr<SessionWindows> follower;
};
