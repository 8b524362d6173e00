#include "ChatCommands.h"
#include "ChatSession.h"
#include "CommandDispatcher.h"
#include "ConnectionNotice.h"
#include "LocalServer.h"
#include "PendingPrivates.h"
#include "PresenceModes.h"
#include "TCaramail.h"
#include "TConfig.h"
#include "TestPaths.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kWait = 30000;

// One user's session, as the program makes it, with nothing but the session: what it publishes is
// recorded from its signals.
struct User {
    QTemporaryDir dir;
    TConfig config;
    std::unique_ptr<ChatSession> session;
    CommandDispatcher *d = nullptr;
    QStringList events; // what the session published, in order
    QList<ChatSession::ConnectionState> states;

    User(const LocalServer &server, const QString &account)
    {
        session = std::make_unique<ChatSession>(dir.path() + u'/', config);
        d = &session->dispatcher();
        TCaramail *c = session->Caramail();
        server.pointAt(*c);
        c->Identity().setPseudo(account);
        c->Identity().setPass(account);
        c->Identity().setSalon(u"France"_s);
        c->setTempIdPause(50);
        QObject::connect(session.get(), &ChatSession::connectionStateChanged,
                         [this](ChatSession::ConnectionState state) { states << state; });
        using S = CommandDispatcher;
        QObject::connect(d, &S::sessionOpened, [this] { events << u"opened"_s; });
        QObject::connect(d, &S::sessionClosed, [this] { events << u"closed"_s; });
        QObject::connect(d, &S::accessRefused, [this] { events << u"refused"_s; });
        QObject::connect(d, &S::roomEntered, [this](const QString &room) { events << u"room "_s + room; });
        QObject::connect(d, &S::memberArrived, [this](const QString &a) { events << u"arrived "_s + a; });
        QObject::connect(d, &S::memberLeft, [this](const QString &a) { events << u"left "_s + a; });
        QObject::connect(d, &S::roomMessage, [this](const QString &, const QString &text, const QString &alias) {
            events << alias + u" says "_s + text.mid(4);
        });
        QObject::connect(d, &S::conversationOpened,
                         [this](const QString &, const QString &alias, bool byUser, const QString &, const QString &,
                                const QString &) {
                             events << u"conversation "_s + alias + (byUser ? u" (mine)"_s : QString());
                         });
        QObject::connect(d, &S::privateLine, [this](const QString &alias, const QString &text, bool own) {
            events << (own ? u"to "_s : u"from "_s) + alias + u": "_s + text.mid(4);
        });
    }
    void connect() { session->Caramail()->Connect(kWait); }
    bool inRoom() const
    {
        return session->Caramail()->State() == QelSChat && !session->LoginInProgress() && !d->membersLoading() &&
               d->members().rowCount() > 0;
    }
    bool said(const QString &event) const { return events.contains(event); }
    QString ident() const { return session->Caramail()->Identity().ChatID(); }
};

class SessionFlow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_server.start(&error, {u"--bots"_s, u"0"_s, u"--log-level"_s, u"info"_s})) << error.toStdString();
    }

    LocalServer m_server{testpaths::built(QStringLiteral("server/orbelia-server"))};
};

} // namespace

