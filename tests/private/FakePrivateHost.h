/*
 * Stands in for every host interface a PrivateConversation takes. Outgoing lines, played sounds,
 * debug text and menu requests are appended to public lists, and integer fields count attention
 * signals, activity, repaints and window events. Tests set cfg, folder, mode, macros, idents and
 * the other public fields before driving a conversation, then read back what was recorded. Actions
 * the conversation tests do not inspect are left empty or return false.
 */
#pragma once

#include <IChatOutput.h>
#include <ICorrespondents.h>
#include <IPersonActions.h>
#include <IProtections.h>
#include <IRoomHost.h>
#include <SoundChoices.h>
#include <TConfig.h>

#include <QMap>
#include <QStringList>

#include <optional>

// The main window as a private conversation sees it: records what is sent, played and counted.
class FakePrivateHost : public IRoomHost,
                        public IChatOutput,
                        public ICorrespondents,
                        public IPersonActions,
                        public IProtections
{
public:
    void SendLine(const QString &line) override { sent << line; }
    // The correspondents known on this connection, and those the conversation asked to look for.
    QString currentIdent(const QString &alias) const override { return idents.value(alias); }
    void lookFor(const QString &alias) override { lookedFor << alias; }
    QString ownAlias() const override { return QStringLiteral("Moi"); }
    QString ownIdent() const override { return QStringLiteral("900"); }
    const TConfig &config() const override { return cfg; }
    QString dataFolder() const override { return folder; }
    bool IsIgnored(const QString &alias) const override { return ignored.contains(alias); }
    // removeOne returns false when the alias was not listed, and only then is it added, so two
    // calls put the list back as it was; each call is also recorded in calls.
    void ToggleIgnore(const QString &alias) override
    {
        calls << QStringLiteral("ToggleIgnore(%1)").arg(alias);
        if (!ignored.removeOne(alias))
            ignored << alias;
    }
    void AddBan(const QString &alias) override { calls << QStringLiteral("AddBan(%1)").arg(alias); }
    void AddToNotify(const QString &alias) override { calls << QStringLiteral("AddToNotify(%1)").arg(alias); }
    bool IsBanned(const QString &) const override { return false; }
    void ToggleBan(const QString &) override {}
    QStringList IgnoreList() const override { return ignored; }
    bool FindPrivateWindow(const QString &, const QString &) override { return false; }
    void OpenPrivateByMe(const QString &, const QString &, const QString &, const QString &,
                         const QString &) override
    {
    }
    void RequestPrivateWith(const QString &, const QString &) override {}
    void OpenMailCompose(const QString &p) override { calls << QStringLiteral("Mail(%1)").arg(p); }
    void OpenProfilePage(const QString &p) override { calls << QStringLiteral("Profile(%1)").arg(p); }
    void OpenBuddyPage(const QString &) override {}
    void JoinRoomAndShow(const QString &) override {}
    void PlaySoundFile(const QString &fileName) override { sounds << fileName; }
    // Read from the data folder on the first question, as the main window reads them at start-up.
    const SoundChoices &soundChoices() const override
    {
        // The optional is mutable because this getter is const. The choices are built and loaded
        // once, on the first call, so sons.qel written before that call is used, while later file
        // changes need an explicit choices->load().
        if (!choices) {
            choices.emplace(folder);
            choices->load();
        }
        return *choices;
    }
    void ReturnFromAutoBusy() override { ++activity; }
    bool isRoomTabSelected() const override { return false; }
    bool isApplicationActive() const override { return appActive; }
    void repaintTabs() override { ++repaints; }
    void AddFavouriteRoom(const QString &) override {}

    QString ownSexCode() const override { return QStringLiteral("0"); }
    QString ownAge() const override { return QStringLiteral("30"); }
    QString ownCity() const override { return QStringLiteral("Lyon"); }
    int presenceMode() const override { return mode; }
    // The name is lower-cased before lookup, so keys in macros must be lower case to match any
    // capitalisation the conversation passes.
    QString ExpandMacro(const QString &name) const override { return macros.value(name.toLower()); }
    bool IsFriend(const QString &alias) const override { return friendsList.contains(alias); }
    void AttentionSignal() override { ++attention; }
    QStringList soundList() const override { return soundFiles; }
    void CountPrivateLine(int words) override { counted << words; }
    void OpenPreferences(int page) override { calls << QStringLiteral("Preferences(%1)").arg(page); }
    void PrivateWindowActivated(QWidget *) override { ++activations; }
    void ClosePrivateWindow(QWidget *) override { ++closes; }
    void DebugText(const QString &text) override { debug << text; }

    TConfig cfg;
    QString folder;
    QStringList sent, sounds, calls, debug, ignored, friendsList, soundFiles;
    QList<int> counted;
    QMap<QString, QString> macros;
    // Starts with one alias known under an identifier, so a conversation with that peer can send
    // lines without further setup.
    QMap<QString, QString> idents{{QStringLiteral("Julie"), QStringLiteral("4711")}};
    QStringList lookedFor;
    mutable std::optional<SoundChoices> choices;
    // Presence mode reported to the conversation; the tests use 1 and 3 to reach the
    // no-new-private and answering-machine behaviour.
    int mode = 0;
    int activity = 0;
    int attention = 0;
    int repaints = 0;
    int activations = 0;
    int closes = 0;
    // Whether the application counts as active; tests set it false to see AttentionSignal called.
    bool appActive = true;
};
