/*
 * Tests Tform_salon, the room window, against FakeHost, which implements the four host interfaces
 * by recording outgoing lines, calls, sounds and word counts in lists the tests read back. Each
 * test builds a fresh window over a temporary data folder, fixes its clock at 21:30:05 and
 * captures message boxes through UiMessages. Member lines reach the window through its
 * MemberModel, and the list follows only after an event-loop turn, so addMembers waits for that
 * turn. The tests cover queued room text, mention sounds and tab marks, large member lists and
 * selection, sending and input history, per-room styles, links and menus, hover hints, printing,
 * export and scrolling inside an MDI area.
 */
#include <ChatInputLine.h>
#include "TestPaths.h"
#include <ChatRenderState.h>
#include <ChatStyleTable.h>
#include <ConversationExport.h>
#include <ConversationModel.h>
#include <ConversationPrinter.h>
#include <ConversationView.h>
#include <IChatOutput.h>
#include <IPersonActions.h>
#include <IProtections.h>
#include <IRoomHost.h>
#include <ListHoverHint.h>
#include <MemberModel.h>
#include <QuickNotes.h>
#include <RoomConversation.h>
#include <SoundChoices.h>
#include <TConfig.h>
#include <Tform_salon.h>
#include <UiMessages.h>

#include <TestSupport.h>
#include <WidgetLookup.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Plays the main window for the room window: each call it gets is recorded as "Name arg arg" in
// calls, sent or sounds, and the flags below steer what it answers back.
class FakeHost : public IRoomHost, public IChatOutput, public IPersonActions, public IProtections
{
public:
    // choices is built from this->folder, not from the moved-from parameter; this works because
    // folder is declared before choices, and members are initialised in declaration order.
    explicit FakeHost(QString folder)
        : folder(std::move(folder))
        , choices(this->folder)
    {
        // Room lines carry no time prefix unless a test turns AfficheHeure on.
        cfg.AfficheHeure = false;
        choices.load(); // once, as the main window does at start-up
    }
    void SendLine(const QString &line) override { sent.append(line); }
    QString ownAlias() const override { return alias; }
    QString ownIdent() const override { return ident; }
    const TConfig &config() const override { return cfg; }
    QString dataFolder() const override { return folder; }
    bool IsIgnored(const QString &a) const override { return ignored.contains(a); }
    void ToggleIgnore(const QString &a) override
    {
        calls.append(u"ToggleIgnore "_s + a);
        // removeOne returns false when the alias is absent, so the same call either removes or
        // adds it, giving a real toggle.
        if (!ignored.removeOne(a))
            ignored.append(a);
    }
    void AddBan(const QString &a) override { calls.append(u"AddBan "_s + a); }
    void AddToNotify(const QString &a) override { calls.append(u"AddToNotify "_s + a); }
    bool IsBanned(const QString &) const override { return false; }
    void ToggleBan(const QString &) override {}
    QStringList IgnoreList() const override { return ignored; }
    bool FindPrivateWindow(const QString &i, const QString &p) override
    {
        calls.append(u"FindPrivateWindow "_s + i + u' ' + p);
        // With privateOpen false the window goes on to open a new private window, which is why
        // OpenPrivateByMe follows FindPrivateWindow in the expected calls.
        return privateOpen;
    }
    void OpenPrivateByMe(const QString &i, const QString &p, const QString &v, const QString &s,
                         const QString &a) override
    {
        calls.append(u"OpenPrivateByMe "_s + QStringList{i, p, v, s, a}.join(u' '));
    }
    void RequestPrivateWith(const QString &i, const QString &p) override
    {
        calls.append(u"RequestPrivateWith "_s + i + u' ' + p);
    }
    void OpenMailCompose(const QString &p) override { calls.append(u"OpenMailCompose "_s + p); }
    void OpenProfilePage(const QString &p) override { calls.append(u"OpenProfilePage "_s + p); }
    void OpenBuddyPage(const QString &) override {}
    void JoinRoomAndShow(const QString &) override {}
    void PlaySoundFile(const QString &f) override { sounds.append(f); }
    const SoundChoices &soundChoices() const override { return choices; }
    void CountRoomLine(int words) override { wordCounts.append(words); }
    // Counts each return from automatic busy; every sent line triggers one, so two sends give 2.
    void ReturnFromAutoBusy() override { ++activity; }
    bool isRoomTabSelected() const override { return tabSelected; }
    bool isApplicationActive() const override { return appActive; }
    void repaintTabs() override { ++repaints; }
    void AddFavouriteRoom(const QString &room) override { calls.append(u"AddFavouriteRoom "_s + room); }

    QString folder;
    SoundChoices choices;
    TConfig cfg;
    QString alias = u"Moi"_s;
    QString ident = u"500"_s;
    QStringList sent, calls, sounds, ignored;
    QList<int> wordCounts;
    int activity = 0;
    int repaints = 0;
    bool tabSelected = false;
    bool appActive = true;
    bool privateOpen = false;
};

// The nine fields of one member in a member line: ident, moderator flag, pseudo, "0", age 30, sex
// code, city Lyon, "x" and an empty field; the hint bubble later shows them as "30 ; F ; Lyon, x".
QStringList group(const QString &id, const QString &pseudo, const QString &sexe, const QString &mod = u"0"_s)
{
    return {id, mod, pseudo, u"0"_s, u"30"_s, sexe, u"Lyon"_s, u"x"_s, u""_s};
}

// A leading "0" and then six members: one woman, four men including the moderator Modo and the own
// ident 500, and Camille with sex -1. This gives the header "Membres [6; H:4; F:1; I:1]".
QStringList roomLine()
{
    QStringList p{u"0"_s};
    p += group(u"10"_s, u"Julie"_s, u"0"_s);
    p += group(u"11"_s, u"Marc"_s, u"1"_s);
    p += group(u"12"_s, u"Modo"_s, u"1"_s, u"1"_s);
    p += group(u"500"_s, u"Moi"_s, u"1"_s);
    p += group(u"13"_s, u"Camille"_s, u"-1"_s);
    p += group(u"14"_s, u"Relou"_s, u"1"_s);
    return p;
}

