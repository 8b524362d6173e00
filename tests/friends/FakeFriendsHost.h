#pragma once

#include "IChatOutput.h"
#include "IFriendsHost.h"
#include "IPersonActions.h"
#include "IProtections.h"

#include <QStringList>

// Records what the friends window asks of the main window.
class FakeFriendsHost : public IFriendsHost, public IChatOutput, public IPersonActions, public IProtections
{
public:
    // Returned as-is by dataFolder; the tests give it a trailing slash.
    QString folder;
    QStringList sent;
    QStringList logs;
    // Each entry is a verb followed by its arguments, for example "find 9 b", so a whole sequence
    // of actions can be checked with one list.
    QStringList calls;
    bool connected = true;
    bool searchPending = false;
    bool searchTab = false;
    bool friendsTab = false;
    int marks = 0;
    // What FindPrivateWindow answers. While it is false, the private button goes on to
    // OpenPrivateByMe.
    bool privateOpen = false;

    void SendLine(const QString &line) override { sent.append(line); }
    QString dataFolder() const override { return folder; }
    bool isChatConnected() const override { return connected; }
    bool isSearchPending() const override { return searchPending; }
    bool isUserSearchTabSelected() const override { return searchTab; }
    bool isFriendsTabSelected() const override { return friendsTab; }
    void markFriendsTab() override { ++marks; }
    void LogLine(const QString &text, int style, bool attention) override
    {
        // Encodes the style number, then '!' for attention or a space, then the text. For example,
        // style 30 with attention gives "30!Connexion ...".
        logs.append(QString::number(style) + (attention ? u'!' : u' ') + text);
    }
    bool FindPrivateWindow(const QString &ident, const QString &pseudo) override
    {
        calls.append(QStringLiteral("find ") + ident + u' ' + pseudo);
        return privateOpen;
    }
    void OpenPrivateByMe(const QString &ident, const QString &pseudo, const QString &ville,
                         const QString &sexe, const QString &age) override
    {
        // The five fields are joined with commas, for example "open 9,b,Metz,1,40".
        calls.append(QStringLiteral("open ") + QStringList{ident, pseudo, ville, sexe, age}.join(u','));
    }
    void PartnerLeft(const QString &ident, const QString &pseudo) override
    {
        calls.append(QStringLiteral("left ") + ident + u' ' + pseudo);
    }
    void JoinRoomAndShow(const QString &room) override { calls.append(QStringLiteral("join ") + room); }
    void OpenMailCompose(const QString &pseudo) override { calls.append(QStringLiteral("mail ") + pseudo); }
    void OpenProfilePage(const QString &pseudo) override
    {
        calls.append(QStringLiteral("profile ") + pseudo);
    }
    void RequestPrivateWith(const QString &, const QString &) override {}
    void OpenBuddyPage(const QString &) override {}
    void ToggleIgnore(const QString &alias) override { calls.append(QStringLiteral("ignore ") + alias); }
    bool IsIgnored(const QString &) const override { return false; }
    bool IsBanned(const QString &) const override { return false; }
    QStringList IgnoreList() const override { return {}; }
    void ToggleBan(const QString &) override {}
    void AddBan(const QString &) override {}
    void AddToNotify(const QString &) override {}
    void ReturnFromAutoBusy() override { calls.append(QStringLiteral("back")); }
};
