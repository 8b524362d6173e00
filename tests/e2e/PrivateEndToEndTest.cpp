#include "ConversationExport.h"
#include "EndToEndClient.h"
#include "LocalServer.h"
#include "ProgramUnderTest.h"
#include "TCaramail.h"
#include "TMacros.h"
#include "Tform_main.h"
#include "Tform_prive.h"
#include "UiMessages.h"

#include "TestSupport.h"
#include "WidgetLookup.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

Tform_prive *privateWith(Tform_main &window, const QString &alias)
{
    return ProgramUnderTest::privateWith(window, alias);
}

QString textOf(Tform_prive *window)
{
    return window ? window->conversation().peer().alias + u": "_s +
                        ConversationExport::plainText(*window->conversationModel())
                  : QString();
}

void say(Tform_prive *window, const QString &text)
{
    testui::child<ChatInputLine>(window, "text_envoi")->setText(text);
    window->btn_envoyerClick();
}

} // namespace

// Alice and Bob log in to the same service; Alice opens a private conversation with Bob, they
// exchange lines, Bob's program answers Alice's remote macro by itself, Bob's busy mode gives
// Alice the busy notice, and both logs hold the conversation.
TEST(PrivateEndToEndTest, TwoClientsTalkInPrivate)
{
    QTemporaryDir aliceDir;
    QTemporaryDir bobDir;
    ASSERT_TRUE(aliceDir.isValid() && bobDir.isValid());
    LocalServer server;
    QString error;
    ASSERT_TRUE(server.start(&error, {u"--bots"_s, u"0"_s, u"--log-level"_s, u"info"_s}))
        << error.toStdString();
    ASSERT_TRUE(EndToEndClient::prepareFolder(aliceDir.path(), server, u"alice"_s, u"Femme"_s));
    ASSERT_TRUE(EndToEndClient::prepareFolder(bobDir.path(), server, u"bob"_s, u"Femme"_s));

    QStringList messages;
    UiMessages::setHandler([&messages](UiMessages::Kind, const QString &, const QString &text) {
        messages.append(text);
        return true;
    });
    auto bob = EndToEndClient::open(bobDir.path(), u"bob"_s, EndToEndClient::Sounds::Off);
    ASSERT_TRUE(bob->Macros().AddMacro(u"salut"_s, u"Salut Alice, ici Bob"_s));
    bob->setBusyReasonAsker([] { return u"au travail"_s; });
    bob->show();
    auto alice = EndToEndClient::open(aliceDir.path(), u"alice"_s, EndToEndClient::Sounds::Off);
    alice->show();
    QTRY_VERIFY_WITH_TIMEOUT(server.countMatches(u"join [^ ]+ \\(bob\\)"_s) == 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(server.countMatches(u"join [^ ]+ \\(alice\\)"_s) == 1, 30000);

    // Alice asks for a conversation with Bob (his identifier, as the room's member list gives it).
    const QString bobIdent = bob->Caramail()->Identity().ChatID();
    ASSERT_FALSE(bobIdent.isEmpty());
    alice->Persons().RequestPrivateWith(bobIdent, u"bob"_s);
    QTRY_VERIFY_WITH_TIMEOUT(privateWith(*alice, u"bob"_s) != nullptr, 10000);
    Tform_prive *aliceSide = privateWith(*alice, u"bob"_s);
    EXPECT_EQ(alice->LastActivePrivate(), aliceSide);

    // A line each way; Bob's window opens with Alice's first line.
    say(aliceSide, u"bonjour Bob"_s);
    QTRY_VERIFY_WITH_TIMEOUT(privateWith(*bob, u"alice"_s) != nullptr, 10000);
    Tform_prive *bobSide = privateWith(*bob, u"alice"_s);
    QTRY_VERIFY_WITH_TIMEOUT(textOf(bobSide).contains(u"alice> bonjour Bob"_s), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(textOf(aliceSide).contains(u"alice> bonjour Bob"_s), 10000);
    say(bobSide, u"bonjour Alice"_s);
    QTRY_VERIFY_WITH_TIMEOUT(textOf(aliceSide).contains(u"bob> bonjour Alice"_s), 10000);

    // Alice asks for Bob's macro: Bob's program answers by itself.
    say(aliceSide, u"#salut"_s);
    QTRY_VERIFY_WITH_TIMEOUT(textOf(aliceSide).contains(u"bob> Salut Alice, ici Bob"_s), 10000);

    // Bob goes busy: Alice's next line brings her the busy notice.
    bob->action(u"Occupe1"_s)->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(bob->Caramail()->Identity().Status(), u"occupé(e) au travail"_s, 10000);
    say(aliceSide, u"tu es là ?"_s);
    QTRY_VERIFY_WITH_TIMEOUT(
        textOf(aliceSide).contains(u"bob est actuellement occupé(e).  Raison: au travail"_s), 10000);

    // Both logs hold the conversation.
    const QByteArray aliceLog = testsupport::readFile(aliceDir.path() + u"/logs/bob.log"_s);
    const QByteArray bobLog = testsupport::readFile(bobDir.path() + u"/logs/alice.log"_s);
    for (const QByteArray &log : {aliceLog, bobLog}) {
        EXPECT_TRUE(log.contains("** Session d\xe9marr\xe9"
                                 "e le "))
            << log.constData();
        EXPECT_TRUE(log.contains("] alice> bonjour Bob\r\n")) << log.constData();
        EXPECT_TRUE(log.contains("] bob> bonjour Alice\r\n")) << log.constData();
        EXPECT_TRUE(log.contains("] bob> Salut Alice, ici Bob\r\n")) << log.constData();
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u" | "_s).toStdString();

    alice.reset();
    bob.reset();
    UiMessages::setHandler({});
}