class RoomWindowTest : public ::testing::Test
{
protected:
    // Each test gets its own data folder, so sons.qel and other files written by one test never
    // reach another.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ChatRenderState::shared().reset();
        // Message boxes never open: the handler records "title: text" and answers true, so tests
        // can count and compare them.
        UiMessages::setHandler([this](UiMessages::Kind, const QString &title, const QString &text) {
            m_boxes.append(title + u": "_s + text);
            return true;
        });
        m_host = std::make_unique<FakeHost>(m_dir.path() + u'/');
        // FakeHost serves as all four interfaces at once; it must outlive the window, which the
        // member order ensures because m_window is destroyed before m_host.
        m_window = std::make_unique<Tform_salon>(m_host.get(), m_host.get(), m_host.get(), m_host.get());
        // A fixed clock makes every time stamp read 21:30:05, so notices and link texts can be
        // compared literally.
        m_window->setTimeSource([] { return QTime(21, 30, 5); });
        m_window->resize(900, 560);
    }
    void TearDown() override { UiMessages::setHandler({}); }

    IRoomWindow &room() { return *m_window; }
    // The members the window shows: its own model, standing for the session's.
    MemberModel &members() { return *m_window->memberModel(); }
    // Member lines, then the turn of the event loop that follows them.
    void addMembers(const QStringList &params, bool fullList)
    {
        members().AddMembers(params, fullList);
        // QTRY_VERIFY keeps running the event loop until the window has applied the pending member
        // list, or fails after its timeout.
        QTRY_VERIFY(!m_window->memberListPending());
    }
    QListView *memberList() const { return testui::child<QListView>(m_window.get(), "list_membres"); }
    // The window's controls, by their names.
    ChatInputLine *input() const { return testui::child<ChatInputLine>(m_window.get(), "text_envoi"); }
    ConversationView *view() const { return testui::child<ConversationView>(m_window.get(), "rich_salon"); }
    QLabel *membersHeader() const { return testui::child<QLabel>(m_window.get(), "panel_header_membres"); }
    template <class T = QPushButton> T *control(const char *name) const
    {
        return testui::child<T>(m_window.get(), name);
    }
    // The nicknames the list shows, in its order.
    QStringList shownNames() const
    {
        QStringList names;
        const QAbstractItemModel *model = memberList()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names.append(model->index(row, 0).data().toString());
        return names;
    }
    // -1 when the name is not shown, which the callers guard with ASSERT_GE where it matters.
    int rowOf(const QString &name) const { return int(shownNames().indexOf(name)); }
    QString currentName() const { return memberList()->currentIndex().data().toString(); }

    QTemporaryDir m_dir;
    QStringList m_boxes;
    std::unique_ptr<FakeHost> m_host;
    std::unique_ptr<Tform_salon> m_window;
};

// Returns the style of the first piece of the newest message, which is the sender link, with no
// filtering of pictures; it stays -1 if the message has no pieces.
int linkStyleOfLastMessage(const Tform_salon &w)
{
    const ConversationModel &model = *w.conversationModel();
    int style = -1;
    model.pieces(model.last(), [&](const TChatPiece &p) {
        if (style < 0)
            style = p.style;
    });
    return style;
}

// The conversation's text, one line per message.
QString conversationText(const Tform_salon &w)
{
    // chopped(1) removes the export's final character, so a single message compares equal to its
    // own plain text.
    return ConversationExport::plainText(*w.conversationModel()).chopped(1);
}

} // namespace

TEST_F(RoomWindowTest, EnteringARoomQueuesMessagesUntilTheMembersArrive)
{
    // Messages queued before the member list arrives wait until FlushPendingMessages; the
    // two-character "01" is dropped at that point for being too short.
    room().EnterRoom(u"Paris"_s);
    EXPECT_EQ(m_window->windowTitle(), u"Paris"_s);
    room().QueueRoomText({u"Julie"_s, u"0"_s, u"10"_s, u"0102bonjour"_s});
    room().QueueRoomText({u"Marc"_s, u"0"_s, u"11"_s, u"01"_s}); // too short: dropped when shown
    addMembers(roomLine(), true);
    room().FlushPendingMessages();
    EXPECT_TRUE(m_window->pendingMessages().isEmpty());
    EXPECT_EQ(conversationText(*m_window), u"Julie> bonjour"_s);
    // 76 is a woman's plain link style, so Julie's record was found once the members had come.
    EXPECT_EQ(linkStyleOfLastMessage(*m_window), 76);
    EXPECT_EQ(membersHeader()->text(), u"Membres [6; H:4; F:1; I:1]"_s);
    EXPECT_TRUE(m_host->sounds.isEmpty());
    // A message without a mention plays no sound and sets no tab mark.
    EXPECT_FALSE(room().mentionMark());

    // The window no longer clears members itself when entering a room; the test clears them as the
    // session would before switching rooms.
    members().clear(); // the session, entering another room
    room().EnterRoom(u"Lyon"_s);
    EXPECT_TRUE(m_window->conversationModel()->isEmpty());
    EXPECT_EQ(memberList()->model()->rowCount(), 0);
    // An ident no longer in the model returns a record whose Sexe is "-2".
    EXPECT_EQ(members().FindMemberById(u"10"_s).Sexe, u"-2"_s);
}

