// The program on the desktop, as its users start it: desktop notifications sent to a notification
// service of the test's own (on a private session bus) while another window is in front, a click on
// one bringing the conversation forward, the preference that switches them off; and the spell check
// of the room's input line.
//
// ORBELIA_NOTIFICATION_LOG names a file that receives what the fake service was asked, and
// ORBELIA_SCREENSHOT_DIR a folder that receives pictures of the program, for the notes.

#include "ChatCommands.h"
#include "ChatInputLine.h"
#include "ChatPeer.h"
#include "DesktopNotifier.h"
#include "FakeNotificationService.h"
#include "InputSpellCheck.h"
#include "JourneyFixture.h"
#include "LocalServer.h"
#include "NotificationPolicy.h"
#include "NotificationRouter.h"
#include "PrivateSessionBus.h"
#include "ProgramUnderTest.h"
#include "SpellCheckDecorator.h"
#include "SpellChecker.h"
#include "TCaramail.h"
#include "TMDITab.h"
#include "TOrbeListBox.h"
#include "TestSupport.h"
#include "Tform_config.h"
#include "Tform_main.h"
#include "Tform_prive.h"
#include "Tform_salon.h"
#include "WidgetLookup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDBusError>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {


const QByteArray kDesktopAccounts = "[demo]\npassword=demo\nage=30\nsex=M\ncity=Paris\nbuddies=alice,carol\n"
                             "[alice]\npassword=alice\nage=25\nsex=F\ncity=Lyon\nbuddies=demo\n"
                             "[carol]\npassword=carol\nage=28\nsex=F\ncity=Lille\nbuddies=demo\n";

class DesktopJourney : public JourneyFixture
{
protected:
    DesktopJourney()
        : JourneyFixture(kDesktopAccounts, {u"--bots"_s, u"0"_s, u"--log-level"_s, u"info"_s})
    {
    }

    // The desktop of the test: a session bus of its own with a notification service that records.
    void beforeProgramStarts() override
    {
        QString error;
        ASSERT_TRUE(m_bus.start(&error)) << error.toStdString();
        m_serviceBus = std::make_unique<QDBusConnection>(m_bus.connect(u"fake-service"_s));
        ASSERT_TRUE(m_serviceBus->isConnected());
        m_service = std::make_unique<FakeNotificationService>(*m_serviceBus);
        ASSERT_TRUE(m_service->publish()) << m_serviceBus->lastError().message().toStdString();
    }

