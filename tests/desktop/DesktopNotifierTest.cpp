#include "DesktopNotifier.h"
#include "FakeNotificationService.h"
#include "PrivateSessionBus.h"
#include "TestSupport.h"

#include <QDBusError>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kWaitMs = 10000;

// A private bus, a fake notification service on one connection and the notifier on another, so
// that every call really travels through the bus.
class DesktopNotifierTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_bus.start(&error)) << error.toStdString();
        m_serviceBus = std::make_unique<QDBusConnection>(m_bus.connect(u"fake-service"_s));
        m_clientBus = std::make_unique<QDBusConnection>(m_bus.connect(u"notifier"_s));
        ASSERT_TRUE(m_serviceBus->isConnected());
        ASSERT_TRUE(m_clientBus->isConnected());
    }
    void TearDown() override
    {
        const QByteArray logPath = qgetenv("ORBELIA_NOTIFICATION_LOG");
        if (m_service && !logPath.isEmpty()) {
            QFile file(QString::fromLocal8Bit(logPath));
            if (file.open(QIODevice::Append))
                file.write(m_service->log().join(u'\n').toUtf8() + "\n");
        }
        m_notifier.reset();
        m_service.reset();
        QDBusConnection::disconnectFromBus(u"notifier"_s);
        QDBusConnection::disconnectFromBus(u"fake-service"_s);
        m_clientBus.reset();
        m_serviceBus.reset();
    }
    void publish(QStringList capabilities = {u"body"_s, u"body-markup"_s, u"actions"_s})
    {
        m_service = std::make_unique<FakeNotificationService>(*m_serviceBus, std::move(capabilities));
        ASSERT_TRUE(m_service->publish()) << m_serviceBus->lastError().message().toStdString();
    }
    DesktopNotifier &notifier()
    {
        if (!m_notifier)
            m_notifier = std::make_unique<DesktopNotifier>(*m_clientBus);
        return *m_notifier;
    }
    // Sends and waits for the service's answer.
    quint32 show(const QString &conversation, const QString &summary, const QString &body)
    {
        QSignalSpy shown(&notifier(), &DesktopNotifier::shown);
        notifier().notify(conversation, summary, body);
        if (!shown.wait(kWaitMs))
            return 0;
        return shown.last().at(1).value<quint32>();
    }

    PrivateSessionBus m_bus;
    std::unique_ptr<QDBusConnection> m_serviceBus;
    std::unique_ptr<QDBusConnection> m_clientBus;
    std::unique_ptr<FakeNotificationService> m_service;
    std::unique_ptr<DesktopNotifier> m_notifier;
};

TEST_F(DesktopNotifierTest, SendsTheSenderTheFirstWordsAndTheProgramsIcon)
{
    publish();
    const TNotifyEvent event{TNotifyKind::PrivateMessage, NotificationPolicy::privateKey(u"Zoé"_s), u"Zoé"_s,
                             u"tu viens   ce soir <b>au</b> café & au cinéma ?"_s};
    QSignalSpy shown(&notifier(), &DesktopNotifier::shown);
    ASSERT_TRUE(notifier().notifyEvent(event, TNotifyContext{false, {}, u"Moi"_s}, TNotifySwitches{}));
    ASSERT_TRUE(shown.wait(kWaitMs));
    ASSERT_EQ(m_service->received().size(), 1);
    const auto &r = m_service->received().first();
    EXPECT_EQ(r.appName, u"Orbelia"_s);
    EXPECT_EQ(r.icon, u"fr.orbelia.Orbelia"_s);
    EXPECT_EQ(r.summary, u"Zoé"_s);
    EXPECT_EQ(r.body, u"tu viens ce soir &lt;b&gt;au&lt;/b&gt; café &amp; au cinéma ?"_s);
    EXPECT_EQ(r.replacesId, 0u);
    EXPECT_EQ(r.actions.value(0), u"default"_s);
    EXPECT_EQ(r.hints.value(u"desktop-entry"_s).toString(), u"fr.orbelia.Orbelia"_s);
    EXPECT_EQ(r.hints.value(u"urgency"_s).toUInt(), 1u);
    EXPECT_EQ(r.timeout, -1);
    EXPECT_EQ(notifier().notificationId(event.conversation), r.id);
}

TEST_F(DesktopNotifierTest, BodyIsLeftAsTypedForAServiceWithoutMarkup)
{
    publish({u"body"_s, u"actions"_s});
    DesktopNotifier &n = notifier();
    // The capability answer comes back first: it was asked before anything else.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !n.bodyMarkup(); }, kWaitMs));
    ASSERT_NE(show(u"prive:a"_s, u"a"_s, u"x < y & z"_s), 0u);
    EXPECT_EQ(m_service->received().last().body, u"x < y & z"_s);
}

TEST_F(DesktopNotifierTest, PolicyRefusalSendsNothing)
{
    publish();
    const TNotifyEvent event{TNotifyKind::PrivateMessage, u"prive:bob"_s, u"bob"_s, u"salut"_s};
    EXPECT_FALSE(notifier().notifyEvent(event, TNotifyContext{true, {}, {}}, TNotifySwitches{}));
    EXPECT_FALSE(notifier().notifyEvent(event, TNotifyContext{false, u"prive:bob"_s, {}}, TNotifySwitches{}));
    EXPECT_FALSE(notifier().isPending(u"prive:bob"_s));
    // What is sent after the refusals is the first request the service sees.
    ASSERT_NE(show(u"prive:alice"_s, u"alice"_s, u"coucou"_s), 0u);
    ASSERT_EQ(m_service->received().size(), 1);
    EXPECT_EQ(m_service->received().first().summary, u"alice"_s);
}

