#include "ChatSession.h"
#include "TestPaths.h"

#include "ChatCommands.h"
#include "CommandDispatcher.h"
#include "ConnectionNotice.h"
#include "DispatcherFakes.h"
#include "LocalServer.h"
#include "PresenceModes.h"
#include "TCaramail.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kWait = 30000;

// The chat session without any window, against the real local service: its windows are recorders.
class ChatSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QString error;
        ASSERT_TRUE(m_server.start(&error, m_options)) << error.toStdString();
        m_windows.room = std::make_unique<FakeRoom>();
        m_windows.rooms = std::make_unique<FakeRoomList>();
        m_windows.protection = std::make_unique<FakeProtection>();
        m_session = std::make_unique<ChatSession>(m_dir.path() + u'/', m_windows.cfg);
        m_windows.attach(m_session->dispatcher());
        TCaramail *c = m_session->Caramail();
        m_server.pointAt(*c);
        c->Identity().setPseudo(u"demo"_s);
        c->Identity().setPass(u"demo"_s);
        c->Identity().setSalon(u"France"_s);
        c->setTempIdPause(50);
    }

    bool inRoom() const
    {
        return m_session->Caramail()->State() == QelSChat && m_windows.room->room == u"France"_s &&
               !m_session->dispatcher().membersLoading() && !m_session->LoginInProgress();
    }

    int entries() const { return static_cast<int>(m_windows.room->calls.count(u"EnterRoom(France)"_s)); }

    QTemporaryDir m_dir;
    const QStringList m_options = {u"--bots"_s, u"0"_s, u"--log-level"_s, u"info"_s};
    LocalServer m_server{testpaths::built(QStringLiteral("server/orbelia-server"))};
    FakeHost m_windows;
    std::unique_ptr<ChatSession> m_session;
};

} // namespace

// A connect goes through the login pages to the chat: the welcome is answered, the identity fills the
// status bar, the start room is entered with its members, and the login is over.
TEST_F(ChatSessionTest, LogsInToTheChatAndEntersTheStartRoom)
{
    QSignalSpy events(m_session.get(), &ChatSession::chatEvent);
    m_session->Caramail()->Connect(kWait);
    EXPECT_TRUE(m_session->LoginInProgress());
    QTRY_VERIFY_WITH_TIMEOUT(inRoom(), kWait);
    EXPECT_EQ(m_windows.panels[0], u"Alias : demo"_s);
    EXPECT_EQ(m_windows.tabCaption, u"France"_s);
    EXPECT_GT(m_session->dispatcher().members().rowCount(), 0);
    EXPECT_GE(m_session->dispatcher().members().rowOfPseudo(u"demo"_s), 0);
    EXPECT_FALSE(m_session->connectionNotice()->isRestoring());
    EXPECT_GT(events.size(), 3) << "every line is reported after the dispatcher";
}

// A line the program sends goes through the send cache and the service's answer comes back into the
// session's state: the status set is the one the identity and the status bar show.
TEST_F(ChatSessionTest, ACommandGoesOutAndItsAnswerComesBack)
{
    m_session->Caramail()->Connect(kWait);
    QTRY_VERIFY_WITH_TIMEOUT(inRoom(), kWait);
    m_session->SendLine(ChatCommands::setStatus(u"au labo"_s));
    QTRY_COMPARE_WITH_TIMEOUT(m_session->Caramail()->Identity().Status(), u"au labo"_s, kWait);

    // The presence state goes the same way: busy saves that status and shows the reason.
    m_session->presence().enter(PresenceModes::Mode::Busy, PresenceModes::Origin::User, u"en réunion"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_session->Caramail()->Identity().Status(), u"occupé(e) en réunion"_s, kWait);
    EXPECT_EQ(m_session->presence().savedStatus(), u"au labo"_s);
    m_session->presence().enter(PresenceModes::Mode::Normal);
    QTRY_COMPARE_WITH_TIMEOUT(m_session->Caramail()->Identity().Status(), u"au labo"_s, kWait);
}

// The service goes away and comes back on the same ports: the session notices the lost connection,
// says it is being restored, logs in again by itself and goes back into the room; the busy mode
// chosen before is in force again.
TEST_F(ChatSessionTest, ComesBackByItselfAfterALostConnection)
{
    m_session->Caramail()->Connect(kWait);
    QTRY_VERIFY_WITH_TIMEOUT(inRoom(), kWait);
    m_session->presence().enter(PresenceModes::Mode::Busy, PresenceModes::Origin::User, u"dehors"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_session->Caramail()->Identity().Status(), u"occupé(e) dehors"_s, kWait);
    QSignalSpy restoring(m_session->connectionNotice(), &ConnectionNotice::changed);

    m_server.kill();
    QTRY_VERIFY_WITH_TIMEOUT(m_session->connectionNotice()->isRestoring(), kWait);
    QString error;
    ASSERT_TRUE(m_server.start(&error, m_options)) << error.toStdString();
    QTRY_VERIFY_WITH_TIMEOUT(entries() == 2 && inRoom(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!m_session->connectionNotice()->isRestoring(), kWait);
    EXPECT_EQ(restoring.size(), 2) << "restoring, then restored";
    EXPECT_EQ(m_session->presence().mode(), PresenceModes::Mode::Busy);
    QTRY_COMPARE_WITH_TIMEOUT(m_session->Caramail()->Identity().Status(), u"occupé(e) dehors"_s, kWait);
}

// The user's disconnect ends the session for good: no reconnection, the presence mode goes.
TEST_F(ChatSessionTest, TheUsersDisconnectDoesNotReconnect)
{
    m_session->Caramail()->Connect(kWait);
    QTRY_VERIFY_WITH_TIMEOUT(inRoom(), kWait);
    m_session->presence().enter(PresenceModes::Mode::AnsweringMachine);
    m_session->disconnectByUser();
    EXPECT_EQ(m_session->presence().mode(), PresenceModes::Mode::Normal);
    EXPECT_EQ(m_session->Caramail()->State(), QelJsessionID);
    EXPECT_FALSE(m_session->connectionNotice()->isRestoring());
    // The send cache's ticks would reconnect a lost connection; after the user's disconnect they see
    // nothing to restore.
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(m_session->dispatcher().Cache().tick(), SendCache::TickResult::Reconnect);
    EXPECT_FALSE(m_session->Caramail()->IsConnected());
}

// The server ends the session (11): no reconnection, but the presence mode the user chose stays, and
// the next login applies it again.
TEST_F(ChatSessionTest, ThePresenceModeOutlivesASessionTheServerEnded)
{
    m_session->Caramail()->Connect(kWait);
    QTRY_VERIFY_WITH_TIMEOUT(inRoom(), kWait);
    m_session->presence().enter(PresenceModes::Mode::Busy, PresenceModes::Origin::User, u"dehors"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_session->Caramail()->Identity().Status(), u"occupé(e) dehors"_s, kWait);
    m_server.control(u"kick demo"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!m_session->Caramail()->IsConnected(), kWait);
    EXPECT_EQ(m_session->presence().mode(), PresenceModes::Mode::Busy);
    EXPECT_FALSE(m_session->connectionNotice()->isRestoring());

    m_session->Caramail()->Connect(kWait);
    QTRY_VERIFY_WITH_TIMEOUT(entries() == 2 && inRoom(), kWait);
    EXPECT_EQ(m_session->presence().mode(), PresenceModes::Mode::Busy);
    QTRY_COMPARE_WITH_TIMEOUT(m_session->Caramail()->Identity().Status(), u"occupé(e) dehors"_s, kWait);
}
