/*
 * Runs each journey's set-up in a fixed order: accounts file, server, beforeProgramStarts(), the
 * program, programStarted(), then the wait for the room. TearDown() checks the redraw gap and then
 * ends the peers, the program and the server, in that order.
 */
#include "JourneyFixture.h"

#include "ChatCommands.h"
#include "TCaramail.h"
#include "TestSupport.h"
#include "Tform_main.h"

using namespace Qt::StringLiterals;

JourneyFixture::JourneyFixture(QByteArray accounts, QStringList serverOptions)
    : m_accounts(std::move(accounts))
    , m_serverOptions(std::move(serverOptions))
{
}

void JourneyFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(testsupport::writeFile(accountsFile(), m_accounts));
    QString error;
    ASSERT_TRUE(m_server.start(&error, serverOptions())) << error.toStdString();
    m_data = m_dir.path() + u"/data"_s;
    // A failing ASSERT inside a hook only returns from the hook, so ASSERT_NO_FATAL_FAILURE is
    // what stops the set-up after it.
    ASSERT_NO_FATAL_FAILURE(beforeProgramStarts());
    m_program = std::make_unique<ProgramUnderTest>(m_server, m_data);
    ASSERT_TRUE(m_program->start());
    ASSERT_NO_FATAL_FAILURE(programStarted());
    ASSERT_TRUE(m_program->waitForRoom()) << m_server.log().toStdString();
}

void JourneyFixture::TearDown()
{
    if (m_program) {
        EXPECT_LT(m_program->watchdog().longestGap(), longestGapAllowed())
            << "the interface stopped redrawing during: "
            << m_program->watchdog().longestGapStage().toStdString();
    }
    // Peers go first, while the server they are connected to still runs.
    m_peers.clear();
    m_program.reset();
    m_server.stop();
}

QStringList JourneyFixture::serverOptions() const
{
    return QStringList{u"--accounts"_s, accountsFile()} + m_serverOptions;
}

QString JourneyFixture::accountsFile() const
{
    return m_dir.path() + u"/accounts.ini"_s;
}

ChatPeer &JourneyFixture::peer(const QString &account, const QString &room)
{
    m_peers.push_back(std::make_unique<ChatPeer>(m_server, account, account));
    // EXPECT rather than ASSERT: the peer is still returned when its login fails, and the journey
    // is marked failed.
    EXPECT_TRUE(m_peers.back()->login(room)) << account.toStdString();
    return *m_peers.back();
}

QString JourneyFixture::demoIdent()
{
    return main().Caramail()->Identity().ChatID();
}

void JourneyFixture::writeTo(ChatPeer &from, const QString &ident, const QString &text)
{
    from.send(ChatCommands::privateMessage(ident, u"0100"_s, text));
}