TEST_F(RoomWindowTest, MentionPlaysTheRoomSoundAndMarksTheTab)
{
    addMembers(roomLine(), true);
    struct Case {
        bool tabSelected;
        bool appActive;
        bool sound;
        bool mark;
    };
    // Tab not selected: sound and mark. Tab selected but application inactive: sound only. Tab
    // selected and active: neither. Only a new mark repaints the tabs, once.
    for (const Case c :
         {Case{false, true, true, true}, Case{true, false, true, false}, Case{true, true, false, false}}) {
        m_host->tabSelected = c.tabSelected;
        m_host->appActive = c.appActive;
        m_host->sounds.clear();
        m_host->repaints = 0;
        room().setMentionMark(false);
        room().ShowRoomMessage(u"10"_s, u"0102coucou Moi"_s, u"Julie"_s);
        // 88 is the woman's mention link style (76 plus 12).
        EXPECT_EQ(linkStyleOfLastMessage(*m_window), 88);
        EXPECT_EQ(m_host->sounds, c.sound ? QStringList{u"Boink.wav"_s} : QStringList{});
        EXPECT_EQ(room().mentionMark(), c.mark);
        EXPECT_EQ(m_host->repaints, c.mark ? 1 : 0);
    }
    // Somebody else's message: nothing.
    m_host->tabSelected = false;
    m_host->sounds.clear();
    room().setMentionMark(false);
    room().ShowRoomMessage(u"11"_s, u"0100salut"_s, u"Marc"_s);
    EXPECT_TRUE(m_host->sounds.isEmpty());
    EXPECT_FALSE(room().mentionMark());
}

// A mention plays the room sound the host holds: sons.qel is not read again for each mention, so a
// file changed behind the program's back counts only once the choices are reloaded (as the
// preferences save does).
TEST_F(RoomWindowTest, MentionSoundComesFromTheHostsChoicesNotTheFile)
{
    addMembers(roomLine(), true);
    m_host->tabSelected = false;
    const QString sons = m_dir.filePath(u"sons.qel"_s);
    const auto mention = [this] {
        m_host->sounds.clear();
        room().ShowRoomMessage(u"10"_s, u"0102coucou Moi"_s, u"Julie"_s);
        return m_host->sounds;
    };
    ASSERT_TRUE(testsupport::writeFile(sons, "[General]\r\nSalon=Ding.wav\r\n"));
    // The choices were loaded when FakeHost was built, before sons.qel existed, so the room sound
    // is still Boink.wav.
    EXPECT_EQ(mention(), QStringList{u"Boink.wav"_s}); // the choices read before the file changed
    m_host->choices.load();
    EXPECT_EQ(mention(), QStringList{u"Ding.wav"_s});
    ASSERT_TRUE(testsupport::writeFile(sons, "[General]\r\nSalon=Gong.wav\r\n"));
    // Rewriting the file alone changes nothing until the next load; two mentions in a row both
    // play Ding.wav.
    EXPECT_EQ(mention(), QStringList{u"Ding.wav"_s});
    EXPECT_EQ(mention(), QStringList{u"Ding.wav"_s});
    m_host->choices.load();
    EXPECT_EQ(mention(), QStringList{u"Gong.wav"_s});
}

// Fifty members from a full list ask for nothing; the fifty-first, arriving in a partial line,
// makes the window send "85" once.
TEST_F(RoomWindowTest, FiftyOneMembersAskForTheListAgain)
{
    QStringList params{u"0"_s};
    for (int i = 0; i < 50; ++i)
        params += group(QString::number(1000 + i), u"m"_s + QString::number(i), u"1"_s);
    addMembers(params, true);
    EXPECT_TRUE(m_host->sent.isEmpty());
    addMembers(QStringList{u"0"_s} + group(u"2000"_s, u"nouveau"_s, u"0"_s), false);
    EXPECT_EQ(m_host->sent, QStringList{u"85"_s});
}

TEST_F(RoomWindowTest, ABurstOfMemberLinesIsFollowedOnceAfterIt)
{
    // A crowded room sends its members in many lines read in one turn: the list follows each line
    // at once, and the list is asked for again once, when the turn ends.
    QStringList first{u"0"_s};
    for (int i = 0; i < 300; ++i)
        first += group(QString::number(1000 + i), u"m"_s + QString::number(i), u"1"_s);
    members().AddMembers(first, true);
    members().AddMembers(QStringList{u"0"_s} + group(u"2000"_s, u"nouveau"_s, u"0"_s), false);
    members().RemoveMembers({u"0"_s, u"1000"_s});
    // Before the turn ends the list already shows 300 rows (300 added, 1 added, 1 removed), yet
    // the request is still pending.
    EXPECT_TRUE(m_window->memberListPending());
    EXPECT_EQ(memberList()->model()->rowCount(), 300);
    EXPECT_EQ(members().FindMemberById(u"2000"_s).Pseudo, u"nouveau"_s);
    EXPECT_TRUE(membersHeader()->text().startsWith(u"Membres [300;"_s));
    EXPECT_TRUE(m_host->sent.isEmpty());
    QTRY_VERIFY(!m_window->memberListPending());
    // However many lines came during the turn, "85" is sent exactly once.
    EXPECT_EQ(m_host->sent, QStringList{u"85"_s});
}