TEST_F(DesktopNotifierTest, ANewLineReplacesTheConversationsNotification)
{
    publish();
    const quint32 first = show(u"prive:bob"_s, u"bob"_s, u"un"_s);
    ASSERT_NE(first, 0u);
    const quint32 other = show(u"prive:alice"_s, u"alice"_s, u"deux"_s);
    ASSERT_NE(other, 0u);
    EXPECT_NE(first, other);
    const quint32 second = show(u"prive:bob"_s, u"bob"_s, u"trois"_s);
    ASSERT_EQ(m_service->received().size(), 3);
    EXPECT_EQ(m_service->received().at(0).replacesId, 0u);
    EXPECT_EQ(m_service->received().at(1).replacesId, 0u); // another conversation: its own notification
    EXPECT_EQ(m_service->received().at(2).replacesId, first);
    EXPECT_EQ(second, first);
}

TEST_F(DesktopNotifierTest, LinesThatArriveBeforeTheFirstIdWaitAndReplaceIt)
{
    publish();
    DesktopNotifier &n = notifier();
    n.notify(u"prive:bob"_s, u"bob"_s, u"un"_s);
    n.notify(u"prive:bob"_s, u"bob"_s, u"deux"_s);
    n.notify(u"prive:bob"_s, u"bob"_s, u"trois"_s);
    EXPECT_TRUE(n.isPending(u"prive:bob"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_service->received().size() == 2; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !n.isPending(u"prive:bob"_s); }, kWaitMs));
    // The middle line was overtaken by the newest one: two requests, the second replacing the first.
    ASSERT_EQ(m_service->received().size(), 2);
    EXPECT_EQ(m_service->received().at(1).body, u"trois"_s);
    EXPECT_EQ(m_service->received().at(1).replacesId, m_service->received().at(0).id);
}

TEST_F(DesktopNotifierTest, AClickReportsTheConversation)
{
    publish();
    const quint32 bob = show(u"prive:bob"_s, u"bob"_s, u"coucou"_s);
    const quint32 mail = show(u"mail"_s, u"Courrier"_s, u"Vous avez un nouveau mail"_s);
    ASSERT_NE(bob, 0u);
    ASSERT_NE(mail, 0u);
    QSignalSpy activated(&notifier(), &DesktopNotifier::activated);
    m_service->click(bob);
    ASSERT_TRUE(activated.wait(kWaitMs));
    EXPECT_EQ(activated.last().at(0).toString(), u"prive:bob"_s);
    m_service->click(mail);
    ASSERT_TRUE(activated.wait(kWaitMs));
    EXPECT_EQ(activated.last().at(0).toString(), u"mail"_s);
    EXPECT_EQ(m_service->received().at(1).hints.value(u"category"_s).toString(), u"email.arrived"_s);
}

TEST_F(DesktopNotifierTest, ClicksOnUnknownIdsAndOtherActionsAreIgnored)
{
    publish();
    const quint32 bob = show(u"prive:bob"_s, u"bob"_s, u"coucou"_s);
    ASSERT_NE(bob, 0u);
    QSignalSpy activated(&notifier(), &DesktopNotifier::activated);
    m_service->click(bob + 100);
    m_service->click(bob, u"other"_s);
    // A click on the real one comes after both: when it is reported, the others were seen and dropped.
    m_service->click(bob);
    ASSERT_TRUE(activated.wait(kWaitMs));
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.first().at(0).toString(), u"prive:bob"_s);
}

TEST_F(DesktopNotifierTest, AClosedNotificationIsForgottenAndTheNextLineMakesANewOne)
{
    publish();
    const quint32 first = show(u"prive:bob"_s, u"bob"_s, u"un"_s);
    ASSERT_NE(first, 0u);
    m_service->close(first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifier().notificationId(u"prive:bob"_s) == 0u; }, kWaitMs));
    const quint32 second = show(u"prive:bob"_s, u"bob"_s, u"deux"_s);
    EXPECT_EQ(m_service->received().last().replacesId, 0u);
    EXPECT_NE(second, first);
    // A click on the closed one no longer means anything.
    QSignalSpy activated(&notifier(), &DesktopNotifier::activated);
    m_service->click(first);
    m_service->click(second);
    ASSERT_TRUE(activated.wait(kWaitMs));
    EXPECT_EQ(activated.size(), 1);
}

TEST_F(DesktopNotifierTest, WithdrawClosesTheConversationsNotification)
{
    publish();
    const quint32 id = show(u"prive:bob"_s, u"bob"_s, u"un"_s);
    ASSERT_NE(id, 0u);
    notifier().withdraw(u"prive:bob"_s);
    EXPECT_EQ(notifier().notificationId(u"prive:bob"_s), 0u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_service->closedByClient() == QList<uint>{id}; }, kWaitMs));
    notifier().withdraw(u"prive:nobody"_s); // nothing to close
}

TEST_F(DesktopNotifierTest, NoServiceOnTheBusFailsOnceAndFreezesNothing)
{
    QSignalSpy failed(&notifier(), &DesktopNotifier::failed);
    notifier().notify(u"prive:bob"_s, u"bob"_s, u"un"_s);
    notifier().notify(u"prive:bob"_s, u"bob"_s, u"deux"_s);
    ASSERT_TRUE(failed.wait(kWaitMs));
    EXPECT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.first().at(0).toString(), u"prive:bob"_s);
    EXPECT_FALSE(notifier().isPending(u"prive:bob"_s));
    EXPECT_EQ(notifier().notificationId(u"prive:bob"_s), 0u);
}

} // namespace