    void programStarted() override
    {
        m_program->watchdog().setStage(u"the notifications on the test's bus"_s);
        main().Notifications()->useBus(m_bus.connect(u"orbelia"_s));
        m_program->watchdog().setStage(u"login"_s);
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(JourneyFixture::SetUp());
        // The user is in the program's window (the login may have taken the activation elsewhere).
        m_program->watchdog().setStage(u"the program's window in front"_s);
        main().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main(), kWait));
        m_program->watchdog().setStage(u"journey"_s);
    }

    void TearDown() override
    {
        const QByteArray logPath = qgetenv("ORBELIA_NOTIFICATION_LOG");
        if (m_service && !logPath.isEmpty() && !m_service->received().isEmpty()) {
            QFile file(QString::fromLocal8Bit(logPath));
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(m_service->log().join(u'\n').toUtf8() + "\n");
        }
        m_other.reset();
        JourneyFixture::TearDown();
        m_service.reset();
        QDBusConnection::disconnectFromBus(u"orbelia"_s);
        QDBusConnection::disconnectFromBus(u"fake-service"_s);
        m_serviceBus.reset();
    }

    ChatPeer &peer(const QString &account)
    {
        program().watchdog().setStage(account + u" logs in"_s);
        ChatPeer &other = JourneyFixture::peer(account, u"France"_s);
        waitForMember(account);
        return other;
    }

    // In the room's list: the program has read the friend's arrival, which the service sends first.
    void waitForMember(const QString &alias)
    {
        QTRY_VERIFY_WITH_TIMEOUT(program().memberRow(alias).isValid(), kWait);
    }

    // The user goes to another program: its window is the active one.
    void activateOtherWindow()
    {
        program().watchdog().setStage(u"another window in front"_s);
        if (!m_other) {
            m_other = std::make_unique<QWidget>();
            m_other->setWindowTitle(u"Un autre programme"_s);
            m_other->resize(300, 200);
        }
        m_other->show();
        m_other->raise();
        m_other->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_other.get(), kWait));
        ASSERT_FALSE(main().isActiveWindow());
        program().watchdog().setStage(u"the other window is in front"_s);
    }

    // The preferences dialog, the way the user changes a setting: a box checked or not, then "OK".
    void setPreference(const QString &box, bool checked)
    {
        bool done = false;
        program().setModalInspector([&](QWidget *modal) {
            auto *dialog = qobject_cast<Tform_config *>(modal);
            if (!dialog || done)
                return;
            auto *check = dialog->findChild<QCheckBox *>(box);
            ASSERT_NE(check, nullptr) << box.toStdString();
            check->setChecked(checked);
            done = true;
            testui::child<QPushButton>(dialog, "btn_ok")->click();
        });
        main().Configuration1Click();
        program().setModalInspector({});
        ASSERT_TRUE(done);
    }

    // The line is in the conversation's view: the router has made its decision (it reads the line in
    // the same turn as the window), so no notification that was not handed over yet will come.
    void waitForLine(const QString &alias, const QString &text)
    {
        QTRY_VERIFY_WITH_TIMEOUT(program().privateWith(alias) != nullptr, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(ProgramUnderTest::viewText(program().privateWith(alias)).contains(text),
                                 kWait);
    }

    static void saveScreenshot(QWidget *widget, const QString &name)
    {
        const QString dir = qEnvironmentVariable("ORBELIA_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        // At a scale factor of 2 the picture is twice as large, and named so.
        const int ratio = qRound(widget->devicePixelRatioF());
        QString file = name;
        if (ratio > 1)
            file.insert(file.lastIndexOf(u'.'), u"-x%1"_s.arg(ratio));
        widget->grab().save(QDir(dir).filePath(file));
    }

    PrivateSessionBus m_bus;
    std::unique_ptr<QDBusConnection> m_serviceBus;
    std::unique_ptr<FakeNotificationService> m_service;
    std::unique_ptr<QWidget> m_other;
};

// Alice writes while another program is in front: one notification with her name and first words,
// replaced by her next line; a click on it brings her conversation forward, and while the user is in
// it nothing more is sent.
TEST_F(DesktopJourney, APrivateLineNotifiesAndAClickBringsTheConversationForward)
{
    ChatPeer &alice = peer(u"alice"_s);
    activateOtherWindow();
    const QString first = u"Coucou demo, tu viens ce soir au café près de la gare pour parler du projet"_s;
    writeTo(alice, demoIdent(), first);
    QTRY_COMPARE_WITH_TIMEOUT(m_service->received().size(), 1, kWait);
    const FakeNotificationService::Received shown = m_service->received().first();
    EXPECT_EQ(shown.summary, u"alice"_s);
    EXPECT_TRUE(shown.body.startsWith(u"Coucou demo, tu viens ce soir"_s)) << shown.body.toStdString();
    EXPECT_EQ(shown.replacesId, 0u);
    EXPECT_EQ(shown.icon, QString::fromUtf16(DesktopNotifier::IconName));
    EXPECT_EQ(shown.appName, u"Orbelia"_s);
    EXPECT_TRUE(shown.actions.contains(u"default"_s));
    // The task bar's attention signal is still asked for; the window came in behind the room.
    Tform_prive *window = program().privateWith(u"alice"_s);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(program().inFront(program().room()));
    // Its input line has the spell check, like the room's.
    EXPECT_NE(SpellCheckDecorator::of(window->findChild<ChatInputLine *>()), nullptr);

    // Her next line replaces the notification on screen.
    writeTo(alice, demoIdent(), u"Tu me réponds ?"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_service->received().size(), 2, kWait);
    EXPECT_EQ(m_service->received().at(1).replacesId, shown.id);
    EXPECT_EQ(m_service->received().at(1).body, u"Tu me réponds ?"_s);

    // The user clicks it: the program comes to the front with alice's window and tab.
    m_service->click(m_service->received().at(1).id);
    QTRY_VERIFY_WITH_TIMEOUT(main().isActiveWindow(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(program().inFront(window), kWait);
    EXPECT_EQ(tabStrip()->currentIndex(), tabStrip()->indexOfWidget(window));
    // The user is in the conversation: its notification is taken down.
    QTRY_VERIFY_WITH_TIMEOUT(m_service->closedByClient().contains(m_service->received().at(1).id), kWait);

    // In her conversation, her lines notify nothing.
    QSignalSpy notified(main().Notifications(), &NotificationRouter::notified);
    writeTo(alice, demoIdent(), u"Je suis là"_s);
    waitForLine(u"alice"_s, u"Je suis là"_s);
    EXPECT_EQ(notified.size(), 0);
    EXPECT_FALSE(main().Notifications()->notifier()->isPending(NotificationPolicy::privateKey(u"alice"_s)));
    EXPECT_EQ(m_service->received().size(), 2);
}

// With "Notifier les messages privés" unchecked in the preferences, nothing is sent; checked again,
// the next line notifies.
TEST_F(DesktopJourney, ThePreferenceSwitchesPrivateNotificationsOff)
{
    ChatPeer &alice = peer(u"alice"_s);
    setPreference(u"CheckBoxNotifPrive"_s, false);
    ASSERT_FALSE(main().Config().NotifPrive);
    activateOtherWindow();
    QSignalSpy notified(main().Notifications(), &NotificationRouter::notified);
    writeTo(alice, demoIdent(), u"Personne ne le saura"_s);
    waitForLine(u"alice"_s, u"Personne ne le saura"_s);
    EXPECT_EQ(notified.size(), 0);
    EXPECT_TRUE(m_service->received().isEmpty());

    main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main(), kWait));
    setPreference(u"CheckBoxNotifPrive"_s, true);
    activateOtherWindow();
    writeTo(alice, demoIdent(), u"Et maintenant ?"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_service->received().size(), 1, kWait);
    EXPECT_EQ(m_service->received().first().body, u"Et maintenant ?"_s);
}

// A friend of the notify list arrives, then names the user in the room: two notifications, one per
// conversation (the friend's, the room's).
TEST_F(DesktopJourney, AFriendsArrivalAndAMentionInTheRoomNotify)
{
    activateOtherWindow();
    QSignalSpy notified(main().Notifications(), &NotificationRouter::notified);
    ChatPeer &carol = peer(u"carol"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_service->received().size(), 1, kWait);
    EXPECT_EQ(m_service->received().first().summary, u"carol"_s);
    EXPECT_EQ(m_service->received().first().body, NotificationPolicy::friendArrivalText());

    carol.send(ChatCommands::roomMessage(u"0100"_s, u"Quelqu'un a vu demo aujourd'hui ?"_s));
    QTRY_COMPARE_WITH_TIMEOUT(m_service->received().size(), 2, kWait);
    EXPECT_EQ(m_service->received().at(1).summary, u"carol"_s);
    EXPECT_EQ(m_service->received().at(1).body, u"Quelqu'un a vu demo aujourd'hui ?"_s);
    EXPECT_EQ(m_service->received().at(1).replacesId, 0u) << "another conversation, another notification";
    ASSERT_EQ(notified.size(), 2);
    EXPECT_EQ(notified.at(0).at(0).toString(), NotificationPolicy::friendKey(u"carol"_s));
    EXPECT_TRUE(notified.at(1).at(0).toString().startsWith(NotificationPolicy::roomKey({})));
}

// The room's input line underlines a misspelt word, never a nickname of the room nor a smiley code;
// the "Orthographe" preference switches it off at once.
TEST_F(DesktopJourney, TheRoomInputUnderlinesMisspeltWordsOnly)
{
    ChatPeer &carol = peer(u"carol"_s);
    Q_UNUSED(carol);
    Tform_salon *room = program().room();
    auto *input = room->findChild<ChatInputLine *>(u"text_envoi"_s);
    ASSERT_NE(input, nullptr);
    SpellCheckDecorator *decorator = SpellCheckDecorator::of(input);
    ASSERT_NE(decorator, nullptr) << "the room's input line has the spell check";
    SpellChecker *checker = main().SpellCheck()->checker();
    QTRY_VERIFY_WITH_TIMEOUT(checker->isLoaded(), kWait);
    // carol is a member of the room now.
    QTRY_VERIFY_WITH_TIMEOUT(program().memberRow(u"carol"_s).isValid(), kWait);

    program().click(input);
    const QString typed = u"Salut carol, je suis contentt :-)#dc"_s;
    ProgramUnderTest::typeText(input, typed);
    QTRY_COMPARE_WITH_TIMEOUT(input->text(), typed, kWait);
    QStringList marked;
    for (const TSpellRange &range : decorator->marked())
        marked << range.word;
    EXPECT_TRUE(marked.contains(u"contentt"_s)) << marked.join(u", "_s).toStdString();
    EXPECT_FALSE(marked.contains(u"carol"_s)) << "a nickname of the room is never marked";
    EXPECT_FALSE(marked.contains(u"dc"_s)) << "a smiley code is never marked";
    EXPECT_FALSE(marked.contains(u"Salut"_s));
    saveScreenshot(&main(), u"spellcheck-room.png"_s);
    saveScreenshot(input, u"spellcheck-input.png"_s);

    // "Ajouter au dictionnaire" puts the word in the personal list of the data folder.
    const TSpellRange contentt = *std::find_if(decorator->marked().cbegin(), decorator->marked().cend(),
                                               [](const TSpellRange &r) { return r.word == u"contentt"_s; });
    const QRect where = decorator->wordRect(contentt);
    std::unique_ptr<QMenu> menu(
        decorator->createContextMenu(QPoint(where.center().x(), input->height() / 2)));
    QAction *add = menu->findChild<QAction *>(u"actionAjouterDictionnaire"_s);
    ASSERT_NE(add, nullptr);
    add->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(decorator->marked().isEmpty() ||
                                 std::none_of(decorator->marked().cbegin(), decorator->marked().cend(),
                                              [](const TSpellRange &r) { return r.word == u"contentt"_s; }),
                             kWait);
    QFile personal(QDir(main().DataFolder()).filePath(QString::fromUtf16(InputSpellCheck::PersonalFileName)));
    ASSERT_TRUE(personal.open(QIODevice::ReadOnly));
    EXPECT_TRUE(personal.readAll().contains("contentt"));

    // Switched off in the preferences: nothing is underlined any more.
    ProgramUnderTest::typeText(input, u" fautte"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!decorator->marked().isEmpty(), kWait);
    setPreference(u"CheckBoxOrthographe"_s, false);
    QTRY_VERIFY_WITH_TIMEOUT(decorator->marked().isEmpty(), kWait);
}

} // namespace