// A room of thousands: its list is one change of the model the window shows, and the member the
// user chose stays chosen while people come, go and the list comes again.
TEST_F(RoomWindowTest, AListOfThousandsIsOneUpdateAndTheSelectionStays)
{
    // The window must be exposed so the mouse click below lands on a real row.
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    addMembers(roomLine(), true);
    QListView *list = memberList();
    // The user clicks Marc.
    const QModelIndex marc = list->model()->index(rowOf(u"Marc"_s), 0);
    // A real click on the row, so the current index and the selection are both the ones the user
    // makes.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(marc).center());
    ASSERT_EQ(currentName(), u"Marc"_s);

    QSignalSpy inserted(list->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(list->model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(list->model(), &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(list->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy layout(list->model(), &QAbstractItemModel::layoutChanged);
    QSignalSpy reset(list->model(), &QAbstractItemModel::modelReset);
    // Reads and clears the six spies in one fixed order: inserted, removed, moved, dataChanged,
    // layoutChanged, reset.
    const auto updates = [&] {
        QList<qsizetype> counts;
        for (QSignalSpy *spy : {&inserted, &removed, &moved, &changed, &layout, &reset}) {
            counts.append(spy->size());
            spy->clear();
        }
        return counts;
    };
    // The room's list again, with 5,000 more people (Marc among them, Julie gone).
    QStringList params = roomLine();
    // Removes the nine fields of Julie's group just after the leading "0", so she leaves with this
    // full list.
    params.remove(1, 9);
    for (int i = 0; i < 5000; ++i)
        params += group(QString::number(10000 + i), u"m%1"_s.arg(i), QString::number(i % 3 - 1));
    addMembers(params, true);
    // A full list of 5005 people (the five remaining plus 5000 new) arrives as one layoutChanged
    // and no reset, which is what lets the current index and selection survive.
    EXPECT_EQ(updates(), (QList<qsizetype>{0, 0, 0, 0, 1, 0})) << "one layout change";
    EXPECT_EQ(list->model()->rowCount(), 5005);
    EXPECT_TRUE(membersHeader()->text().startsWith(u"Membres [5005;"_s));
    EXPECT_EQ(currentName(), u"Marc"_s);
    EXPECT_TRUE(list->selectionModel()->isSelected(list->currentIndex()));

    // Someone comes in before Marc: one row inserted, Marc still the one chosen.
    const int before = list->currentIndex().row();
    // Aaron sorts before Marc, so a single insertion moves Marc's row down by exactly one.
    addMembers(QStringList{u"0"_s} + group(u"77"_s, u"Aaron"_s, u"1"_s), false);
    EXPECT_EQ(updates(), (QList<qsizetype>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(list->currentIndex().row(), before + 1);
    EXPECT_EQ(currentName(), u"Marc"_s);
    m_host->calls.clear();
    m_window->btn_pvClick();
    // The private button acts on the current member; OpenPrivateByMe gets ident, pseudo, city, sex
    // and age, in that order.
    EXPECT_EQ(m_host->calls,
              (QStringList{u"FindPrivateWindow 11 Marc"_s, u"OpenPrivateByMe 11 Marc Lyon 1 30"_s}));

    // The list shown draws its rows (the rows on screen only).
    const QImage shot = list->viewport()->grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

// The session's model of the members: the window shows it, its member calls go to it, its order is
// the window's choice; the window's own model is gone.
TEST_F(RoomWindowTest, ShowsTheMemberModelItIsGiven)
{
    // Giving the window the session's model deletes its own, forces the sort order back to Sex and
    // moves the ignored Zed behind Anne.
    addMembers(roomLine(), true);
    MemberModel session;
    session.setIgnoreTest([](const QString &pseudo) { return pseudo == u"Zed"_s; });
    session.AddMembers(QStringList{u"0"_s} + group(u"20"_s, u"Zed"_s, u"1"_s) + group(u"21"_s, u"Anne"_s, u"0"_s),
                       true);
    session.setOrder(MemberModel::Order::PseudoInverted);
    QPointer<MemberModel> own = m_window->memberModel();
    m_window->setMemberModel(&session);
    EXPECT_TRUE(own.isNull());
    EXPECT_EQ(memberList()->model(), &session);
    EXPECT_EQ(session.order(), MemberModel::Order::Sex);
    EXPECT_EQ(shownNames(), (QStringList{u"Anne"_s, u"Zed"_s}));
    EXPECT_EQ(membersHeader()->text(), u"Membres [2; H:0; F:1; I:0]"_s);

    addMembers(QStringList{u"0"_s} + group(u"22"_s, u"Bruno"_s, u"1"_s), false);
    EXPECT_EQ(session.rowCount(), 3);
    // members() now returns the session's model, so Bruno added through it is found there.
    EXPECT_EQ(members().FindMemberByPseudo(u"Bruno"_s).Ident, u"22"_s);
    EXPECT_EQ(membersHeader()->text(), u"Membres [3; H:1; F:1; I:0]"_s);
    // The members are the session's: entering a room, the window leaves them to it.
    room().EnterRoom(u"Lyon"_s);
    EXPECT_EQ(session.rowCount(), 3);
    // The window is destroyed here, while session is still alive; otherwise the test body's end
    // would destroy session first and the window would still be showing it.
    m_window.reset();
}

TEST_F(RoomWindowTest, SortRadiosAndIgnoredMembersLast)
{
    // Camille is ignored, so she is listed after everyone else whatever the sort.
    m_host->ignored = {u"Camille"_s};
    addMembers(roomLine(), true);
    control<QRadioButton>("RadioPseudo")->setChecked(true);
    control<QCheckBox>("CheckInverse")->setChecked(true);
    // Changing the sort also asks the server for the list again, hence "85".
    m_window->RadioPseudoClick();
    EXPECT_EQ(m_host->sent, QStringList{u"85"_s});
    // Inverted pseudo order, Z to A, with the ignored Camille kept last.
    EXPECT_EQ(shownNames(),
              (QStringList{u"Relou"_s, u"Moi"_s, u"Modo"_s, u"Marc"_s, u"Julie"_s, u"Camille"_s}));
}

TEST_F(RoomWindowTest, SendingCutsCleansAndKeepsHistory)
{
    // A room line is "70", a tab, two colour digits, two size digits and the text, cut to 187
    // characters: 200 x's leave 187.
    m_window->SendRoomText(QString(200, u'x'), u"01"_s, u"00"_s);
    EXPECT_EQ(m_host->sent.last(), u"70\t0100"_s + QString(187, u'x'));
    // Tabs inside the text are removed, so "a\tb" is sent as "ab".
    m_window->SendRoomText(u"a\tb"_s, u"01"_s, u"00"_s);
    EXPECT_EQ(m_host->sent.last(), u"70\t0100ab"_s);
    EXPECT_EQ(m_host->activity, 2);

    // Rouge and Hurler set both codes to "02", as the keyboard sends below show.
    control<QComboBox>("combo_color")->setCurrentText(u"Rouge"_s);
    control<QComboBox>("combo_taille")->setCurrentText(u"Hurler"_s);
    m_window->show();
    input()->setFocus();
    for (const QString &t : {u"a"_s, u"b"_s}) {
        input()->setText(t);
        QTest::keyClick(input(), Qt::Key_Return);
    }
    EXPECT_EQ(m_host->sent.last(), u"70\t0202b"_s);
    // Each line typed and sent with Return is reported to the host with its word count, here 1
    // each.
    EXPECT_EQ(m_host->wordCounts, (QList<int>{1, 1}));
    EXPECT_TRUE(input()->text().isEmpty());
    QStringList shown;
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down}) {
        QTest::keyClick(input(), key);
        shown.append(input()->text());
    }
    // Up recalls "b" then "a"; the first Down after that still shows "a" and the next one "b"; the
    // recalled text is left selected.
    EXPECT_EQ(shown, (QStringList{u"b"_s, u"a"_s, u"a"_s, u"b"_s}));
    EXPECT_EQ(input()->selectedText(), u"b"_s);
    // Alt+S sends as well; an empty input is sent too.
    input()->clear();
    QTest::keyClick(input(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(m_host->sent.last(), u"70\t0202"_s);
    // The input refuses more characters than one room line can carry after its code prefix.
    EXPECT_EQ(input()->maxLength(), 187);
}

// A room name holding brackets, a line break and '=' keeps its own colour and size, while another
// room falls back to the configured default colour.
TEST_F(RoomWindowTest, RoomStyleIsKeptPerRoom)
{
    room().EnterRoom(u"]Salon[\r\n=pirate"_s);
    control<QComboBox>("combo_color")->setCurrentIndex(5);
    control<QComboBox>("combo_taille")->setCurrentIndex(0);
    room().EnterRoom(u"Autre"_s);
    EXPECT_EQ(control<QComboBox>("combo_color")->currentIndex(), m_host->cfg.DefColor);
    room().EnterRoom(u"]Salon[\r\n=pirate"_s);
    EXPECT_EQ(control<QComboBox>("combo_color")->currentIndex(), 5);
    EXPECT_EQ(control<QComboBox>("combo_taille")->currentIndex(), 0);
}

TEST_F(RoomWindowTest, LinksMemberActionsAndMenus)
{
    addMembers(roomLine(), true);
    // A sender link fills the input; Ctrl appends; the own alias does nothing.
    m_window->rich_salonJump(RoomConversation::hrefOfTag(u"10\nrose\nx\n"_s), u"Julie>"_s, false);
    EXPECT_EQ(input()->text(), u"Julie> "_s);
    m_window->rich_salonJump(RoomConversation::hrefOfTag(u"11\nbleu\nx\n"_s), u"Marc>"_s, true);
    EXPECT_EQ(input()->text(), u"Julie> Marc> "_s);
    m_window->rich_salonJump(RoomConversation::hrefOfTag(u"500\nbleu\nx\n"_s), u"Moi>"_s, false);
    EXPECT_EQ(input()->text(), u"Julie> Marc> "_s);
    m_host->cfg.AfficheHeure = true;
    // Even with the time shown, the "[21:30:05] " part of the link text is dropped, and a plain
    // click replaces the input with "Marc> ".
    m_window->rich_salonJump(RoomConversation::hrefOfTag(u"11\nbleu\nx\n"_s), u"[21:30:05] Marc>"_s, false);
    EXPECT_EQ(input()->text(), u"Marc> "_s);

    // Other links: only the allowed schemes reach the desktop.
    QStringList opened;
    m_window->setUrlOpener([&](const QString &href) { opened.append(href); });
    m_window->rich_salonJump(u"http://www.exemple.fr"_s, u"www.exemple.fr"_s, false);
    // Only the http link reaches the opener; the file link is refused and causes the single
    // message box counted next.
    m_window->rich_salonJump(u"file:///etc/passwd"_s, u"x"_s, false);
    EXPECT_EQ(opened, QStringList{u"http://www.exemple.fr"_s});
    ASSERT_EQ(m_boxes.size(), 1);

    // The conversation menu acts on the hovered link.
    m_window->rememberHoveredLink(u"[21:30:05] Marc>"_s, u"11"_s);
    const auto actions = m_window->PopupMenu1()->actions();
    auto trigger = [](QMenu *menu, const QString &text) {
        for (QAction *a : menu->actions())
            if (a->text() == text)
                a->trigger();
    };
    trigger(m_window->PopupMenu1(), u"Dialoguer en privé"_s);
    trigger(m_window->PopupMenu1(), u"Voir le profil"_s);
    EXPECT_EQ(m_host->calls, (QStringList{u"RequestPrivateWith 11 Marc"_s, u"OpenProfilePage Marc"_s}));
    input()->setText(u"x "_s);
    trigger(m_window->PopupMenu1(), u"Parler aussi à ..."_s);
    EXPECT_EQ(input()->text(), u"x Marc> "_s);

    // The member menu on a row, and the buttons on the selection.
    m_host->calls.clear();
    m_host->cfg.AfficheHeure = false;
    int marc = rowOf(u"Marc"_s);
    ASSERT_GE(marc, 0);
    // Fills the member menu for the given row before its actions are triggered.
    m_window->preparePopup(marc);
    trigger(m_window->popup(), u"Dialoguer en privé"_s);
    trigger(m_window->popup(), u"Bannir"_s);
    EXPECT_EQ(m_host->calls, (QStringList{u"FindPrivateWindow 11 Marc"_s,
                                          u"OpenPrivateByMe 11 Marc Lyon 1 30"_s, u"AddBan Marc"_s}));
    m_host->calls.clear();
    // With no current member, the profile button makes no call at all.
    m_window->btn_profilClick(); // nothing selected: nothing happens
    EXPECT_TRUE(m_host->calls.isEmpty());
    memberList()->setCurrentIndex(memberList()->model()->index(marc, 0));
    // Clicking a member with true appends "Marc> " to the input and sets the ignore button's
    // caption.
    m_window->list_membresClick(true);
    EXPECT_EQ(control("btn_ignorer")->text(), u"Ignorer ..."_s);
    EXPECT_TRUE(input()->text().endsWith(u"Marc> "_s));
    m_window->btn_ignorerClick();
    EXPECT_EQ(m_host->ignored, QStringList{u"Marc"_s});
    // The member ignored moves to the end of the list, still selected.
    EXPECT_EQ(currentName(), u"Marc"_s);
    m_window->BoutonPrbComportementClick();
    // The behaviour report button sends "550" to the server.
    EXPECT_EQ(m_host->sent.last(), u"550"_s);

    // Quick-note items follow the note (Marc, now ignored, is listed last).
    marc = memberList()->model()->rowCount() - 1;
    ASSERT_EQ(shownNames().value(marc), u"Marc"_s);
    m_window->preparePopup(marc);
    QStringList texts;
    for (QAction *a : m_window->popup()->actions())
        texts.append(a->text());
    EXPECT_TRUE(texts.contains(u"Ajouter une Quicknote"_s));
    // Once a note exists, the member menu offers to edit it instead of adding one.
    ASSERT_TRUE(m_window->quickNotes().SetQuickNote(u"Marc"_s, u"collègue"_s));
    m_window->preparePopup(marc);
    texts.clear();
    for (QAction *a : m_window->popup()->actions())
        texts.append(a->text());
    EXPECT_TRUE(texts.contains(u"Editer la Quicknote"_s));

    // The window cannot be closed.
    m_window->show();
    // close() returns false: the room window refuses to close.
    EXPECT_FALSE(m_window->close());
}

TEST_F(RoomWindowTest, ForcedEntryNoticeAndEnterLeaveBox)
{
    auto *enterLeave = testui::child<QCheckBox>(m_window.get(), "CheckEnterLeave");
    EXPECT_FALSE(enterLeave->isChecked());
    // The forced-entry wait changes the title and writes a one-line notice.
    room().ShowForcedEntryWait();
    EXPECT_EQ(m_window->windowTitle(), u"Attendez SVP"_s);
    EXPECT_EQ(conversationText(*m_window), u"Mode FORCER - Patientez SVP....  "_s);
    // Arrivals and departures show only with the box checked, at the end of the last paragraph.
    room().ShowMemberArrived(u"Julie"_s);
    EXPECT_EQ(conversationText(*m_window), u"Mode FORCER - Patientez SVP....  "_s);
    enterLeave->setChecked(true);
    room().ShowMemberArrived(u"Julie"_s);
    room().ShowMemberLeft(u"Marc"_s);
    // With the box checked, arrivals and departures are added to the end of the last paragraph,
    // which is why the count stays 1.
    EXPECT_EQ(conversationText(*m_window), u"Mode FORCER - Patientez SVP....   [NOTIFY] - [21:30:05] Julie est entré "
                                           u"dans le salon. [NOTIFY] - [21:30:05] Marc a quitté le salon."_s);
    EXPECT_EQ(m_window->conversationModel()->count(), 1);
}

TEST_F(RoomWindowTest, ListHintBubbleAndQuickNoteBalloon)
{
    addMembers(roomLine(), true);
    ASSERT_TRUE(m_window->quickNotes().SetQuickNote(u"Julie"_s, u"ligne 1\nligne 2"_s));
    m_window->show();
    QListView *list = memberList();
    auto *hint = testui::child<ListHoverHint>(m_window.get(), "hint_membres");
    qint64 now = 1000;
    // The injected clock lets the test step time by hand and call the hint timer directly.
    hint->setClock([&] { return now; });
    hint->setAttentionTest([] { return true; });
    const QRect first = list->visualRect(list->model()->index(0, 0));
    ASSERT_EQ(shownNames().value(0), u"Julie"_s);
    // The mouse moves over the first row.
    QTest::mouseMove(list->viewport(), first.center());
    QTRY_VERIFY(hint->hintBubble()->isVisible());
    EXPECT_EQ(hint->hintBubble()->text(), u"30 ; F ; Lyon, x"_s);
    // The bubble's colour follows the member; 255,192,192 is the one given to Julie, a woman.
    EXPECT_EQ(hint->hintBubble()->palette().color(QPalette::Window), QColor(255, 192, 192));
    EXPECT_TRUE(hint->noteBalloon()->isVisible());
    EXPECT_EQ(hint->noteBalloonText()->text(), u"ligne 1\nligne 2"_s);
    // First visible item: the bubble opens below the item.
    EXPECT_GT(hint->hintBubble()->y(), list->viewport()->mapToGlobal(first.topLeft()).y());

    now += 2499;
    // The bubble lasts 2500 ms: still visible after 2499 ms, hidden at 2500, and a 3-pixel move on
    // the same row does not bring it back.
    hint->hintTimerFired();
    EXPECT_TRUE(hint->hintBubble()->isVisible());
    now += 1;
    hint->hintTimerFired();
    EXPECT_FALSE(hint->hintBubble()->isVisible());
    hint->hoverAt(first.center() + QPoint(3, 0));
    EXPECT_FALSE(hint->hintBubble()->isVisible());

    // Another item: an ignored member's hint says so, in grey.
    m_host->ignored = {u"Marc"_s};
    // Ignoring is read again from the host, so Marc, now last, shows the grey "Personne ignorée"
    // hint.
    members().refreshIgnored();
    const QRect last = list->visualRect(list->model()->index(list->model()->rowCount() - 1, 0));
    hint->hoverAt(last.center());
    EXPECT_TRUE(hint->hintBubble()->isVisible());
    EXPECT_EQ(hint->hintBubble()->text(), u"Personne ignorée"_s);
    EXPECT_EQ(hint->hintBubble()->palette().color(QPalette::Window), QColor(128, 128, 128));
    EXPECT_LT(hint->hintBubble()->y(), list->viewport()->mapToGlobal(last.topLeft()).y());
    // Then the program in the background.
    hint->setAttentionTest([] { return false; });
    // When the program does not hold the user's attention, hovering shows nothing.
    hint->hoverAt(first.center());
    EXPECT_FALSE(hint->hintBubble()->isVisible());
}

TEST_F(RoomWindowTest, PrintsHeadedPagesToPdf)
{
    room().EnterRoom(u"Paris"_s);
    addMembers(roomLine(), true);
    // 150 messages are enough to need more than one A4 page.
    for (int i = 0; i < 150; ++i)
        room().ShowRoomMessage(u"10"_s, u"0102message numéro "_s + QString::number(i), u"Julie"_s);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    const QString pdf = m_dir.filePath(u"salon.pdf"_s);
    printer.setOutputFileName(pdf);
    ConversationPrinter layout(*m_window->conversationModel());
    const int pages = layout.layout(printer);
    ASSERT_GT(pages, 1);
    // printTo returns the page count, which must match the count from the layout alone.
    EXPECT_EQ(m_window->printTo(printer), pages);
    EXPECT_GT(QFile(pdf).size(), 1000);

    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess p;
    p.start(pdftotext, {u"-layout"_s, pdf, u"-"_s});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // pdftotext separates pages with form feeds.
    EXPECT_EQ(text.count(u'\f'), pages);
    for (int n = 1; n <= pages; ++n) {
        const QString tail = u" - Page %1 sur %2"_s.arg(n).arg(pages);
        EXPECT_TRUE(text.contains(tail)) << tail.toStdString();
    }
    // Every page carries a "Page n sur N" footer, and the header names the room.
    EXPECT_TRUE(text.contains(u"Orbelia - Salon \"Paris\" - "_s));
    EXPECT_TRUE(text.contains(u"Julie> message numéro 149"_s));
}

TEST_F(RoomWindowTest, PrintingAnEmptyViewDoesNothingAndExportErrors)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_dir.filePath(u"vide.pdf"_s));
    // An empty conversation prints nothing and creates no file.
    EXPECT_EQ(m_window->printTo(printer), 0);
    EXPECT_FALSE(QFile::exists(m_dir.filePath(u"vide.pdf"_s)));

    room().ShowRoomMessage(u"10"_s, u"0102bonjour"_s, u"Julie"_s);
    // Writing into a folder that does not exist fails with one error box; a successful export adds
    // no box.
    EXPECT_FALSE(m_window->exportTo(m_dir.filePath(u"absent/x.txt"_s), 3));
    EXPECT_EQ(m_boxes, QStringList{u"Erreur: Erreur durant l'éxportation"_s});
    EXPECT_TRUE(m_window->exportTo(m_dir.filePath(u"x.html"_s), 1));
    EXPECT_EQ(m_boxes.size(), 1);
}

// Renders a window with each kind of sender (woman, man, moderator mentioning nobody, a mention of
// me, a sender who left), a notice and a typed reply, and saves the image into the build folder.
TEST_F(RoomWindowTest, Screenshot)
{
    m_host->cfg.AfficheHeure = true;
    room().EnterRoom(u"Paris"_s);
    room().QueueRoomText({u"Julie"_s, u"0"_s, u"10"_s, u"0102bonjour tout le monde :)"_s});
    QStringList params = roomLine();
    params += group(u"15"_s, u"Zoé"_s, u"0"_s);
    addMembers(params, true);
    room().FlushPendingMessages();
    room().ShowRoomMessage(u"11"_s, u"0101salut Julie, ça va ?"_s, u"Marc"_s);
    room().ShowRoomMessage(u"12"_s, u"0000Merci de rester courtois."_s, u"Modo"_s);
    room().ShowRoomMessage(u"13"_s, u"0211coucou Moi !"_s, u"Camille"_s);
    room().ShowRoomMessage(u"99"_s, u"0108je suis déjà parti"_s, u"Fantome"_s);
    testui::child<QCheckBox>(m_window.get(), "CheckEnterLeave")->setChecked(true);
    room().ShowMemberArrived(u"Zoé"_s);
    ASSERT_TRUE(m_window->quickNotes().SetQuickNote(u"Marc"_s, u"ami de Julie"_s));
    input()->setText(u"Julie> bienvenue"_s);
    m_window->show();
    QApplication::processEvents();
    const QImage shot = m_window->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(testpaths::built(QStringLiteral("room-window.png"))));
}

TEST_F(RoomWindowTest, ClickingASenderLinkInTheViewFillsTheInput)
{
    addMembers(roomLine(), true);
    room().ShowRoomMessage(u"10"_s, u"0102bonjour"_s, u"Julie"_s);
    m_window->show();
    QApplication::processEvents();
    // Takes the screen rectangle of position 2 in the newest message, which lies inside the sender
    // link, and aims 2 pixels to its right.
    const QRect at = view()->positionRect(m_window->conversationModel()->endId() - 1, 2);
    ASSERT_FALSE(at.isNull());
    const QPoint pos = at.center() + QPoint(2, 0);
    const ConversationView::TLinkAt link = view()->linkAt(pos);
    EXPECT_EQ(link.text, u"Julie>"_s);
    // The link's tag gives ident 10, the colour rose and "30 ; F ; Lyon" from the member list.
    EXPECT_EQ(RoomConversation::tagOfHref(link.href), u"10\nrose\n30 ; F ; Lyon\n"_s);
    // A point far from any text yields an invalid link.
    EXPECT_FALSE(view()->linkAt(QPoint(600, 400)).isValid());

    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, pos);
    EXPECT_EQ(input()->text(), u"Julie> "_s);
}

namespace {

// The room window as the main window shows it: a sub-window of an MDI area, beside another one.
class RoomInMdiArea : public RoomWindowTest
{
protected:
    void SetUp() override
    {
        RoomWindowTest::SetUp();
        m_area.resize(900, 600);
        // The window is put inside an MDI sub-window next to another one, so tiling and cascading
        // really change its size.
        m_room = m_area.addSubWindow(m_window.get());
        m_other = m_area.addSubWindow(new QLabel(u"autre"_s));
        m_area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_area));
        addMembers(roomLine(), true);
        // 200 lines give the view a scroll bar, so following the end can be checked.
        for (int i = 0; i < 200; ++i)
            room().ShowRoomMessage(u"10"_s, u"0102ligne %1"_s.arg(i), u"Julie"_s);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window belongs to the test fixture, not to the area.
        m_room->setWidget(nullptr);
        RoomWindowTest::TearDown();
    }
    // endId() is one past the newest message, so the newest id is one less.
    qint64 newest() const { return m_window->conversationModel()->endId() - 1; }

    QMdiArea m_area;
    QMdiSubWindow *m_room = nullptr;
    QMdiSubWindow *m_other = nullptr;
};

} // namespace

// The view follows the newest line whatever happens to the window's size, unless the user has
// scrolled up to read.
TEST_F(RoomInMdiArea, ViewFollowsTheNewestLineThroughEveryArrangement)
{
    ASSERT_TRUE(view()->atEnd());
    const std::vector<std::pair<const char *, std::function<void()>>> arrangements = {
        {"tile", [this] { m_area.tileSubWindows(); }},
        {"cascade", [this] { m_area.cascadeSubWindows(); }},
        {"maximise", [this] { m_room->showMaximized(); }},
        {"restore", [this] { m_room->showNormal(); }},
        {"resize", [this] { m_room->resize(380, 260); }},
        {"grow", [this] { m_room->resize(880, 580); }},
        {"area", [this] { m_area.resize(500, 400); }},
    };
    // After each arrangement a new line must still be on screen as the last message shown.
    for (const auto &[name, arrange] : arrangements) {
        arrange();
        QApplication::processEvents();
        room().ShowRoomMessage(u"10"_s, u"0102après "_s + QString::fromLatin1(name), u"Julie"_s);
        QApplication::processEvents();
        EXPECT_TRUE(view()->atEnd()) << name;
        EXPECT_EQ(view()->messagesOnScreen().last(), newest()) << name;
    }

    // The user scrolls up to read: new lines and new sizes leave the view where it is.
    QScrollBar *bar = view()->verticalScrollBar();
    // A scroll bar set halfway marks the user as reading, so the view must stop following.
    bar->setValue(bar->maximum() / 2);
    const qint64 reading = view()->messagesOnScreen().first();
    for (const auto &[name, arrange] : arrangements) {
        arrange();
        QApplication::processEvents();
        room().ShowRoomMessage(u"10"_s, u"0102pendant la lecture"_s, u"Julie"_s);
        QApplication::processEvents();
        EXPECT_FALSE(view()->atEnd()) << name;
        // The first message shown stays the same through every arrangement and every new line.
        EXPECT_EQ(view()->messagesOnScreen().first(), reading) << name;
    }
    // Back at the bottom, it follows again.
    bar->setValue(bar->maximum());
    room().ShowRoomMessage(u"10"_s, u"0102de retour"_s, u"Julie"_s);
    QApplication::processEvents();
    EXPECT_TRUE(view()->atEnd());
}

namespace {

struct ExportCase {
    const char *name;
    int filter;        // the row of the save dialog's type list
    QString typed;     // what the user types as the file name
    QString saved;     // the file written
    QByteArray starts; // what the file begins with
};

class ExportThroughTheDialog : public RoomWindowTest, public ::testing::WithParamInterface<ExportCase>
{
};

// Drives the save dialog as a user does once it is open: the type chosen in its list with the
// keyboard, the name typed, Enter.
void driveSaveDialog(int filter, const QString &name, int tries = 500)
{
    // The dialog may not be open yet when this runs, so it tries again every 10 ms, up to 500
    // times.
    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    if (!dialog) {
        if (tries > 0)
            QTimer::singleShot(10, [=] { driveSaveDialog(filter, name, tries - 1); });
        return;
    }
    auto *types = dialog->findChild<QComboBox *>(u"fileTypeCombo"_s);
    auto *edit = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
    if (!types || !edit) {
        // Without its type list or name field the dialog is rejected, so the blocking call can
        // return instead of hanging.
        dialog->reject();
        return;
    }
    types->setFocus();
    // Down arrows move the type list one row at a time until it reaches the wanted filter, as a
    // user would do.
    while (types->currentIndex() < filter)
        QTest::keyClick(types, Qt::Key_Down);
    edit->setFocus();
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

// Each format gives its format whatever extension the user types.
TEST_P(ExportThroughTheDialog, ChosenTypeGivesItsFormat)
{
    const ExportCase &c = GetParam();
    // Only Qt's own dialog has the named child widgets driveSaveDialog looks for.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    addMembers(roomLine(), true);
    room().ShowRoomMessage(u"10"_s, u"0111bonjour :)"_s, u"Julie"_s);
    m_window->show();
    const QString typed = m_dir.filePath(c.typed);
    // Queued before the click: the button opens a modal dialog whose event loop then runs this
    // timer and drives it.
    QTimer::singleShot(0, [&] { driveSaveDialog(c.filter, typed); });
    control("FlatButton3")->click();
    QFile file(m_dir.filePath(c.saved));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.saved.toStdString();
    EXPECT_TRUE(file.readAll().startsWith(c.starts));
    EXPECT_TRUE(m_boxes.isEmpty());
}

// The file follows the chosen type, not the extension typed, and a name with no extension gets the
// type's own extension.
INSTANTIATE_TEST_SUITE_P(
    Types, ExportThroughTheDialog,
    ::testing::Values(ExportCase{"WebPageNamedTxt", 0, u"a.txt"_s, u"a.txt"_s, "<?xml"},
                      ExportCase{"RtfNamedHtml", 1, u"b.html"_s, u"b.html"_s, "{\\rtf1"},
                      ExportCase{"TextNamedRtf", 2, u"c.rtf"_s, u"c.rtf"_s, "Julie> bonjour"},
                      ExportCase{"WebPageWithoutExtension", 0, u"d"_s, u"d.html"_s, "<?xml"},
                      ExportCase{"RtfWithoutExtension", 1, u"e"_s, u"e.rtf"_s, "{\\rtf1"}),
    [](const auto &info) { return std::string(info.param.name); });
