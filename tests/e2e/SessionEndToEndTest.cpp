#include "ChatStyleTable.h"
#include "ConversationExport.h"
#include "ConversationModel.h"
#include "ConversationView.h"
#include "EndToEndClient.h"
#include "LocalServer.h"
#include "TCaramail.h"
#include "Tform_main.h"
#include "Tform_salons.h"
#include "UiMessages.h"
#include "WidgetLookup.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The client logs in with the demo account, joins its start room and gets the room list; the
// server then dies and comes back on the same ports, and the client logs in again by itself and
// goes back into the room it was in last. What happened is read from the server's log.
TEST(SessionEndToEndTest, LogsInJoinsAndComesBackAfterTheServerRestarts)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LocalServer server;
    const QStringList options = {u"--bots"_s, u"0"_s, u"--log-level"_s, u"info"_s};
    QString error;
    ASSERT_TRUE(server.start(&error, options)) << error.toStdString();

    ASSERT_TRUE(EndToEndClient::prepareFolder(dir.path(), server, u"demo"_s));

    QStringList messages;
    UiMessages::setHandler([&messages](UiMessages::Kind, const QString &, const QString &text) {
        messages.append(text);
        return true;
    });
    auto window = EndToEndClient::open(dir.path(), u"demo"_s);
    window->Caramail()->setRetryDelay(300);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    // Login through the web pages, the chat's identity, the start room.
    const QString login = u"login [^ ]+ as demo"_s;
    const QString join = u"join [^ ]+ \\(demo\\) -> ([^\\s]+)"_s;
    QTRY_VERIFY_WITH_TIMEOUT(server.countMatches(join) == 1, 20000);
    EXPECT_EQ(server.countMatches(u"login step 1 for demo"_s), 1);
    EXPECT_EQ(server.countMatches(u"temporary identifier issued for demo"_s), 1);
    EXPECT_EQ(server.countMatches(login), 1);
    // The user moves to another room, as the room list would make them.
    EXPECT_EQ(window->JoinRoom(u"Paris"_s, u"0"_s), 1);
    QTRY_VERIFY_WITH_TIMEOUT(server.countMatches(join) == 2, 10000);
    const QString room = u"Paris#0"_s;
    EXPECT_EQ(server.countMatches(u"join [^ ]+ \\(demo\\) -> Paris#0"_s), 1) << server.log().toStdString();
    EXPECT_EQ(testui::child<QLabel>(window.get(), "StatusPanel0")->text(), u"Alias : demo"_s);
    // The room window is there and named after the room; the room list has been asked and shown.
    QTRY_COMPARE_WITH_TIMEOUT(testui::child<QLabel>(window.get(), "StatusPanel6")->text(), u"Salon : Paris"_s,
                              5000);
    auto *rooms = qobject_cast<Tform_salons *>(window->SessionWindow(TChildKind::RoomList));
    ASSERT_NE(rooms, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(testui::child<QListView>(rooms, "list_dessalons")->model()->rowCount() > 0,
                             5000);
    ASSERT_NE(window->SessionWindow(TChildKind::Room), nullptr);
    QWidget *roomWindow = window->SessionWindow(TChildKind::Room);

    // The server dies and comes back on the same ports: the client logs in again by itself and
    // rejoins its room; its windows stay.
    server.kill();
    ASSERT_TRUE(server.start(&error, options)) << error.toStdString();
    QTRY_VERIFY_WITH_TIMEOUT(server.countMatches(join) == 3, 30000);
    EXPECT_EQ(server.countMatches(login), 2);
    const QString log = server.log();
    auto it = QRegularExpression(join).globalMatch(log);
    QStringList joined;
    while (it.hasNext())
        joined << it.next().captured(1);
    ASSERT_EQ(joined.size(), 3);
    EXPECT_EQ(joined.at(2), room) << log.toStdString();
    EXPECT_EQ(window->SessionWindow(TChildKind::Room), roomWindow);
    if (qEnvironmentVariableIsSet("ORBELIA_E2E_VERBOSE"))
        std::printf("%s\n", qPrintable(log));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u" | "_s).toStdString();

    window.reset();
    UiMessages::setHandler({});
}

// Pictures (faces, smileys, numbered pictures) and the largest number of text colours in one
// paragraph of a conversation.
struct DocumentLook {
    int pictures = 0;
    int mostColoursInALine = 0;
};

DocumentLook lookAt(const ConversationModel *model)
{
    DocumentLook look;
    model->forEach([&](qint64, const TChatMessage &message) {
        QSet<QRgb> colours;
        model->pieces(message, [&](const TChatPiece &piece) {
            if (piece.isPicture)
                ++look.pictures;
            else
                colours.insert(style_chat().style(piece.style).color.rgb());
        });
        look.mostColoursInALine = std::max(look.mostColoursInALine, static_cast<int>(colours.size()));
        return true;
    });
    return look;
}

// With the server's simulated people: the start room fills, their messages render with faces and
// rainbow text, and what the user types is echoed by the service and shown.
TEST(SessionEndToEndTest, RoomFillsWithPeopleAndShowsTheUsersEchoedLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LocalServer server;
    const QStringList options = {u"--bots"_s, u"40"_s, u"--seed"_s, u"3"_s, u"--bot-tick"_s, u"50"_s};
    QString error;
    ASSERT_TRUE(server.start(&error, options)) << error.toStdString();
    ASSERT_TRUE(EndToEndClient::prepareFolder(dir.path(), server, u"demo"_s));
    UiMessages::setHandler([](UiMessages::Kind, const QString &, const QString &) { return true; });

    auto window = EndToEndClient::open(dir.path(), u"demo"_s);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    QTRY_VERIFY_WITH_TIMEOUT(window->SessionWindow(TChildKind::Room) != nullptr, 20000);
    QWidget *room = window->SessionWindow(TChildKind::Room);
    QTRY_VERIFY_WITH_TIMEOUT(testui::child<QLabel>(window.get(), "StatusPanel6")->text().startsWith(u"Salon : France"_s), 20000);
    auto *members = room->findChild<QListView *>(u"list_membres"_s);
    auto *view = room->findChild<ConversationView *>(u"rich_salon"_s);
    auto *input = room->findChild<QLineEdit *>(u"text_envoi"_s);
    ASSERT_TRUE(members && view && input);

    // Other people are listed beside the user, and their lines arrive with pictures and rainbows.
    QTRY_VERIFY_WITH_TIMEOUT(members->model()->rowCount() >= 3, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(lookAt(view->model()).pictures >= 1, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(lookAt(view->model()).mostColoursInALine >= 5, 60000);

    // The user's own line is shown once the service has echoed it.
    input->setFocus();
    input->setText(u"Salut tout le monde :-)"_s);
    QTest::keyClick(input, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(
        ConversationExport::plainText(*view->model()).contains(u"demo> Salut tout le monde"_s), 10000);
    EXPECT_TRUE(input->text().isEmpty());

    window.reset();
    UiMessages::setHandler({});
}

} // namespace
