// Private conversations across reconnections, on the real programs: three users (the program under
// test as demo, and two more real main windows as alice and bob) on the real orbelia-server. A chat
// identifier belongs to one session: after the service restarts, or after one user's connection
// drops, every line still reaches the person it was written to, and only that person.

#include "EndToEndClient.h"
#include "JourneyFixture.h"
#include "ProgramUnderTest.h"
#include "TCaramail.h"
#include "TestSupport.h"
#include "Tform_main.h"
#include "Tform_prive.h"
#include "Tform_salon.h"
#include "WidgetLookup.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A reconnection: the lost connection noticed, the login's pauses, the room again.
constexpr int kReconnect = 60000;

const QByteArray kPrivateAccounts = "[demo]\npassword=demo\nage=30\nsex=M\ncity=Paris\n"
                             "[alice]\npassword=alice\nage=25\nsex=F\ncity=Lyon\n"
                             "[bob]\npassword=bob\nage=35\nsex=M\ncity=Lille\n";

Tform_prive *privateOf(Tform_main &window, const QString &alias)
{
    return ProgramUnderTest::privateWith(window, alias);
}

QString viewOf(Tform_prive *window)
{
    return window ? ProgramUnderTest::viewText(window) : QString();
}

QString logOf(const QString &folder, const QString &alias)
{
    return QString::fromLatin1(testsupport::readFile(folder + u"/logs/"_s + alias + u".log"_s));
}