// A whole session with nothing but the session: the login and the room with its members, a private
// conversation each way, a profile whose answer never comes, the service ending the session (11,
// 13), and a connection lost and restored by itself.
TEST_F(SessionFlow, LoginRoomMembersPrivatesEndAndReconnection)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    ASSERT_EQ(QCoreApplication::instance()->metaObject()->className(), std::string("QCoreApplication"));

    // Login: the welcome opens the session, the identity is shown, the start room entered with its
    // members (the user among them).
    User demo(m_server, u"demo"_s);
    demo.connect();
    QTRY_VERIFY_WITH_TIMEOUT(demo.inRoom(), kWait);
    using State = ChatSession::ConnectionState;
    EXPECT_EQ(demo.events.mid(0, 2), (QStringList{u"opened"_s, u"room France"_s}));
    EXPECT_EQ(demo.states, (QList<State>{State::Connecting, State::InChat}));
    EXPECT_GE(demo.d->members().rowOfPseudo(u"demo"_s), 0);

    // Members: alice comes in; the model and the notice follow.
    User alice(m_server, u"alice"_s);
    alice.connect();
    QTRY_VERIFY_WITH_TIMEOUT(alice.inRoom(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(demo.said(u"arrived alice"_s), kWait);
    EXPECT_GE(demo.d->members().rowOfPseudo(u"alice"_s), 0);
    alice.session->SendLine(ChatCommands::roomMessage(u"0102"_s, u"bonjour tout le monde"_s));
    QTRY_VERIFY_WITH_TIMEOUT(demo.said(u"alice says bonjour tout le monde"_s), kWait);

    // A private conversation opened by a correspondent's first line: the profile is asked, the
    // conversation opens with the line.
    alice.session->SendLine(ChatCommands::privateMessage(demo.ident(), u"0004"_s, u"coucou demo"_s));
    QTRY_VERIFY_WITH_TIMEOUT(demo.said(u"from alice: coucou demo"_s), kWait);
    EXPECT_TRUE(demo.said(u"conversation alice"_s));
    EXPECT_TRUE(demo.d->hasConversation(QString(), u"alice"_s));
    // On alice's side, the echo of her own line opened it.
    QTRY_VERIFY_WITH_TIMEOUT(alice.said(u"to demo: coucou demo"_s), kWait);
    EXPECT_TRUE(alice.said(u"conversation demo"_s));

    // A profile whose answer is lost (the service knows nobody with that identifier): the person's
    // lines wait, the profile is asked again by the session's clock, and the answer, when it comes,
    // opens the conversation with every line.
    int gone = 0;
    QObject::connect(demo.session.get(), &ChatSession::chatEvent, [&gone](const ChatEvents::Event &event) {
        gone += std::holds_alternative<ChatEvents::CorrespondentGone>(event);
    });
    const auto goneAnswers = [&gone] { return gone; };
    m_server.control(u"send demo 72\tF999\t0\tfantome\t0100tu es là ?"_s);
    QTRY_VERIFY_WITH_TIMEOUT(demo.d->pendingPrivates().isWaiting(u"F999"_s) && goneAnswers() >= 1, kWait);
    m_server.control(u"send demo 72\tF999\t0\tfantome\t0100réponds"_s);
    QTRY_VERIFY_WITH_TIMEOUT(goneAnswers() >= 2, kWait);
    EXPECT_FALSE(demo.said(u"conversation fantome"_s));
    m_server.control(u"send demo 82\tF999\tfantome\t30\t1\tBrest"_s);
    QTRY_VERIFY_WITH_TIMEOUT(demo.said(u"from fantome: réponds"_s), kWait);
    EXPECT_TRUE(demo.said(u"from fantome: tu es là ?"_s));
    EXPECT_FALSE(demo.d->pendingPrivates().isWaiting(u"F999"_s));

    // The user opens a conversation: the profile is asked, the conversation opens as the user's; one
    // already open is not opened again.
    User bob(m_server, u"bob"_s);
    bob.connect();
    QTRY_VERIFY_WITH_TIMEOUT(bob.inRoom(), kWait);
    demo.d->RequestPrivateWith(bob.ident(), u"bob"_s);
    QTRY_VERIFY_WITH_TIMEOUT(demo.said(u"conversation bob (mine)"_s), kWait);
    demo.d->RequestPrivateWith(alice.ident(), u"alice"_s);
    demo.d->RequestPrivateWith(bob.ident(), u"bob"_s);
    // The service answers in order: once a later question is answered, so are those two.
    demo.session->SendLine(ChatCommands::setStatus(u"après"_s));
    QTRY_COMPARE_WITH_TIMEOUT(demo.session->Caramail()->Identity().Status(), u"après"_s, kWait);
    EXPECT_FALSE(demo.d->pendingPrivates().isWaiting(bob.ident()));
    EXPECT_EQ(demo.events.filter(u"conversation "_s).size(), 3) << demo.events.join(u" | "_s).toStdString();

    // The service ends the session (11): closed, no reconnection, the presence mode kept.
    demo.session->presence().enter(PresenceModes::Mode::Busy, PresenceModes::Origin::User, u"dehors"_s);
    m_server.control(u"kick demo"_s);
    QTRY_VERIFY_WITH_TIMEOUT(demo.said(u"closed"_s), kWait);
    EXPECT_FALSE(demo.session->connectionNotice()->isRestoring());
    EXPECT_EQ(demo.session->connectionState(), State::Offline);
    EXPECT_EQ(demo.session->presence().mode(), PresenceModes::Mode::Busy);
    EXPECT_EQ(demo.d->members().rowCount(), 0);

    // Again, refused (13).
    demo.events.clear();
    demo.connect();
    QTRY_VERIFY_WITH_TIMEOUT(demo.inRoom(), kWait);
    m_server.control(u"refuse demo"_s);
    QTRY_VERIFY_WITH_TIMEOUT(demo.said(u"refused"_s), kWait);
    EXPECT_EQ(demo.events.filter(u"closed"_s).size(), 1);
    EXPECT_EQ(demo.session->connectionState(), State::Offline);

    // A connection lost without a word: the session notices, restores it by itself and goes back to
    // its room.
    demo.events.clear();
    demo.connect();
    QTRY_VERIFY_WITH_TIMEOUT(demo.inRoom(), kWait);
    demo.states.clear();
    m_server.control(u"drop demo"_s);
    QTRY_VERIFY_WITH_TIMEOUT(demo.session->connectionNotice()->isRestoring(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(demo.events.filter(u"room France"_s).size() == 2 && demo.inRoom(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!demo.session->connectionNotice()->isRestoring(), kWait);
    EXPECT_EQ(demo.events.filter(u"closed"_s).size(), 0);
    EXPECT_EQ(demo.states, (QList<State>{State::Restoring, State::InChat}));
}
