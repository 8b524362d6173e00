/*
 * Drives the main window's preferences dialog, a modal Tform_config, through the actions and
 * buttons that open it. Opening it blocks in the dialog's own event loop, so whileOpen queues the
 * test's steps beforehand on a zero-delay timer. Those steps run inside that loop, and a dialog
 * still open afterwards is rejected so the opening call returns. Each test gets a main window on a
 * fresh temporary data folder, with every UI message answered at once.
 */
#include "IniFile.h"
#include "SoundChoices.h"
#include "Tform_config.h"
#include "Tform_connex.h"
#include "Tform_main.h"
#include "UiMessages.h"
#include "WidgetLookup.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

class MainWindowPreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Every message or question is answered true without a box, so nothing modal but the
        // dialog can block.
        UiMessages::setHandler([](UiMessages::Kind, const QString &, const QString &) { return true; });
        Tform_main::Options options;
        options.dataFolder = m_dir.path();
        options.showSplash = false;
        options.maximise = false;
        m_window = std::make_unique<Tform_main>(options);
        m_window->setQuitHandler([] {});
    }
    void TearDown() override
    {
        // The window is destroyed before the handler is cleared, so it can still send messages
        // while closing.
        m_window.reset();
        UiMessages::setHandler({});
    }
    // Runs what is given while the modal dialog is open; a dialog still open afterwards is closed,
    // so a failing test never hangs.
    void whileOpen(const std::function<void(Tform_config *)> &step)
    {
        // Must be called before the call that opens the dialog, because the timer fires only once
        // that call's modal loop is running.
        QTimer::singleShot(0, m_window.get(), [this, step] {
            Tform_config *dialog = m_window->ConfigDialog();
            EXPECT_TRUE(dialog);
            if (!dialog)
                return;
            step(dialog);
            if (m_window->ConfigDialog())
                m_window->ConfigDialog()->reject();
        });
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Tform_main> m_window;
};

TEST_F(MainWindowPreferencesTest, APrivateWindowsButtonSwitchesTheOpenDialogToEasyPhrases)
{
    int before = -1;
    int after = -1;
    Tform_config *first = nullptr;
    Tform_config *second = nullptr;
    whileOpen([&](Tform_config *dialog) {
        first = dialog;
        before = dialog->currentPage();
        // Asks for page 2 while the dialog is open; the open dialog switches page, and no second
        // dialog is created.
        m_window->Conversations().OpenPreferences(2); // the private window's button
        second = m_window->ConfigDialog();
        after = second ? second->currentPage() : -1;
    });
    m_window->action(u"Configuration1"_s)->trigger();
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(first, second);
    // After the dialog closed, the window holds no pointer to it.
    EXPECT_EQ(m_window->ConfigDialog(), nullptr); // destroyed once closed
}

TEST_F(MainWindowPreferencesTest, TheAnsweringMachineItemOpensItsPage)
{
    int page = -1;
    whileOpen([&](Tform_config *dialog) { page = dialog->currentPage(); });
    m_window->Configurationdurpondeur1Click();
    EXPECT_EQ(page, 4);
}

TEST_F(MainWindowPreferencesTest, TheConnectionDialogsButtonOpensTheConnectionPage)
{
    // Shown first, because the connection window's button is used only after show.
    m_window->show();
    ASSERT_TRUE(m_window->ConnexWindow());
    int page = -1;
    whileOpen([&](Tform_config *dialog) { page = dialog->currentPage(); });
    testui::child<QPushButton>(m_window->ConnexWindow(), "btn_propriete_connex")->click();
    EXPECT_EQ(page, 1);
}

TEST_F(MainWindowPreferencesTest, OkReloadsTheConfigurationRecord)
{
    whileOpen([](Tform_config *dialog) {
        testui::child<QSlider>(dialog, "Track_time_occupe")->setValue(11);
        testui::child<QPushButton>(dialog, "btn_ok")->click();
    });
    m_window->OpenPreferences(0);
    // After OK, both the in-memory record and config.qel hold the slider's 11.
    EXPECT_EQ(m_window->Config().TimeOccupe, 11);
    EXPECT_EQ(IniFile(m_dir.filePath(u"config.qel"_s)).readInteger(u"General"_s, u"TimeOccupe"_s, -1), 11);
}

// The windows play the sound choices the main window holds: read at start-up, not again when
// sons.qel changes behind its back, and again when the preferences are saved.
TEST_F(MainWindowPreferencesTest, OkRefreshesTheSoundChoicesTheWindowsPlay)
{
    const IRoomHost &host = m_window->Conversations();
    EXPECT_EQ(host.soundChoices().Salon(), u"Boink.wav"_s);
    IniFile sons(m_dir.filePath(u"sons.qel"_s));
    ASSERT_TRUE(sons.writeString(u"General"_s, u"Salon"_s, u"Derriere.wav"_s));
    // Changing the file on disk leaves the choice held in memory at its start-up value.
    EXPECT_EQ(host.soundChoices().Salon(), u"Boink.wav"_s);

    whileOpen([](Tform_config *dialog) {
        testui::child<QComboBox>(dialog, "Sonsalon")->setCurrentText(u"Ding.wav"_s);
        testui::child<QPushButton>(dialog, "btn_ok")->click();
    });
    m_window->OpenPreferences(5);
    EXPECT_EQ(host.soundChoices().Salon(), u"Ding.wav"_s);
    EXPECT_EQ(IniFile(m_dir.filePath(u"sons.qel"_s)).readString(u"General"_s, u"Salon"_s, QString()),
              u"Ding.wav"_s);
}

TEST_F(MainWindowPreferencesTest, CancelLeavesTheRecord)
{
    whileOpen([](Tform_config *dialog) {
        testui::child<QSlider>(dialog, "Track_time_occupe")->setValue(6);
        testui::child<QPushButton>(dialog, "btn_annuler")->click();
    });
    m_window->OpenPreferences(5);
    // 31 is what an empty config.qel loads; the 6 set before Cancel is not kept.
    EXPECT_EQ(m_window->Config().TimeOccupe, 31);
}

} // namespace
