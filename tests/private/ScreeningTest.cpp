/*
 * Checks how incoming privates are screened and how ignores, bans, anti-spam patterns and presence
 * modes behave, over a CommandDispatcher built on a FakeSession and a FakeHost.
 * PrivateScreening::Screen takes the sender's identifier, nickname and sex code, the text and the
 * presence filters, and returns whether a conversation opens, sending automatic answers or ignore
 * lines on the way. Every line written is gathered by sent() from both the session and the
 * dispatcher's send cache, and the tests compare it with expected protocol lines. The ban and
 * anti-spam lists live in files in a temporary data folder, and anti-spam patterns count for
 * screening only once ProtectionState has loaded them.
 */
#include "../controller/DispatcherFakes.h"

#include <CommandDispatcher.h>
#include <DataFolder.h>
#include <LineListFile.h>
#include <PresenceModes.h>
#include <PrivateScreening.h>
#include <MemberModel.h>
#include <ProtectionState.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The screening, protections and presence modes over a recording main window and session. Lines
// go out directly (the send cache writes its first lines at once; each test resets the count).
class Screening : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        DataFolder::setPath(m_dir.path());
        // Moi, compte and 900 are the user's own alias, pseudo and identifier, which screening and
        // the protection calls refuse to act on; dispo is the status busy mode saves and restores.
        session.identity.setPseudo(u"compte"_s);
        session.identity.setAlias(u"Moi"_s);
        session.identity.setChatID(u"900"_s);
        session.identity.setStatus(u"dispo"_s);
        // The protection and room fakes record log calls and list refreshes; some tests reset the
        // protection one to show the lists work without that window.
        host.protection = std::make_unique<FakeProtection>();
        host.room = std::make_unique<FakeRoom>();
        host.attach(dispatcher);
        dispatcher.Cache().setNotInChat(false);
    }

    // Lines written since the last call.
    QStringList sent()
    {
        // Session lines come first, then the cache's, so expected lists follow that order;
        // clearing both and resetting the direct count makes the next call start from nothing.
        QStringList lines = session.written;
        lines += dispatcher.Cache().lines();
        session.written.clear();
        dispatcher.Cache().clear();
        dispatcher.Cache().resetDirectCount();
        return lines;
    }

    // Defaults: sex code 1, which the men filter catches, a conversation the user did not open,
    // and sender identifier 42; the filters are whatever the presence modes hold now.
    bool screen(const QString &alias, const QString &text, const QString &sexe = u"1"_s,
                bool userOpened = false, const QString &ident = u"42"_s)
    {
        return screening.Screen(ident, alias, userOpened, text, sexe, presence.filters());
    }

    // The ban list and the anti-spam patterns as the files hold them, read as the session's windows
    // open.
    void lists(const QStringList &bans, const QStringList &antiSpam)
    {
        // Both files are written as LineListFile formats them, in Latin-1, then loaded, because
        // screening uses the loaded lists rather than the files.
        ASSERT_TRUE(testsupport::writeFile(DataFolder::file(u"BANS.qel"_s), LineListFile::format(bans).toLatin1()));
        ASSERT_TRUE(
            testsupport::writeFile(DataFolder::file(u"AntiSpam.QEL"_s), LineListFile::format(antiSpam).toLatin1()));
        protection.LoadLists();
    }

    QStringList bansOnDisk() const
    {
        // Reads BANS.qel afresh, so tests see what reached the disk rather than the list in
        // memory.
        LineListFile file = LineListFile::inDataFolder(u"BANS.qel"_s);
        file.load();
        return file.entries();
    }

    QTemporaryDir m_dir;
    FakeSession session;
    FakeHost host;
    // The order of these members matters: the dispatcher is built first, then the protection and
    // presence references point into it and the screening is built from it.
    CommandDispatcher dispatcher{session, host.cfg};
    ProtectionState &protection = dispatcher.protection();
    PrivateScreening screening{dispatcher, session, protection};
    PresenceModes &presence = dispatcher.presence();
};

} // namespace

TEST_F(Screening, OrdinaryMessageOpens)
{
    // An ordinary text from a sender no filter catches opens the conversation, with no line sent
    // and nothing logged.
    EXPECT_TRUE(screen(u"Julie"_s, u"0100salut"_s));
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(host.protection->calls.isEmpty());
}

