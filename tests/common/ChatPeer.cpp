/*
 * Drives a second chat user for tests. The constructor points a session at the local server and
 * hooks its signals, and login() connects and then joins a room. Each received command lands in
 * m_received, where has(), waitFor() and identOf() search for it. The waits spin the event loop,
 * so the handler keeps recording and answering while a test waits.
 */
#include "ChatPeer.h"

#include "ChatCommands.h"
#include "LocalServer.h"
#include "TCaramail.h"

#include <QTest>

using namespace Qt::StringLiterals;

ChatPeer::ChatPeer(const LocalServer &server, const QString &account, const QString &password)
    : m_session(std::make_unique<TCaramail>())
{
    server.pointAt(*m_session);
    m_session->setTempIdPause(50);
    TChatIdentity &id = m_session->Identity();
    id.setPseudo(account);
    id.setAlias(account);
    id.setPass(password);
    id.setAge(u"30"_s);
    id.setVille(u"Lyon"_s);
    id.setSexe(TChatIdentity::SexWoman);
    // Any session error marks the peer as failed, which ends login()'s first wait early.
    connect(m_session.get(), &TCaramail::OnError, this, [this](TQelError, TQelState) { m_failed = true; });
    connect(m_session.get(), &TCaramail::OnChatCommande, this,
            [this](const QString &c, const QStringList &p) {
                m_received.append({c, p});
                if (c == u"100"_s)
                    m_session->WriteLn(ChatCommands::sessionStart(m_session->TempID()));
                else if (c == u"0"_s && !p.isEmpty())
                    m_ident = p.at(0);
                else if (c == u"667"_s)
                    m_session->WriteLn(u"667"_s);
            });
}

ChatPeer::~ChatPeer()
{
    disconnectFromService();
}

bool ChatPeer::login(const QString &room, int timeoutMs)
{
    m_session->Identity().setSalon(room);
    m_failed = false;
    m_session->Connect(timeoutMs);
    // The wait also ends on an error, so the identifier is checked again: qWaitFor returning true
    // with an empty m_ident means the login failed.
    if (!QTest::qWaitFor([this] { return !m_ident.isEmpty() || m_failed; }, timeoutMs) || m_ident.isEmpty())
        return false;
    // Into the room, as the program does after its identity.
    send(ChatCommands::joinRoom(room, false));
    return QTest::qWaitFor(
        [this] {
            // Every line received so far counts, including lines that arrived before the join was
            // sent.
            for (const Line &line : m_received) {
                if (line.command == u"20"_s || line.command == u"40"_s || line.command == u"41"_s)
                    return true;
            }
            return false;
        },
        timeoutMs);
}

void ChatPeer::send(const QString &line)
{
    m_session->WriteLn(line);
}

bool ChatPeer::has(const QString &command, const QString &containing) const
{
    for (const Line &line : m_received) {
        // Parameters are joined with tabs before the substring test, so the text may span two
        // parameters; an empty text matches any line of that command.
        if (line.command == command && (containing.isEmpty() || line.params.join(u'\t').contains(containing)))
            return true;
    }
    return false;
}

bool ChatPeer::waitFor(const QString &command, const QString &containing, int timeoutMs)
{
    return QTest::qWaitFor([&] { return has(command, containing); }, timeoutMs);
}

QString ChatPeer::identOf(const QString &alias) const
{
    // Member groups of 85 from p1: identifier, one character, alias and six more fields.
    for (auto it = m_received.crbegin(); it != m_received.crend(); ++it) {
        if (it->command != u"85"_s)
            continue;
        // Groups are nine wide from index 1, with the identifier first and the alias two after it.
        // With twelve parameters only i = 1 is tested, comparing p3. Scanning the newest lines
        // first makes the latest list win.
        for (qsizetype i = 1; i + 2 < it->params.size(); i += 9) {
            if (it->params.at(i + 2) == alias)
                return it->params.at(i);
        }
    }
    return {};
}

void ChatPeer::disconnectFromService()
{
    if (m_session)
        m_session->Disconnect();
}
