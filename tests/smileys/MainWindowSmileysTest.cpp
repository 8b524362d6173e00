/*
 * Checks how the main window connects the smiley picker and the multiline sender to chat inputs.
 * The picker's add button inserts ":-)" into the room input when the room tab is selected,
 * otherwise into the last activated private window, and nowhere when neither applies. SetUp builds
 * a 900×600 window with every message answered true and an empty quit handler. openRoom opens the
 * session windows and selects the room's tab.
 */
#include "CommandDispatcher.h"
#include "TMDITab.h"
#include "Tform_main.h"
#include "Tform_prive.h"
#include "Tform_salon.h"
#include "Tform_smileys.h"
#include "UiMessages.h"
#include "WidgetLookup.h"
#include "tform_ascii.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class MainWindowSmileysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Answers every message with true, so no box is ever shown.
        UiMessages::setHandler([](UiMessages::Kind, const QString &, const QString &) { return true; });
        Tform_main::Options options;
        options.dataFolder = m_dir.path();
        options.showSplash = false;
        options.maximise = false;
        m_window = std::make_unique<Tform_main>(options);
        m_window->setQuitHandler([] {});
        m_window->resize(900, 600);
    }
    void TearDown() override
    {
        m_window.reset();
        UiMessages::setHandler({});
    }

    TMDITab *tabStrip() const { return testui::child<TMDITab>(m_window.get(), "MDITab"); }

    Tform_salon *openRoom()
    {
        m_window->OpenSessionWindows();
        auto *room = qobject_cast<Tform_salon *>(m_window->SessionWindow(TChildKind::Room));
        if (room) {
            // The caller asserts that room is not null. When the window returned no room, nothing
            // is selected.
            const int index = tabStrip()->indexOfWidget(room);
            tabStrip()->setCurrentIndex(index);
            // The room may already be the selected tab: select it as a click would.
            m_window->MDITabChange(index);
        }
        return room;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Tform_main> m_window;
};

TEST_F(MainWindowSmileysTest, PickerIsCreatedHiddenAndShownByTheRoomButton)
{
    Tform_smileys *picker = m_window->SmileyPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->isVisible());
    Tform_salon *room = openRoom();
    ASSERT_NE(room, nullptr);
    // The room's button named bsSkinSpeedButton3 shows the picker, and its Btn_Terminer button
    // hides it again.
    testui::child<QToolButton>(room, "bsSkinSpeedButton3")->click();
    EXPECT_TRUE(picker->isVisible());
    testui::child<QPushButton>(picker, "Btn_Terminer")->click();
    EXPECT_FALSE(picker->isVisible());
}

TEST_F(MainWindowSmileysTest, AddGoesToTheRoomInputWhenItsTabIsSelected)
{
    Tform_salon *room = openRoom();
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(m_window->isRoomTabSelected());
    auto *input = testui::child<ChatInputLine>(room, "text_envoi");
    input->setText(u"salut "_s);
    // The smiley is appended to "salut ", and the cursor is left at the end of the new text.
    testui::child<QPushButton>(m_window->SmileyPicker(), "btn_ajouter")->click();
    EXPECT_EQ(input->text(), u"salut :-)"_s);
    EXPECT_EQ(input->cursorPosition(), input->text().size());
}

TEST_F(MainWindowSmileysTest, NothingIsInsertedWithoutRoomTabOrPrivateWindow)
{
    Tform_salon *room = openRoom();
    ASSERT_NE(room, nullptr);
    // Tab index 2 is not the room tab. With no private window open, InsertIntoInput returns false
    // and the add button inserts nothing.
    tabStrip()->setCurrentIndex(2);
    ASSERT_FALSE(m_window->isRoomTabSelected());
    EXPECT_FALSE(m_window->InsertIntoInput(u":-)"_s));
    testui::child<QPushButton>(m_window->SmileyPicker(), "btn_ajouter")->click();
    EXPECT_TRUE(testui::child<ChatInputLine>(room, "text_envoi")->text().isEmpty());
}

TEST_F(MainWindowSmileysTest, AddGoesToTheLastActivatedPrivateWindowOtherwise)
{
    Tform_salon *room = openRoom();
    ASSERT_NE(room, nullptr);
    // Opening a conversation creates a private window, which LastActivePrivate then returns.
    m_window->Dispatcher().openConversation(u"123456"_s, u"Marion"_s, true, QString(), false, u"Paris"_s, u"F"_s,
                                            u"30"_s);
    Tform_prive *pv = m_window->LastActivePrivate();
    ASSERT_NE(pv, nullptr);
    auto *pvInput = testui::child<ChatInputLine>(pv, "text_envoi");
    pvInput->setText(u"coucou "_s);
    pvInput->setCursorPosition(0);
    // With the room tab no longer selected, the picker falls back to that private window, and the
    // room input stays empty.
    tabStrip()->setCurrentIndex(2);
    testui::child<QPushButton>(m_window->SmileyPicker(), "btn_ajouter")->click();
    // At the end of the input, whatever the caret's place.
    EXPECT_EQ(pvInput->text(), u"coucou :-)"_s);
    EXPECT_TRUE(testui::child<ChatInputLine>(room, "text_envoi")->text().isEmpty());
}

TEST_F(MainWindowSmileysTest, MultilinesItemCreatesTheSenderOnce)
{
    Tform_salon *room = openRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(m_window->AsciiWindow(), nullptr);
    // The first trigger creates the sender. ButQuitter only hides it, and the later
    // AfficherMultilines1Click call shows that same instance again instead of making a new one.
    m_window->action(u"AfficherMultilines1"_s)->trigger();
    tform_ascii *sender = m_window->AsciiWindow();
    ASSERT_NE(sender, nullptr);
    EXPECT_TRUE(sender->isVisible());
    testui::child<QPushButton>(sender, "ButQuitter")->click();
    EXPECT_FALSE(sender->isVisible());
    m_window->AfficherMultilines1Click();
    EXPECT_EQ(m_window->AsciiWindow(), sender);
    EXPECT_TRUE(sender->isVisible());
}

} // namespace
