/*
 * Stands in for the main window in the user-search tests by implementing all five interfaces at
 * once, so one object can be passed for every collaborator that UserSearch and Tform_connectes
 * take. Lines sent to the server collect in sent, debug messages in debug as "kind:text", and
 * actions on a person in calls as "verb arguments" strings, all in the order they happen. Before a
 * call, tests set folder, the three alias sets and the two flags to steer what the queries answer.
 * Several overrides record nothing and return an empty value, so calls that reach them leave no
 * trace.
 */
#pragma once

#include "IChatOutput.h"
#include "IPersonActions.h"
#include "IProtections.h"
#include "IQuickNoteSource.h"
#include "IUserSearchHost.h"

#include <QSet>
#include <QStringList>

// Records what the user search asks of the main window.
class FakeSearchHost : public IUserSearchHost,
                       public IChatOutput,
                       public IPersonActions,
                       public IProtections,
                       public IQuickNoteSource
{
public:
    // Returned by dataFolder; the fixtures set it to a temporary folder with a trailing slash, so
    // files such as session.qel are created there.
    QString folder;
    QStringList sent;
    QStringList debug;
    // Tests compare this list whole, so an action reaching the host more or fewer times than
    // expected fails the test.
    QStringList calls;
    // These sets only answer IsIgnored, IsBanned, HasQuickNote and IgnoreList; ToggleIgnore and
    // ToggleBan record a call but leave the sets unchanged.
    QSet<QString> ignored, banned, notes;
    // Returned by notifyPollPreparing; while it is true, pressing Enter in the search window sends
    // no line.
    bool pollPreparing = false;
    // Returned by FindPrivateWindow; when true, openPrivate stops after the find and records no
    // "open" call.
    bool privateOpen = false;

    void SendLine(const QString &line) override { sent.append(line); }
    void Debug(const QString &text, TQelDebug kind) override
    {
        // The kind is written as its integer, so an expected entry reads like "1:Recherche du
        // connecté ...".
        debug.append(QString::number(int(kind)) + u':' + text);
    }
    QString dataFolder() const override { return folder; }
    bool IsIgnored(const QString &alias) const override { return ignored.contains(alias); }
    bool IsBanned(const QString &alias) const override { return banned.contains(alias); }
    void ToggleIgnore(const QString &alias) override { calls.append(QStringLiteral("ignore ") + alias); }
    void ToggleBan(const QString &alias) override { calls.append(QStringLiteral("ban ") + alias); }
    // The order follows QSet iteration, so tests must not rely on the order of this list.
    QStringList IgnoreList() const override { return QStringList(ignored.cbegin(), ignored.cend()); }
    void AddBan(const QString &) override {}
    void AddToNotify(const QString &) override {}
    bool HasQuickNote(const QString &alias) const override { return notes.contains(alias); }
    QString quickNoteText(const QString &) const override { return {}; }
    void EditQuickNote(const QString &alias) override { calls.append(QStringLiteral("note ") + alias); }
    void DeleteQuickNote(const QString &alias) override { calls.append(QStringLiteral("unnote ") + alias); }
    bool notifyPollPreparing() const override { return pollPreparing; }
    bool FindPrivateWindow(const QString &ident, const QString &pseudo) override
    {
        calls.append(QStringLiteral("find ") + ident + u' ' + pseudo);
        return privateOpen;
    }
    void OpenPrivateByMe(const QString &ident, const QString &pseudo, const QString &ville,
                         const QString &sexe, const QString &age) override
    {
        // The five values are joined with commas in parameter order, e.g. "open
        // id_zoe,zoe,Paris,0,30".
        calls.append(QStringLiteral("open ") + QStringList{ident, pseudo, ville, sexe, age}.join(u','));
    }
    void JoinRoomAndShow(const QString &room) override { calls.append(QStringLiteral("join ") + room); }
    void OpenMailCompose(const QString &pseudo) override { calls.append(QStringLiteral("mail ") + pseudo); }
    void OpenProfilePage(const QString &pseudo) override
    {
        calls.append(QStringLiteral("profile ") + pseudo);
    }
    void RequestPrivateWith(const QString &, const QString &) override {}
    void OpenBuddyPage(const QString &) override {}
};
