#include "ChatPeer.h"
#include "EndToEndClient.h"
#include "ISoundPlayer.h"
#include "LocalServer.h"
#include "TOrbeListBox.h"
#include "TOrbeRichView.h"
#include "Tform_amis.h"
#include "Tform_connectes.h"
#include "Tform_infos.h"
#include "Tform_main.h"
#include "UiMessages.h"
#include "WidgetLookup.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class RecordingPlayer : public ISoundPlayer
{
public:
    void play(const QString &path) override { played.append(path); }
    QStringList played;
};

QStringList keys(const TOrbeListBox *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->itemText(i).section(u'\n', 0, 0));
    return out;
}

// The identifier field of a person's item ("null" when the person is gone).
QString identOfItem(const TOrbeListBox *list, const QString &key)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemText(i).section(u'\n', 0, 0) == key)
            return list->itemText(i).section(u'\n', 4, 4);
    }
    return {};
}

// The built-in accounts and carol, a buddy of demo whom no simulated person plays (the first two
// simulated people play alice and bob, so those stay connected whatever a second session does).
const QByteArray kAccounts = "[demo]\npassword=demo\nage=30\nsex=M\ncity=Paris\nbuddies=alice,bob,carol\n"
                             "[alice]\npassword=alice\nsex=F\nbuddies=demo\n"
                             "[bob]\npassword=bob\nsex=M\nbuddies=demo\n"
                             "[carol]\npassword=carol\nage=28\nsex=F\ncity=Lille\nbuddies=demo\n";

// The user search finds the simulated people by the start of their nickname; the notify list and
// the friends list follow a buddy of the demo account who logs in with a second session and leaves.
TEST(DirectoriesEndToEndTest, SearchFindsPeopleAndTheNotifyListFollowsABuddy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LocalServer server;
    QString error;
    ASSERT_TRUE(testsupport::writeFile(dir.path() + u"/accounts.ini"_s, kAccounts));
    ASSERT_TRUE(server.start(&error, {u"--bots"_s, u"20"_s, u"--seed"_s, u"1"_s, u"--bot-tick"_s, u"60000"_s,
                                      u"--accounts"_s, dir.path() + u"/accounts.ini"_s}))
        << error.toStdString();
    ASSERT_TRUE(EndToEndClient::prepareFolder(dir.path(), server, u"demo"_s));
    UiMessages::setHandler([](UiMessages::Kind, const QString &, const QString &) { return true; });

    auto window = EndToEndClient::open(dir.path(), u"demo"_s);
    RecordingPlayer player;
    window->setSoundPlayer(&player);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY_WITH_TIMEOUT(window->SessionWindow(TChildKind::Room) != nullptr, 20000);
    auto *search = qobject_cast<Tform_connectes *>(window->SessionWindow(TChildKind::UserSearch));
    auto *friends = qobject_cast<Tform_amis *>(window->SessionWindow(TChildKind::Friends));
    auto *infos = qobject_cast<Tform_infos *>(window->SessionWindow(TChildKind::Infos));
    ASSERT_TRUE(search && friends && infos);
    auto *rich_infos = testui::child<TOrbeRichView>(infos, "rich_infos");
    auto *list_amis = testui::child<TOrbeListBox>(friends, "list_amis");
    QTRY_VERIFY_WITH_TIMEOUT(
        testui::child<QLabel>(window.get(), "StatusPanel6")->text().startsWith(u"Salon : "_s), 20000);

    // Searching "ma": the simulated Maxime and Manon, and only people whose nickname starts so.
    testui::child<QLineEdit>(search, "text_rech")->setText(u"ma"_s);
    testui::child<QPushButton>(search, "btn_rech")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!search->searchPending(), 10000);
    const QStringList found = keys(testui::child<TOrbeListBox>(search, "list_rech"));
    EXPECT_TRUE(found.contains(u"Maxime"_s)) << found.join(u", "_s).toStdString();
    EXPECT_TRUE(found.contains(u"Manon"_s)) << found.join(u", "_s).toStdString();
    for (const QString &nick : found)
        EXPECT_TRUE(nick.startsWith(u"ma"_s, Qt::CaseInsensitive)) << nick.toStdString();

    // carol, a buddy of demo, goes on the notify list; the poll runs faster than every 10 s here.
    window->Protection().AddToNotify(u"carol"_s);
    ASSERT_EQ(testui::child<TOrbeListBox>(friends, "ListNotify")->count(), 1);
    testui::child<QTimer>(friends, "TimerOnAmis")->setInterval(300);
    // One poll asked and answered: carol is not there yet.
    QTRY_VERIFY_WITH_TIMEOUT(friends->notifyList().polledIndex() == 0 && friends->notifyList().pollState() == 0,
                             10000);
    ASSERT_FALSE(friends->notifyList().entries().first().connected());
    const qsizetype playedBefore = player.played.size();

    // carol logs in with a session of her own, in a room away from demo's.
    auto carol = std::make_unique<ChatPeer>(server, u"carol"_s, u"carol"_s);
    ASSERT_TRUE(carol->login(u"Musique"_s));
    QTRY_VERIFY_WITH_TIMEOUT(friends->notifyList().entries().first().connected(), 20000);
    // The log writes a turn's lines at its end.
    QTRY_VERIFY_WITH_TIMEOUT(rich_infos->document()->toPlainText().contains(u"Connexion de carol"_s), 5000);
    EXPECT_GT(player.played.size(), playedBefore);
    // The service reports its friends too: carol is listed, in colour.
    QTRY_VERIFY_WITH_TIMEOUT(keys(list_amis).contains(u"carol"_s), 10000);
    EXPECT_NE(identOfItem(list_amis, u"carol"_s), u"null"_s);

    // carol leaves: grey on both lists, and a "Déconnexion de" line.
    carol->disconnectFromService();
    carol.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!friends->notifyList().entries().first().connected(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(rich_infos->document()->toPlainText().contains(u"Déconnexion de carol"_s), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(identOfItem(list_amis, u"carol"_s), u"null"_s, 10000);

    window.reset();
    UiMessages::setHandler({});
}

} // namespace
