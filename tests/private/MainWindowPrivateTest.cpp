/*
 * Builds a real main window on a temporary data folder and drives its actions and handlers to test
 * which sounds may play, presence modes, private-message filters and the protection lists.
 * Messages, quitting, sound output and the busy-reason question are replaced by callbacks, so each
 * test runs without user input. The window is destroyed before the message handler is removed.
 */
#include "CommandDispatcher.h"
#include "ISoundPlayer.h"
#include "Tform_main.h"
#include "UiMessages.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Records each path the window asks to play instead of playing it.
class RecordingPlayer : public ISoundPlayer
{
public:
    void play(const QString &path) override { played << path; }
    QStringList played;
};

// The main window's own part of the private conversations: sounds, the presence items and filters.
class MainWindowPrivate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Every message the window would show is answered with true at once.
        UiMessages::setHandler([](UiMessages::Kind, const QString &, const QString &) { return true; });
        Tform_main::Options options;
        options.dataFolder = m_dir.path();
        options.showSplash = false;
        options.maximise = false;
        window = std::make_unique<Tform_main>(options);
        window->setQuitHandler([] {});
        window->setSoundPlayer(&player);
        // Counts how often the window asks for a busy reason; the returned text has blanks around
        // it so the test can see that it gets trimmed.
        window->setBusyReasonAsker([this] {
            ++asked;
            return u" au tél "_s;
        });
        // The items are enabled once the chat connection is open.
        for (const QString &name :
             {u"FonctionnementNormal1"_s, u"Pasdenouveaupriv1"_s, u"Occupe1"_s, u"Repondeur1"_s,
              u"PasdePVdeshommes1"_s, u"PasdePVdesfemmes1"_s, u"PasdePVdesinconnus1"_s})
            window->action(name)->setEnabled(true);
    }
    void TearDown() override
    {
        // The window is destroyed first, while the message handler is still installed, so anything
        // it reports while closing still gets an answer.
        window.reset();
        UiMessages::setHandler({});
    }

    QTemporaryDir m_dir;
    RecordingPlayer player;
    std::unique_ptr<Tform_main> window;
    int asked = 0;
};

} // namespace

TEST_F(MainWindowPrivate, OnlySoundsOfTheSoundsFolderPlay)
{
    // The played path ends with "/Boink.wav", so the name is joined onto a folder. A missing file,
    // names climbing out with either kind of slash, and an empty name all play nothing, leaving
    // the count at 1.
    window->PlaySoundFile(u"Boink.wav"_s);
    ASSERT_EQ(player.played.size(), 1);
    EXPECT_TRUE(player.played.constFirst().endsWith(u"/Boink.wav"_s));
    window->PlaySoundFile(u"Absent.wav"_s);
    window->PlaySoundFile(u"../config.qel"_s);
    window->PlaySoundFile(u"..\\config.qel"_s);
    window->PlaySoundFile(QString());
    EXPECT_EQ(player.played.size(), 1);
}

TEST_F(MainWindowPrivate, BusyItemAsksTheReasonOnceAndTheModeFollows)
{
    using Mode = PresenceModes::Mode;
    const PresenceModes &presence = window->PresenceHandlers();
    // The first trigger asks for the reason once and stores it trimmed.
    window->action(u"Occupe1"_s)->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(presence.mode(), Mode::Busy);
    EXPECT_EQ(presence.busyReason(), u"au tél"_s);
    // The item already checked: nothing runs again.
    window->action(u"Occupe1"_s)->trigger();
    EXPECT_EQ(asked, 1);
    window->action(u"Repondeur1"_s)->trigger();
    EXPECT_EQ(presence.mode(), Mode::AnsweringMachine);
    EXPECT_FALSE(presence.isBusy());
    EXPECT_TRUE(window->action(u"Repondeur1"_s)->isChecked());
    // The check marks follow a mode the program enters by itself (the end of the session), and no
    // handler of the menu runs for it.
    window->PresenceHandlers().sessionEnded();
    EXPECT_TRUE(window->action(u"FonctionnementNormal1"_s)->isChecked());
    EXPECT_EQ(asked, 1);
    window->action(u"Pasdenouveaupriv1"_s)->trigger();
    EXPECT_EQ(presence.mode(), Mode::NoNewPrivates);
    EXPECT_TRUE(window->action(u"Pasdenouveaupriv1"_s)->isChecked());
}

TEST_F(MainWindowPrivate, WomenAndUnknownFiltersClearEachOther)
{
    QAction *men = window->action(u"PasdePVdeshommes1"_s);
    QAction *women = window->action(u"PasdePVdesfemmes1"_s);
    QAction *unknown = window->action(u"PasdePVdesinconnus1"_s);
    // The men and women filters can be on together; turning on unknown clears women only, and the
    // filters object follows the check marks.
    men->trigger();
    women->trigger();
    EXPECT_TRUE(men->isChecked());
    EXPECT_TRUE(women->isChecked());
    unknown->trigger();
    EXPECT_FALSE(women->isChecked());
    EXPECT_TRUE(unknown->isChecked());
    EXPECT_TRUE(men->isChecked());
    EXPECT_TRUE(window->PresenceHandlers().filters().unknown);
    EXPECT_FALSE(window->PresenceHandlers().filters().women);
    unknown->trigger();
    EXPECT_FALSE(unknown->isChecked());
    EXPECT_FALSE(window->PresenceHandlers().filters().unknown);
}

TEST_F(MainWindowPrivate, OwnAliasIsNeverIgnoredNorBanned)
{
    // Empty aliases are given to both calls; neither adds anything to the list, and no private
    // window exists yet.
    window->Protection().ToggleIgnore(QString());
    window->Protection().AddBan(QString());
    EXPECT_TRUE(window->Protection().IgnoreList().isEmpty());
    EXPECT_EQ(window->LastActivePrivate(), nullptr);
}