class PrivateReconnection : public JourneyFixture
{
protected:
    PrivateReconnection()
        : JourneyFixture(kPrivateAccounts, {u"--bots"_s, u"0"_s})
    {
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(JourneyFixture::SetUp());
        ASSERT_TRUE(m_others.isValid());
        program().watchdog().setStage(u"alice and bob start their programs"_s);
        for (const QString &name : {u"alice"_s, u"bob"_s}) {
            const QString folder = m_others.path() + u'/' + name;
            ASSERT_TRUE(EndToEndClient::prepareFolder(folder, m_server, name, u"Femme"_s));
            auto client = EndToEndClient::open(folder, name, EndToEndClient::Sounds::Off);
            client->show();
            m_clients.push_back(std::move(client));
        }
        QTRY_VERIFY_WITH_TIMEOUT(countInLog(u"join \\d+ \\(alice\\)"_s) == 1, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(countInLog(u"join \\d+ \\(bob\\)"_s) == 1, kWait);
        // The other users' programs start in this test's thread, not in the program's own: that
        // start is not the program's to answer for. The measure of its interface begins here.
        program().watchdog().restart();
    }

    void TearDown() override
    {
        m_clients.clear();
        JourneyFixture::TearDown();
    }

    Tform_main &alice() { return *m_clients.at(0); }
    Tform_main &bob() { return *m_clients.at(1); }
    QString folderOf(const QString &name) const { return m_others.path() + u'/' + name; }

    // The user double-clicks a member of the room: the conversation opens in front.
    Tform_prive *openFromTheMemberList(const QString &alias)
    {
        if (!QTest::qWaitFor([&] { return program().memberRow(alias).isValid(); }, kWait)) {
            ADD_FAILURE() << alias.toStdString() << " is not in the member list";
            return nullptr;
        }
        program().doubleClick(program().memberList(), program().memberRow(alias));
        Tform_prive *window = nullptr;
        if (!QTest::qWaitFor([&] { return (window = program().privateWith(alias)) != nullptr; }, kWait))
            ADD_FAILURE() << "no window with " << alias.toStdString();
        return window;
    }

    // What another user types in their conversation with someone.
    static void say(Tform_prive *window, const QString &text)
    {
        testui::child<ChatInputLine>(window, "text_envoi")->setText(text);
        window->btn_envoyerClick();
    }

    QTemporaryDir m_others;
    std::vector<std::unique_ptr<Tform_main>> m_clients;
};

// demo talks with alice and bob talks with demo. The service restarts; all three programs reconnect
// by themselves. demo's next line to alice reaches alice only, bob's line goes to bob's own
// conversation, a line that names alice's old identifier with bob's nickname too, and the three
// logs agree.
TEST_F(PrivateReconnection, AfterTheServiceRestartsEachLineReachesItsOwnCorrespondent)
{
    Tform_prive *withAlice = openFromTheMemberList(u"alice"_s);
    ASSERT_NE(withAlice, nullptr);
    program().typeLine(withAlice, u"Tu viens prendre un café ?"_s);
    QTRY_VERIFY_WITH_TIMEOUT(privateOf(alice(), u"demo"_s) != nullptr, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(viewOf(privateOf(alice(), u"demo"_s)).contains(u"demo> Tu viens prendre un café ?"_s),
                             kWait);
    bob().Persons().RequestPrivateWith(demoIdent(), u"demo"_s);
    QTRY_VERIFY_WITH_TIMEOUT(privateOf(bob(), u"demo"_s) != nullptr, kWait);
    say(privateOf(bob(), u"demo"_s), u"Salut demo"_s);
    QTRY_VERIFY_WITH_TIMEOUT(program().privateWith(u"bob"_s) != nullptr, kWait);
    const QString oldAliceIdent = alice().Caramail()->Identity().ChatID();

    program().watchdog().setStage(u"the service restarts"_s);
    const int joins = countInLog(u"join \\d+ \\((demo|alice|bob)\\)"_s);
    m_server.stop();
    QString error;
    ASSERT_TRUE(m_server.start(&error, serverOptions())) << error.toStdString();
    QTRY_VERIFY_WITH_TIMEOUT(countInLog(u"join \\d+ \\((demo|alice|bob)\\)"_s) >= joins + 3, kReconnect);
    EXPECT_NE(alice().Caramail()->Identity().ChatID(), oldAliceIdent);

    program().watchdog().setStage(u"writing after the restart"_s);
    program().clickTab(tabStrip()->indexOfWidget(withAlice));
    program().typeLine(withAlice, u"Oui, un café !"_s);
    QTRY_VERIFY_WITH_TIMEOUT(viewOf(privateOf(alice(), u"demo"_s)).contains(u"demo> Oui, un café !"_s), kReconnect);
    QTRY_VERIFY_WITH_TIMEOUT(viewOf(withAlice).contains(u"demo> Oui, un café !"_s), kWait);
    EXPECT_TRUE(testui::child<ChatInputLine>(withAlice, "text_envoi")->text().isEmpty());

    say(privateOf(bob(), u"demo"_s), u"coucou, tu as fermé ?"_s);
    QTRY_VERIFY_WITH_TIMEOUT(viewOf(program().privateWith(u"bob"_s)).contains(u"bob> coucou, tu as fermé ?"_s),
                             kReconnect);
    // A line with alice's identifier of before the restart and bob's nickname is bob's.
    m_server.control(u"send demo 72\t"_s + oldAliceIdent + u"\t0\tbob\t0100encore moi"_s);
    QTRY_VERIFY_WITH_TIMEOUT(viewOf(program().privateWith(u"bob"_s)).contains(u"bob> encore moi"_s), kWait);
    EXPECT_FALSE(viewOf(withAlice).contains(u"coucou, tu as fermé"_s));
    EXPECT_FALSE(viewOf(withAlice).contains(u"encore moi"_s));
    EXPECT_FALSE(viewOf(withAlice).contains(u"bob>"_s));
    EXPECT_TRUE(viewOf(withAlice).contains(u"alice s'est reconnecté(e)"_s)) << viewOf(withAlice).toStdString();

    // The logs of all three agree.
    const QString demoWithAlice = logOf(m_data, u"alice"_s);
    const QString demoWithBob = logOf(m_data, u"bob"_s);
    const QString aliceWithDemo = logOf(folderOf(u"alice"_s), u"demo"_s);
    const QString bobWithDemo = logOf(folderOf(u"bob"_s), u"demo"_s);
    for (const QString &log : {demoWithAlice, aliceWithDemo}) {
        EXPECT_TRUE(log.contains(u"] demo> Oui, un caf\u00e9 !"_s)) << log.toStdString();
        EXPECT_FALSE(log.contains(u"coucou, tu as ferm"_s)) << log.toStdString();
    }
    for (const QString &log : {demoWithBob, bobWithDemo}) {
        EXPECT_TRUE(log.contains(u"] bob> coucou, tu as ferm\u00e9 ?"_s)) << log.toStdString();
        EXPECT_FALSE(log.contains(u"un caf\u00e9"_s)) << log.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(folderOf(u"bob"_s) + u"/logs/alice.log"_s));
    EXPECT_FALSE(QFileInfo::exists(folderOf(u"alice"_s) + u"/logs/bob.log"_s));
}

// The service keeps running; only alice's connection drops, and her program comes back with a new
// identifier. The conversation goes on with her, and with nobody else.
TEST_F(PrivateReconnection, WhenTheCorrespondentReconnectsAloneTheConversationFollowsHer)
{
    Tform_prive *withAlice = openFromTheMemberList(u"alice"_s);
    ASSERT_NE(withAlice, nullptr);
    program().typeLine(withAlice, u"Bonjour alice"_s);
    QTRY_VERIFY_WITH_TIMEOUT(viewOf(privateOf(alice(), u"demo"_s)).contains(u"demo> Bonjour alice"_s), kWait);
    const QString oldIdent = alice().Caramail()->Identity().ChatID();

    program().watchdog().setStage(u"alice's connection drops"_s);
    const int joins = countInLog(u"join \\d+ \\(alice\\)"_s);
    m_server.control(u"drop alice"_s);
    QTRY_VERIFY_WITH_TIMEOUT(countInLog(u"join \\d+ \\(alice\\)"_s) > joins, kReconnect);
    EXPECT_NE(alice().Caramail()->Identity().ChatID(), oldIdent);

    program().watchdog().setStage(u"writing to alice again"_s);
    program().typeLine(withAlice, u"Tu es revenue ?"_s);
    QTRY_VERIFY_WITH_TIMEOUT(viewOf(privateOf(alice(), u"demo"_s)).contains(u"demo> Tu es revenue ?"_s), kWait);
    say(privateOf(alice(), u"demo"_s), u"Oui, me revoilà"_s);
    QTRY_VERIFY_WITH_TIMEOUT(viewOf(withAlice).contains(u"alice> Oui, me revoilà"_s), kWait);
    EXPECT_TRUE(testui::child<ChatInputLine>(withAlice, "text_envoi")->text().isEmpty());
    EXPECT_TRUE(viewOf(withAlice).contains(u"alice s'est reconnecté(e)"_s)) << viewOf(withAlice).toStdString();
    EXPECT_EQ(privateOf(bob(), u"demo"_s), nullptr) << "bob received nothing";
    EXPECT_FALSE(QFileInfo::exists(folderOf(u"bob"_s) + u"/logs/demo.log"_s));
    EXPECT_EQ(program().privateWith(u"bob"_s), nullptr);
}

} // namespace