TEST_F(Screening, OwnIdentifierAndClientNoticesAreDropped)
{
    // Messages from the own identifier 900 are refused, and so are texts with ::XZV.:: or !rap
    // after the 0100 prefix, all without a line sent.
    EXPECT_FALSE(screen(u"Moi"_s, u"0100salut"_s, u"1"_s, false, u"900"_s));
    EXPECT_FALSE(screen(u"Julie"_s, u"0100::XZV.::info"_s));
    EXPECT_FALSE(screen(u"Julie"_s, u"0100!rapJ'utilise OrbeliaTchat 1.4"_s));
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(Screening, AntiSpamIgnoresEvenABannedSenderWithoutTheBannedAnswer)
{
    lists({u"Spammeur"_s}, {u"*casino*"_s});
    // *casino* matches CASINO, so patterns ignore case; the sender is ignored with no banned
    // auto-reply although on the ban list, and the event is logged.
    EXPECT_FALSE(screen(u"Spammeur"_s, u"0100Venez au CASINO en ligne"_s));
    EXPECT_EQ(sent(), QStringList{u"18\t0\tSpammeur:0"_s});
    EXPECT_EQ(host.protection->calls,
              QStringList{u"LogLine([12:00:00] Anti-Spam : Ignore de Spammeur,32,0)"_s});
    EXPECT_TRUE(protection.IsIgnored(u"Spammeur"_s));
}

TEST_F(Screening, AntiSpamPatternMustMatchTheWholeText)
{
    // Without stars the pattern must equal the whole text, so le casino passes.
    lists({}, {u"casino"_s});
    EXPECT_TRUE(screen(u"Julie"_s, u"0100le casino"_s));
}

// The patterns are the session's, read from AntiSpam.QEL when the session's windows open; the
// protection lists window only shows them.
TEST_F(Screening, AntiSpamPatternsAreTheFilesOnceLoaded)
{
    // With no protection window, the pattern on disk changes nothing until LoadLists reads it.
    host.protection.reset();
    ASSERT_TRUE(testsupport::writeFile(DataFolder::file(u"AntiSpam.QEL"_s), "*casino*\r\n"));
    EXPECT_TRUE(screen(u"Julie"_s, u"0100casino"_s));
    EXPECT_TRUE(sent().isEmpty());
    protection.LoadLists();
    EXPECT_FALSE(screen(u"Julie"_s, u"0100casino"_s));
    EXPECT_EQ(sent(), QStringList{u"18\t0\tJulie:0"_s});
}

TEST_F(Screening, BannedPersonGetsExactlyOneBannedAnswer)
{
    lists({u"Relou"_s}, {});
    // The first message gets the banned auto-reply to identifier 42 and then the ignore line; the
    // sender is now ignored, so the second is dropped without a word.
    EXPECT_FALSE(screen(u"Relou"_s, u"0100coucou"_s));
    EXPECT_EQ(sent(),
              (QStringList{u"72\t42\t0102[AUTO-REPLY] - BANNED! - Moi ne souhaite pas recevoir vos messages, "
                           u"vous êtes sur la liste Auto-Ignore"_s,
                           u"18\t0\tRelou:0"_s}));
    EXPECT_EQ(host.protection->calls,
              QStringList{u"LogLine([12:00:00] Auto-Ignore de Relou, Texte: coucou,32,1)"_s});
    EXPECT_FALSE(screen(u"Relou"_s, u"0100encore"_s));
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(Screening, BanComparesExactly)
{
    // The ban check is case-sensitive, so relou does not stop Relou, unlike AddBan's duplicate
    // check, which ignores case.
    lists({u"relou"_s}, {});
    EXPECT_TRUE(screen(u"Relou"_s, u"0100coucou"_s));
}

TEST_F(Screening, MenFilterAnswersOncePerPeriod)
{
    // With men filtered, the sex code 1 sender gets one auto-reply; later messages are refused
    // silently until the answered list is emptied, though each one is logged.
    presence.toggleMen();
    EXPECT_FALSE(screen(u"Marc"_s, u"0100salut"_s, u"1"_s));
    EXPECT_EQ(sent(), QStringList{u"72\t42\t0102[AUTO-REPLY] Moi n'accepte pas les privés."_s});
    EXPECT_FALSE(screen(u"Marc"_s, u"0100tu es là ?"_s, u"1"_s));
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(host.protection->calls.size(), 2); // both logged
    // The 30-second timer empties the answered list.
    dispatcher.TimerVerifConnexTimer();
    sent();
    EXPECT_FALSE(screen(u"Marc"_s, u"0100re"_s, u"1"_s));
    EXPECT_EQ(sent(), QStringList{u"72\t42\t0102[AUTO-REPLY] Moi n'accepte pas les privés."_s});
    // Women still come through.
    EXPECT_TRUE(screen(u"Julie"_s, u"0100salut"_s, u"0"_s));
}

TEST_F(Screening, AnotherClientsFilterAnswerIsNotLoggedAndAnsweredOnce)
{
    // A text that is itself another client's auto-reply is refused without logging, and only one
    // line goes out for the two.
    presence.toggleWomen();
    const QString theirs = u"0102[AUTO-REPLY] Julie n'accepte pas les privés."_s;
    EXPECT_FALSE(screen(u"Julie"_s, theirs, u"0"_s));
    EXPECT_FALSE(screen(u"Julie"_s, theirs, u"0"_s));
    EXPECT_EQ(sent().size(), 1);
    EXPECT_TRUE(host.protection->calls.isEmpty());
}

TEST_F(Screening, FilterLogFollowsTheSetting)
{
    // With AfficheFiltre off the refusal is not logged, yet the auto-reply still goes out; the
    // unknown filter catches the sex code -1.
    host.cfg.AfficheFiltre = false;
    presence.toggleUnknown();
    EXPECT_FALSE(screen(u"Anon"_s, u"0100salut"_s, u"-1"_s));
    EXPECT_TRUE(host.protection->calls.isEmpty());
    EXPECT_EQ(sent().size(), 1);
}

TEST_F(Screening, FilterSkippedForUserOpenedAndOpenConversations)
{
    presence.toggleMen();
    // A conversation the user opens passes even the men filter, with empty text.
    EXPECT_TRUE(screen(u"Marc"_s, QString(), u"1"_s, true));
    // Paul has a conversation open under his nickname.
    dispatcher.correspondents().open(u"Paul"_s);
    // Paul came back with a new identifier: his window is found by his nickname, and no filter
    // answers him.
    EXPECT_TRUE(screen(u"Paul"_s, u"0100re"_s, u"1"_s, false, u"4300"_s));
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(Screening, FilterRadioGroupQuirk)
{
    // Women and unknown exclude each other: turning one on turns the other off, while men is set
    // on its own; turning women off leaves unknown off as well.
    presence.toggleWomen();
    presence.toggleUnknown();
    EXPECT_FALSE(presence.filters().women);
    EXPECT_TRUE(presence.filters().unknown);
    presence.toggleWomen();
    EXPECT_TRUE(presence.filters().women);
    EXPECT_FALSE(presence.filters().unknown);
    presence.toggleMen();
    EXPECT_TRUE(presence.filters().men);
    EXPECT_TRUE(presence.filters().women);
    presence.toggleWomen();
    EXPECT_FALSE(presence.filters().women);
    EXPECT_FALSE(presence.filters().unknown);
}

TEST_F(Screening, IgnoredSenderIsDropped)
{
    // ToggleIgnore sends its own line, which sent() discards before the check.
    protection.ToggleIgnore(u"Julie"_s);
    sent();
    EXPECT_FALSE(screen(u"Julie"_s, u"0100salut"_s));
    EXPECT_TRUE(sent().isEmpty());
}

// --- Ignores and bans -------------------------------------------------------------------------------

TEST_F(Screening, TogglingOnesOwnAliasOrPseudoDoesNothing)
{
    // The own alias, the own pseudo and an empty name are refused by every call: nothing is
    // ignored, written, sent or counted.
    for (const QString &own : {u"Moi"_s, u"compte"_s, QString()}) {
        protection.ToggleIgnore(own);
        protection.ToggleBan(own);
        protection.AddBan(own);
        protection.Ignore(own);
        EXPECT_FALSE(protection.IsIgnored(own));
    }
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(bansOnDisk().isEmpty());
    EXPECT_TRUE(host.stats.isEmpty());
}

TEST_F(Screening, ToggleIgnoreTellsTheServiceAndTheRoom)
{
    MemberModel &members = dispatcher.members();
    // Julie joins the room so that her row's IgnoredRole can be read.
    members.AddMembers({u"0"_s, u"7"_s, u"0"_s, u"Julie"_s, u"0"_s, u"25"_s, u"0"_s, u"Lyon"_s, u"x"_s, QString()},
                       true);
    const auto ignoredInTheRoom = [&members] {
        return members.index(members.rowOfPseudo(u"Julie"_s)).data(MemberModel::IgnoredRole).toBool();
    };
    QSignalSpy changes(&dispatcher, &CommandDispatcher::ignoresChanged);
    // Each toggle sends one line, flips the room row and emits ignoresChanged; IsIgnored compares
    // case-sensitively, so julie stays unignored.
    protection.ToggleIgnore(u"Julie"_s);
    EXPECT_TRUE(protection.IsIgnored(u"Julie"_s));
    EXPECT_FALSE(protection.IsIgnored(u"julie"_s));
    EXPECT_TRUE(ignoredInTheRoom());
    protection.ToggleIgnore(u"Julie"_s);
    EXPECT_FALSE(protection.IsIgnored(u"Julie"_s));
    EXPECT_FALSE(ignoredInTheRoom());
    EXPECT_EQ(sent(), (QStringList{u"18\t0\tJulie:0"_s, u"18\t1\tJulie:0"_s}));
    EXPECT_EQ(changes.size(), 2);
}

TEST_F(Screening, UnignoreOfSomeoneNotIgnoredChangesNothing)
{
    QSignalSpy changes(&dispatcher, &CommandDispatcher::ignoresChanged);
    // Unignoring someone not ignored emits no signal and leaves the list empty.
    protection.Unignore(u"Julie"_s);
    EXPECT_EQ(changes.size(), 0);
    EXPECT_TRUE(protection.IgnoreList().isEmpty());
}

TEST_F(Screening, AddBanWritesTheFileCountsOnceAndIgnores)
{
    // A first ban writes the file, updates the list, refreshes the protection window once, counts
    // NbrGiveBan once and ignores the person.
    protection.AddBan(u"Relou"_s);
    EXPECT_EQ(bansOnDisk(), QStringList{u"Relou"_s});
    EXPECT_EQ(protection.bannedList(), QStringList{u"Relou"_s});
    EXPECT_EQ(host.protection->shows, 1) << "the protection lists window shows the new list";
    EXPECT_EQ(host.stats, QStringList{u"NbrGiveBan"_s});
    EXPECT_EQ(sent(), QStringList{u"18\t0\tRelou:0"_s});
    // Already there, whatever the case: nothing more.
    protection.AddBan(u"RELOU"_s);
    EXPECT_EQ(bansOnDisk(), QStringList{u"Relou"_s});
    EXPECT_EQ(host.stats.size(), 1);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(Screening, AddBanKeepsEntriesOtherWindowsWrote)
{
    // The file already holds Ancien; AddBan adds to what is on disk, so entries written elsewhere
    // survive.
    ASSERT_TRUE(testsupport::writeFile(DataFolder::file(u"BANS.qel"_s), "Ancien\r\n"));
    protection.AddBan(u"Nouveau"_s);
    EXPECT_EQ(bansOnDisk(), (QStringList{u"Ancien"_s, u"Nouveau"_s}));
}

TEST_F(Screening, ToggleBanBansThenLiftsTheBan)
{
    // The first toggle bans and ignores; the second takes the ban out of the file and lifts the
    // ignore, each sending one line.
    protection.ToggleBan(u"Relou"_s);
    EXPECT_EQ(bansOnDisk(), QStringList{u"Relou"_s});
    EXPECT_TRUE(protection.IsBanned(u"Relou"_s));
    EXPECT_TRUE(protection.IsIgnored(u"Relou"_s));
    EXPECT_EQ(host.stats, QStringList{u"NbrGiveBan"_s});
    protection.ToggleBan(u"Relou"_s);
    EXPECT_TRUE(bansOnDisk().isEmpty());
    EXPECT_FALSE(protection.IsBanned(u"Relou"_s));
    EXPECT_FALSE(protection.IsIgnored(u"Relou"_s));
    EXPECT_EQ(sent(), (QStringList{u"18\t0\tRelou:0"_s, u"18\t1\tRelou:0"_s}));
}

// The bans are the session's: a ban counts whether the protection lists window is open or not.
TEST_F(Screening, ABanCountsWithoutTheProtectionWindow)
{
    // With the protection window gone, the ban is still written and counts.
    host.protection.reset();
    protection.AddBan(u"Relou"_s);
    EXPECT_EQ(bansOnDisk(), QStringList{u"Relou"_s});
    EXPECT_TRUE(protection.IsBanned(u"Relou"_s));
}

TEST_F(Screening, RemovingABanWritesTheFileAndLiftsItsIgnore)
{
    // bob is banned and ignored, carl only ignored, and *x* is a pattern.
    lists({u"bob"_s, u"*x*"_s, u"eve"_s}, {});
    protection.ToggleIgnore(u"bob"_s);
    protection.ToggleIgnore(u"carl"_s);
    sent();
    // RemoveBan returns the removed entry, rewrites the file and lifts bob's ignore, leaving
    // carl's.
    EXPECT_EQ(protection.RemoveBan(0), u"bob"_s);
    EXPECT_EQ(bansOnDisk(), (QStringList{u"*x*"_s, u"eve"_s}));
    EXPECT_EQ(protection.IgnoreList(), QStringList{u"carl"_s});
    EXPECT_EQ(sent(), QStringList{u"18\t1\tbob:0"_s});
    // A pattern leaves the ignores alone unless it is itself an ignored nickname; a bad row does
    // nothing.
    EXPECT_EQ(protection.RemoveBan(0), u"*x*"_s);
    // Row 5 is past the end, so it returns an empty string, changes nothing and sets no list
    // error.
    EXPECT_EQ(protection.RemoveBan(5), QString());
    EXPECT_EQ(protection.IgnoreList(), QStringList{u"carl"_s});
    EXPECT_EQ(protection.bannedList(), QStringList{u"eve"_s});
    EXPECT_TRUE(protection.listError().isEmpty());
}

TEST_F(Screening, SpamWordsAddedOnceIgnoringCaseAndWritten)
{
    lists({}, {u"spam"_s});
    // SPAM duplicates spam ignoring case, and empty or multi-line words are refused; only *casino*
    // is added, appended and written to AntiSpam.QEL.
    EXPECT_FALSE(protection.AddSpamWord(u"SPAM"_s));
    EXPECT_FALSE(protection.AddSpamWord(QString()));
    EXPECT_FALSE(protection.AddSpamWord(u"deux\nlignes"_s));
    EXPECT_TRUE(protection.AddSpamWord(u"*casino*"_s));
    EXPECT_EQ(protection.antiSpamList(), (QStringList{u"spam"_s, u"*casino*"_s}));
    LineListFile file(DataFolder::file(u"AntiSpam.QEL"_s));
    ASSERT_TRUE(file.load());
    EXPECT_EQ(file.entries(), (QStringList{u"spam"_s, u"*casino*"_s}));
    // Removing a row rewrites the file at once.
    EXPECT_EQ(protection.RemoveSpamWord(0), u"spam"_s);
    ASSERT_TRUE(file.load());
    EXPECT_EQ(file.entries(), QStringList{u"*casino*"_s});
}

TEST_F(Screening, AddToNotifyGoesToTheFriendsWindowWhenItExists)
{
    // Without a friends window the first call reaches no recorder; once the window exists the
    // second is passed on, so one call is seen.
    protection.AddToNotify(u"Julie"_s);
    host.friendsWindow = std::make_unique<FakeFriends>();
    protection.AddToNotify(u"Julie"_s);
    EXPECT_EQ(host.friendsWindow->calls, QStringList{u"Notify(Julie)"_s});
}

// --- Presence modes ---------------------------------------------------------------------------------

TEST_F(Screening, NoNewPrivatesWithoutWindowsSends26Then19)
{
    using Mode = PresenceModes::Mode;
    // Entering the mode sends two lines; the second lists the identifiers passed in, here none,
    // each followed by a tab.
    presence.enter(Mode::NoNewPrivates);
    EXPECT_EQ(sent(), (QStringList{u"26\t2"_s, u"19\t0\t"_s}));
    EXPECT_EQ(presence.mode(), Mode::NoNewPrivates);
    // Chosen again, the mode already in force sends nothing.
    presence.enter(Mode::NoNewPrivates, PresenceModes::Origin::User, {}, {u"41"_s});
    EXPECT_TRUE(sent().isEmpty());
    presence.enter(Mode::Normal);
    sent();
    // After going back to normal, the identifiers 41 and 42 are listed in the second line.
    presence.enter(Mode::NoNewPrivates, PresenceModes::Origin::User, {}, {u"41"_s, u"42"_s});
    EXPECT_EQ(sent(), (QStringList{u"26\t2"_s, u"19\t0\t41\t42\t"_s}));
}

TEST_F(Screening, BusyWithAnEmptyReasonAndBack)
{
    // A blank reason is trimmed to nothing, so the status text keeps only its trailing space; the
    // prior status dispo is saved.
    presence.enter(PresenceModes::Mode::Busy, PresenceModes::Origin::User, u"   "_s);
    EXPECT_EQ(sent(), (QStringList{u"26\t64"_s, u"84\toccupé(e) "_s}));
    EXPECT_TRUE(presence.isBusy());
    EXPECT_EQ(presence.mode(), PresenceModes::Mode::Busy);
    EXPECT_EQ(presence.savedStatus(), u"dispo"_s);
    // The service echoes the new status; going back restores the saved one.
    session.identity.setStatus(u"occupé(e) "_s);
    presence.enter(PresenceModes::Mode::Normal);
    EXPECT_EQ(sent(), (QStringList{u"84\tdispo"_s, u"26\t0"_s}));
    EXPECT_FALSE(presence.isBusy());
    EXPECT_EQ(presence.mode(), PresenceModes::Mode::Normal);
    EXPECT_TRUE(presence.savedStatus().isEmpty());
}

TEST_F(Screening, BusyReasonIsTrimmedAndKept)
{
    presence.enter(PresenceModes::Mode::Busy, PresenceModes::Origin::User, u"  au tél  "_s);
    EXPECT_EQ(sent(), (QStringList{u"26\t64"_s, u"84\toccupé(e) au tél"_s}));
    EXPECT_EQ(presence.busyReason(), u"au tél"_s);
}

TEST_F(Screening, NoStatusIsRestoredWhenNoneWasSaved)
{
    // No status was saved, so neither entering nor leaving this mode sends a status line.
    presence.enter(PresenceModes::Mode::AnsweringMachine);
    EXPECT_EQ(sent(), QStringList{u"26\t0"_s});
    EXPECT_EQ(presence.mode(), PresenceModes::Mode::AnsweringMachine);
    presence.enter(PresenceModes::Mode::Normal);
    EXPECT_EQ(sent(), QStringList{u"26\t0"_s});
}

TEST_F(Screening, EmptyStatusSavedBeforeBusyComesBack)
{
    session.identity.setStatus(QString());
    // An empty status still counts as saved: the answering machine sends it back as an empty
    // status line before the mode line.
    presence.enter(PresenceModes::Mode::Busy, PresenceModes::Origin::User, u"x"_s);
    session.identity.setStatus(u"occupé(e) x"_s);
    sent();
    presence.enter(PresenceModes::Mode::AnsweringMachine);
    EXPECT_EQ(sent(), (QStringList{u"84\t"_s, u"26\t0"_s}));
}

// After a reconnection the mode in force goes to the service again, as the menu would send it; the
// normal mode sends nothing.
TEST_F(Screening, AReconnectionSendsTheModeInForceAgain)
{
    using Mode = PresenceModes::Mode;
    // Each case lists what a reconnection sends for that mode, once the user's own entry has been
    // discarded.
    const struct {
        Mode mode;
        QStringList lines;
    } cases[] = {
        {Mode::Normal, {}},
        {Mode::NoNewPrivates, {u"26\t0"_s, u"26\t2"_s, u"19\t0\t41\t"_s}},
        {Mode::AnsweringMachine, {u"26\t0"_s, u"26\t0"_s}},
        {Mode::Busy, {u"26\t64"_s, u"84\toccupé(e) en réunion"_s}},
    };
    for (const auto &c : cases) {
        // Each case starts with sessionEnded, then enters the mode as the user with reason en
        // réunion and identifier 41, and discards those lines.
        presence.sessionEnded();
        presence.enter(c.mode, PresenceModes::Origin::User, u"en réunion"_s, {u"41"_s});
        sent();
        // Re-entering the same mode with Origin::Reconnection sends it again, unlike a repeated
        // user choice, which sends nothing; normal mode still sends nothing.
        presence.enter(presence.mode(), PresenceModes::Origin::Reconnection, {}, {u"41"_s});
        EXPECT_EQ(sent(), c.lines) << int(c.mode);
        EXPECT_EQ(presence.mode(), c.mode);
    }
}
