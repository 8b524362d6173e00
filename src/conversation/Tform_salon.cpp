/*
 * Runs one chat room window. It builds the conversation pane, the input line with its style
 * choices, and a member list with hover hints, sort controls and contact buttons, then wires them
 * to the window's handlers and to two context menus. Once followSession is called, the session's
 * CommandDispatcher drives the window: entering a room clears the view and loads that room's saved
 * style, and lines received before the member list arrives wait in m_pending until membersLoaded.
 * Typed lines go from the input through btn_envoyerClick and SendRoomText to IChatOutput. Several
 * pieces of state tie the handlers together: m_members, m_popupTarget, m_lastSelected and the
 * hovered-link text and ident.
 */
#include "Tform_salon.h"

#include "RenderLimits.h"

#include "ChatColors.h"
#include "ChatInputLine.h"
#include "OfflineInput.h"
#include "ConversationModel.h"
#include "ConversationPane.h"
#include "ConversationView.h"
#include "IChatOutput.h"
#include "IPersonActions.h"
#include "IProtections.h"
#include "IRoomHost.h"
#include "LinkStyler.h"
#include "MemberDelegate.h"
#include "QuickNoteDialog.h"
#include "RoomLine.h"
#include "RoomStyleMemory.h"

#include <ListHoverHint.h>
#include <CommandDispatcher.h>
#include <MemberModel.h>
#include <SoundChoices.h>
#include <TConfig.h>
#include <UiMessages.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The ten characters of the bracketed time plus the space. With times shown, mid(11) of
// "[12:30:05] Bob>" gives "Bob>".
constexpr int kTimePrefixLength = 11; // "[HH:MM:SS] "
// The preferences page that the Phrases button opens.
constexpr int kEasyPhrasesPage = 2;

// Received texts are shown on one line: a line break would end the hint's field early.
QString oneLine(QString text)
{
    // Each break becomes one space, so a "\r\n" pair gives two spaces and the length stays the
    // same.
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text;
}

// The hint of a member row, as the hover hint reads it: key (the nickname on one line), hint colour
// word, hint text.
QString hintText(const QModelIndex &row)
{
    // Three fields joined by '\n', and only the hint text is flattened. Nickname "Bob", colour
    // word W and hint "a\nb" give "Bob\nW\na b".
    return row.data(Qt::DisplayRole).toString() + u'\n' + row.data(MemberModel::ColourWordRole).toString() +
           u'\n' + oneLine(row.data(MemberModel::HintRole).toString());
}

} // namespace

// buildMenus runs after buildControls because its actions write to text_envoi. setMemberModel runs
// last because it needs the list view, the header label and the sort buttons that buildControls
// creates.
Tform_salon::Tform_salon(IRoomHost *host, IChatOutput *output, IPersonActions *persons,
                         IProtections *protections, QWidget *parent)
    : ConversationWindow(parent)
    , m_host(host)
    , m_output(output)
    , m_persons(persons)
    , m_protections(protections)
    , m_notes(host->dataFolder())
{
    // The title stays "Salon" until EnterRoom or ShowForcedEntryWait sets it.
    setWindowTitle(u"Salon"_s);
    // Every timestamp the window prints comes from m_now, and every link it opens goes through
    // m_openUrl.
    m_now = [] { return QTime::currentTime(); };
    m_openUrl = [](const QString &href) { QDesktopServices::openUrl(QUrl(href)); };
    // A zero-interval single shot runs followMembersNow once per event-loop turn, however many
    // times membersTaken fires in that turn.
    m_memberListTimer.setSingleShot(true);
    m_memberListTimer.setInterval(0);
    connect(&m_memberListTimer, &QTimer::timeout, this, &Tform_salon::followMembersNow);
    buildControls();
    buildMenus();
    // This model serves only while the window has no session; setMemberModel deletes it once a
    // session's model replaces it.
    m_ownMembers = new MemberModel(this);
    // The ignore test reads IProtections on each call, so refreshIgnored can re-evaluate it after
    // the ignore list changes.
    m_ownMembers->setIgnoreTest([this](const QString &pseudo) { return m_protections->IsIgnored(pseudo); });
    setMemberModel(m_ownMembers);
}

Tform_salon::~Tform_salon() = default;

void Tform_salon::buildControls()
{
    // The pane and m_view are built on the same conversationModel(), so anything m_view writes
    // shows in the pane.
    auto *pane = new ConversationPane(conversationModel(), u"rich_salon"_s, this);
    // The tab strip shows how many messages the user has not seen.
    connect(pane, &ConversationPane::unreadChanged, this, [this] { m_host->repaintTabs(); });
    rich_salon = pane->view();
    pane->setMessagesShown(m_host->config().MaxLignesVue);
    m_view = std::make_unique<RoomConversation>(conversationModel());

    text_envoi = new ChatInputLine(this);
    text_envoi->setObjectName(u"text_envoi"_s);
    // The nick list is fetched each time completion runs, so it follows the current member model.
    text_envoi->setNickCompletion(&m_completer, [this] { return completableNicks(); });
    btn_envoyer = new QPushButton(u"Envoyer"_s, this);
    btn_envoyer->setObjectName(u"btn_envoyer"_s);

    combo_taille = newSizeChoice();
    combo_color = newColourChoice();

    check_enter_leave = new QCheckBox(u"Afficher entrées/sorties du salon"_s, this);
    check_enter_leave->setObjectName(u"CheckEnterLeave"_s);
    FlatButton2 = new QPushButton(u"Imprimer"_s, this);
    FlatButton2->setObjectName(u"FlatButton2"_s);
    FlatButton3 = new QPushButton(u"Exporter"_s, this);
    FlatButton3->setObjectName(u"FlatButton3"_s);
    FlatButton4 = new QToolButton(this);
    FlatButton4->setObjectName(u"FlatButton4"_s);
    FlatButton4->setText(u"Phrases"_s);
    FlatButton4->setToolTip(u"Phrases du clavier"_s);
    bsSkinSpeedButton3 = new QToolButton(this);
    bsSkinSpeedButton3->setObjectName(u"bsSkinSpeedButton3"_s);
    bsSkinSpeedButton3->setText(u":-)"_s);
    bsSkinSpeedButton3->setToolTip(u"Smileys"_s);
    BoutonPrbComportement = new QPushButton(u"Problème de comportement"_s, this);
    BoutonPrbComportement->setObjectName(u"BoutonPrbComportement"_s);
    BoutonPrbComportement->setToolTip(u"Appel un modérateur sur le salon"_s);

    panel_header_membres = new QLabel(u"Actions / Propriétés"_s, this);
    panel_header_membres->setObjectName(u"panel_header_membres"_s);
    // The header names the room and its members as the service sent them: plain text.
    panel_header_membres->setTextFormat(Qt::PlainText);
    m_memberList = new QListView(this);
    m_memberList->setObjectName(u"list_membres"_s);
    m_memberList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_memberList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_memberList->setUniformItemSizes(true);
    // The delegate reads the quick notes and asks for the own ident at paint time. For that
    // reason, note edits call viewport()->update().
    m_memberList->setItemDelegate(new MemberDelegate(
        &m_notes, [this] { return m_host->ownIdent(); }, m_memberList));
    // The hover hint takes each row's text from hintText as three '\n'-separated fields.
    m_memberHint = new ListHoverHint(m_memberList, hintText);
    m_memberHint->setObjectName(u"hint_membres"_s);
    m_memberHint->setQuickNoteSource(&m_notes);
    // Right-button presses and releases on the list go through eventFilter, which opens the member
    // popup.
    m_memberList->viewport()->installEventFilter(this);

    auto *sortGroup = new QGroupBox(u"Trier par : "_s, this);
    RadioSexe = new QRadioButton(u"Sexe"_s, sortGroup);
    RadioSexe->setObjectName(u"RadioSexe"_s);
    // With Sexe checked, order() starts as Order::Sex.
    RadioSexe->setChecked(true);
    RadioPseudo = new QRadioButton(u"Pseudo"_s, sortGroup);
    RadioPseudo->setObjectName(u"RadioPseudo"_s);
    CheckInverse = new QCheckBox(u"Inverser"_s, sortGroup);
    CheckInverse->setObjectName(u"CheckInverse"_s);
    // Two rows: the members' column stays narrow on a small screen.
    auto *sortLayout = new QGridLayout(sortGroup);
    sortLayout->addWidget(RadioSexe, 0, 0);
    sortLayout->addWidget(RadioPseudo, 0, 1);
    sortLayout->addWidget(CheckInverse, 1, 0, 1, 2);

    auto *contactGroup = new QGroupBox(u" Contacter cette personne ... "_s, this);
    btn_pv = new QPushButton(u"Dialoguer en privé"_s, contactGroup);
    btn_mail = new QPushButton(u"Envoyer un E-Mail"_s, contactGroup);
    btn_profil = new QPushButton(u"Profil ..."_s, contactGroup);
    btn_ignorer = new QPushButton(u"Ignorer/Aut."_s, contactGroup);
    btn_favoris = new QPushButton(u"Ajouter Favoris"_s, contactGroup);
    auto *contactLayout = new QVBoxLayout(contactGroup);
    for (QPushButton *b : {btn_pv, btn_mail, btn_profil, btn_ignorer, btn_favoris})
        contactLayout->addWidget(b);
    btn_pv->setObjectName(u"btn_pv"_s);
    btn_mail->setObjectName(u"btn_mail"_s);
    btn_profil->setObjectName(u"btn_profil"_s);
    btn_ignorer->setObjectName(u"btn_ignorer"_s);
    btn_favoris->setObjectName(u"btn_favoris"_s);

    // Layout: the conversation and the input on the left, the members and their actions on the right.
    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto *offlineBanner = new QLabel(left);
    auto *offline = new OfflineInput(text_envoi, offlineBanner, [this] { btn_envoyerClick(); }, this);
    leftLayout->addWidget(offlineBanner);
    leftLayout->addWidget(pane, 1);
    auto *inputRow = new QHBoxLayout;
    inputRow->addWidget(text_envoi, 1);
    inputRow->addWidget(btn_envoyer);
    leftLayout->addLayout(inputRow);
    // Three rows of tools, so that the room shrinks to a small or scaled screen with every control whole.
    auto *toolRow = new QHBoxLayout;
    toolRow->addWidget(combo_taille);
    toolRow->addWidget(combo_color);
    toolRow->addWidget(bsSkinSpeedButton3);
    toolRow->addWidget(FlatButton4);
    toolRow->addStretch(1);
    leftLayout->addLayout(toolRow);
    auto *commandRow = new QHBoxLayout;
    commandRow->addWidget(check_enter_leave);
    commandRow->addStretch(1);
    leftLayout->addLayout(commandRow);
    auto *exportRow = new QHBoxLayout;
    exportRow->addStretch(1);
    exportRow->addWidget(FlatButton2);
    exportRow->addWidget(FlatButton3);
    leftLayout->addLayout(exportRow);

    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(panel_header_membres);
    rightLayout->addWidget(m_memberList, 1);
    rightLayout->addWidget(sortGroup);
    rightLayout->addWidget(contactGroup);
    rightLayout->addWidget(BoutonPrbComportement);

    // The members' column scrolls when the window is lower than its buttons.
    m_memberList->setMinimumHeight(60);
    auto *rightScroll = new QScrollArea(this);
    rightScroll->setObjectName(u"scroll_membres"_s);
    rightScroll->setWidget(right);
    rightScroll->setWidgetResizable(true);
    rightScroll->setFrameShape(QFrame::NoFrame);
    rightScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The minimum width is the column's own minimum plus a vertical scroll bar's width, so the
    // column never needs a horizontal bar when the vertical one appears.
    rightScroll->setMinimumWidth(right->minimumSizeHint().width() + rightScroll->verticalScrollBar()->sizeHint().width());

    auto *splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(rightScroll);
    // Panes cannot collapse, and stretch factor 1 on the left pane gives the conversation all
    // extra width when the window grows.
    splitter->setChildrenCollapsible(false);
    splitter->setStretchFactor(0, 1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(splitter);

    connect(btn_envoyer, &QPushButton::clicked, this, &Tform_salon::btn_envoyerClick);
    // Both combos call combo_colorChange, which saves both indexes together, so a size change is
    // stored too.
    connect(combo_color, &QComboBox::currentIndexChanged, this, &Tform_salon::combo_colorChange);
    connect(combo_taille, &QComboBox::currentIndexChanged, this, &Tform_salon::combo_colorChange);
    // All three sort controls go to one handler, because order() reads the state of every control.
    connect(RadioSexe, &QRadioButton::clicked, this, &Tform_salon::RadioPseudoClick);
    connect(RadioPseudo, &QRadioButton::clicked, this, &Tform_salon::RadioPseudoClick);
    connect(CheckInverse, &QCheckBox::clicked, this, &Tform_salon::RadioPseudoClick);
    connect(btn_pv, &QPushButton::clicked, this, &Tform_salon::btn_pvClick);
    connect(btn_mail, &QPushButton::clicked, this, &Tform_salon::btn_mailClick);
    connect(btn_profil, &QPushButton::clicked, this, &Tform_salon::btn_profilClick);
    connect(btn_ignorer, &QPushButton::clicked, this, &Tform_salon::btn_ignorerClick);
    connect(btn_favoris, &QPushButton::clicked, this, &Tform_salon::btn_favorisClick);
    connect(BoutonPrbComportement, &QPushButton::clicked, this, &Tform_salon::BoutonPrbComportementClick);
    connect(FlatButton2, &QPushButton::clicked, this, &Tform_salon::FlatButton2Click);
    connect(FlatButton3, &QPushButton::clicked, this, &Tform_salon::FlatButton3Click);
    connect(FlatButton4, &QToolButton::clicked, this, [this] { m_host->OpenPreferences(kEasyPhrasesPage); });
    connect(bsSkinSpeedButton3, &QToolButton::clicked, this, [this] { m_host->ShowSmileyPicker(); });
    connect(m_memberList, &QAbstractItemView::doubleClicked, this, [this] { btn_pvClick(); });
    // Ctrl is read at click time from the application's keyboard state, not from the click event.
    connect(m_memberList, &QAbstractItemView::clicked, this,
            [this] { list_membresClick(QGuiApplication::keyboardModifiers() & Qt::ControlModifier); });
    connect(text_envoi, &ChatInputLine::sendRequested, this, &Tform_salon::btn_envoyerClick);
    // Only the Ctrl modifier reaches rich_salonJump.
    connect(rich_salon, &ConversationView::OnJump, this,
            [this](const QString &href, const QString &text, Qt::KeyboardModifiers mods) {
                rich_salonJump(href, text, mods & Qt::ControlModifier);
            });
    connect(rich_salon, &ConversationView::OnRVMouseMove, this, &Tform_salon::rich_salonRVMouseMove);
    // The menu acts on the sender link that rich_salonRVMouseMove last remembered, not on the
    // point that was clicked.
    connect(rich_salon, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popupMenu1->popup(rich_salon->viewport()->mapToGlobal(pos)); });
    setConversationParts(pane, text_envoi, offline);
}

void Tform_salon::buildMenus()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(u"popup"_s);
    // The target is read when an action fires, from the m_popupTarget that preparePopup set. If
    // that row has been removed, the persistent index is invalid and member() gets row -1.
    auto target = [this] { return targetMember(); };
    m_popup->addAction(u"Dialoguer en privé"_s, this, [this, target] { memberPrivate(target()); });
    m_popup->addAction(u"Voir le Profil"_s, this,
                       [this, target] { m_persons->OpenProfilePage(target().Pseudo); });
    m_popup->addAction(u"Envoyer un E-Mail"_s, this,
                       [this, target] { m_persons->OpenMailCompose(target().Pseudo); });
    m_popup->addSeparator();
    // Replaces the input with "Bob> ".
    m_popup->addAction(u"Parler à ..."_s, this,
                       [this, target] { text_envoi->putText(target().Pseudo + u"> "_s); });
    // Puts the target in front of what is already typed: with input "Ann> hi", the result is "Bob>
    // Ann> hi".
    m_popup->addAction(u"Parler aussi à ..."_s, this, [this, target] {
        text_envoi->putText(target().Pseudo + u"> "_s + text_envoi->text());
    });
    m_popup->addSeparator();
    m_popup->addAction(u"Ignorer / Autoriser"_s, this, [this, target] {
        // refreshIgnored follows so the window's own model, if present, re-reads the ignore state.
        m_protections->ToggleIgnore(target().Pseudo);
        refreshIgnored();
    });
    m_popup->addAction(u"Bannir"_s, this, [this, target] {
        m_protections->AddBan(target().Pseudo);
        refreshIgnored();
    });
    m_popup->addAction(u"Ajouter en Notify List"_s, this,
                       [this, target] { m_protections->AddToNotify(target().Pseudo); });
    m_popup->addSeparator();
    // Both actions are kept so preparePopup can relabel and enable them for each target.
    m_noteEdit = m_popup->addAction(u"Ajouter une Quicknote"_s, this,
                                    [this, target] { editQuickNote(target().Pseudo); });
    m_noteDelete = m_popup->addAction(u"Effacer la Quicknote"_s, this, [this, target] {
        if (!m_notes.DeleteQuickNote(target().Pseudo))
            UiMessages::error(this, m_notes.lastError());
        // The repaint lets the delegate redraw the row without the note.
        m_memberList->viewport()->update();
    });

    m_popupMenu1 = new QMenu(this);
    m_popupMenu1->setObjectName(u"PopupMenu1"_s);
    // Appends the hovered link text, time prefix removed, with a trailing space. "[12:30:05] Bob>"
    // appends "Bob> ", and unlike nick() the '>' is kept.
    m_popupMenu1->addAction(u"Parler aussi à ..."_s, this, [this] {
        if (m_hoverLinkText.isEmpty())
            return;
        QString text = m_hoverLinkText;
        if (showTime())
            text = text.mid(kTimePrefixLength);
        appendToInput(text + u' ');
    });
    m_popupMenu1->addSeparator();
    // The nickname is recomputed at each action from the last hovered link.
    auto nick = [this] { return nicknameOfHoveredLink(false); };
    m_popupMenu1->addAction(u"Voir le profil"_s, this, [this, nick] {
        if (!nick().isEmpty())
            m_persons->OpenProfilePage(nick());
    });
    m_popupMenu1->addAction(u"Envoyer un E-mail"_s, this, [this, nick] {
        if (!nick().isEmpty())
            m_persons->OpenMailCompose(nick());
    });
    m_popupMenu1->addAction(u"Ajouter en Notify List"_s, this, [this, nick] {
        if (!nick().isEmpty())
            m_protections->AddToNotify(nick());
    });
    m_popupMenu1->addAction(u"Ignorer / Authoriser"_s, this, [this, nick] {
        if (nick().isEmpty())
            return;
        m_protections->ToggleIgnore(nick());
        refreshIgnored();
    });
    m_popupMenu1->addAction(u"Bannir"_s, this, [this, nick] {
        if (nick().isEmpty())
            return;
        m_protections->AddBan(nick());
        refreshIgnored();
    });
    m_popupMenu1->addAction(u"Dialoguer en privé"_s, this, [this, nick] {
        // An ident given as the literal text "null" counts as absent, just like an empty one.
        if (!m_hoverLinkIdent.isEmpty() && m_hoverLinkIdent != u"null"_s)
            m_persons->RequestPrivateWith(m_hoverLinkIdent, nick());
    });
    m_popupMenu1->addSeparator();
    m_popupMenu1->addAction(u"Effacer le texte du salon"_s, this, [this] { m_view->clear(); });
}

bool Tform_salon::showTime() const
{
    // This setting also decides whether link texts carry the 11-character time prefix that the
    // link handlers remove.
    return m_host->config().AfficheHeure;
}

// --- IRoomWindow ----------------------------------------------------------------------------------------

void Tform_salon::LoadRoomStyle()
{
    const TConfig &config = m_host->config();
    RoomStyleMemory memory(m_host->dataFolder());
    const RoomStyleMemory::TChoice choice = memory.load(m_roomName, config.DefColor, config.DefTaille);
    // The blockers keep combo_colorChange from firing and saving the loaded choice straight back.
    // As a result, the input colour has to be set by hand two lines below.
    const QSignalBlocker b1(combo_color);
    const QSignalBlocker b2(combo_taille);
    // A stored index outside the combo falls back to 0 for the colour and to 1 for the size.
    combo_color->setCurrentIndex(choice.color >= 0 && choice.color < combo_color->count() ? choice.color : 0);
    combo_taille->setCurrentIndex(choice.size >= 0 && choice.size < combo_taille->count() ? choice.size : 1);
    text_envoi->setTextColour(ColorFromName(combo_color->currentText()));
    // The input takes the focus only when the room is the window in front: a room entered again by
    // a reconnection must not pull the user out of the window they are in (a focused child would
    // activate the room's window).
    const auto *sub = qobject_cast<const QMdiSubWindow *>(parentWidget());
    // The focus is also taken when the window is not an MDI sub-window or has no MDI area.
    if (!sub || !sub->mdiArea() || sub->mdiArea()->activeSubWindow() == sub)
        text_envoi->setFocus();
}

void Tform_salon::EnterRoom(const QString &roomName)
{
    // The room name is set first because LoadRoomStyle reads choices keyed by it. Queued lines are
    // dropped because they belong to the room being left.
    m_roomName = roomName;
    m_pending.clear();
    m_view->clear();
    setWindowTitle(roomName);
    // The choices of the room just entered.
    LoadRoomStyle();
}

void Tform_salon::followSession(CommandDispatcher &session)
{
    using S = CommandDispatcher;
    // Switching to the session's model deletes the window's own model.
    setMemberModel(&session.members());
    connect(&session, &S::roomEntered, this, &Tform_salon::EnterRoom);
    connect(&session, &S::roomMessage, this, &Tform_salon::ShowRoomMessage);
    connect(&session, &S::roomTextQueued, this, &Tform_salon::QueueRoomText);
    // Lines queued by roomTextQueued are shown only when the member list has loaded.
    connect(&session, &S::membersLoaded, this, &Tform_salon::FlushPendingMessages);
    connect(&session, &S::memberArrived, this, &Tform_salon::ShowMemberArrived);
    connect(&session, &S::memberLeft, this, &Tform_salon::ShowMemberLeft);
    connect(&session, &S::forcedEntryWaiting, this, &Tform_salon::ShowForcedEntryWait);
}

void Tform_salon::setMemberModel(MemberModel *model)
{
    Q_ASSERT(model);
    // Passing the current model again changes nothing.
    if (model == m_members)
        return;
    if (m_members)
        disconnect(m_members, nullptr, this, nullptr);
    // A persistent index points into the old model, so the popup target is cleared before
    // switching.
    m_popupTarget = QPersistentModelIndex();
    m_members = model;
    // The view makes a selection model for the new model; the former one is the window's to free.
    QItemSelectionModel *formerSelection = m_memberList->selectionModel();
    m_memberList->setModel(model);
    delete formerSelection;
    connect(model, &MemberModel::labelChanged, panel_header_membres, &QLabel::setText);
    connect(model, &MemberModel::membersTaken, this, &Tform_salon::followMembersLater);
    // The own model is deleted the first time another model is set; after that, m_ownMembers stays
    // null and refreshIgnored does nothing.
    if (model != m_ownMembers) {
        delete m_ownMembers;
        m_ownMembers = nullptr;
        panel_header_membres->setText(model->label());
    }
    // The new model takes the order the sort controls currently show.
    model->setOrder(order());
}

MemberModel::Order Tform_salon::order() const
{
    const bool inverse = CheckInverse->isChecked();
    // Pseudo checked gives Pseudo or PseudoInverted; any other state, including neither radio
    // checked, gives a Sex order.
    if (RadioPseudo->isChecked())
        return inverse ? MemberModel::Order::PseudoInverted : MemberModel::Order::Pseudo;
    return inverse ? MemberModel::Order::SexInverted : MemberModel::Order::Sex;
}

void Tform_salon::refreshIgnored()
{
    // The session's model follows the ignore list by itself; the window's own (a window without a
    // session) is told here.
    if (m_ownMembers)
        m_ownMembers->refreshIgnored();
}

void Tform_salon::followMembersLater()
{
    // A burst of membersTaken signals starts the timer only once.
    if (!m_memberListTimer.isActive())
        m_memberListTimer.start();
}

void Tform_salon::followMembersNow()
{
    // The stop covers a direct call while the timer is pending.
    m_memberListTimer.stop();
    // The rows have moved, so a visible hint could name the wrong member.
    m_memberHint->HideHint();
    reselect();
    // The line "85" is sent whenever the model reports requestsMore.
    if (m_members->requestsMore())
        m_output->SendLine(u"85"_s);
}

void Tform_salon::reselect()
{
    // Rows change when the list is refreshed, so the selection is found again by pseudo. If that
    // pseudo has left, the selection is left as it is.
    if (m_lastSelected.isEmpty())
        return;
    const int selected = selectedRow();
    if (selected >= 0 && m_members->member(selected).Pseudo == m_lastSelected)
        return;
    const int row = m_members->rowOfPseudo(m_lastSelected);
    if (row >= 0)
        m_memberList->setCurrentIndex(m_members->index(row, 0));
}

void Tform_salon::setHighlight(std::function<bool(const QString &, const QString &)> matches)
{
    m_view->setHighlight(std::move(matches));
}

// When a line is shown and mentions the user, the response depends on the tab and the application.
// Tab not selected: m_mention is set, the tabs repaint and the sound plays. Tab selected but
// application inactive: only the sound plays. Both selected and active: nothing more happens.
// endId() - 1 is passed as the id of the newest entry.
void Tform_salon::ShowRoomMessage(const QString &ident, const QString &text, const QString &alias)
{
    // The view follows the conversation by itself unless the user scrolled up to read.
    const RoomConversation::TMessageLook look =
        m_view->ShowRoomMessage(m_members->FindMemberById(ident), text, alias, m_host->ownAlias(), showTime(),
                                m_now(), TRenderOptions::fromConfig(m_host->config()));
    if (look.shown) {
        m_completer.noteSpeaker(alias);
        m_host->RoomMessageShown(m_roomName, alias, text, conversationModel()->endId() - 1);
    }
    if (!look.shown || !look.mention)
        return;
    const bool selected = m_host->isRoomTabSelected();
    if (!selected) {
        m_mention = true;
        m_host->repaintTabs();
    }
    if (!selected || !m_host->isApplicationActive()) {
        m_host->PlaySoundFile(m_host->soundChoices().Salon());
    }
}

QStringList Tform_salon::completableNicks() const
{
    QStringList nicks;
    const QString own = m_host->ownAlias();
    // The own alias is compared without case, so "bob" is left out when the own alias is "Bob".
    for (const QString &nick : m_members->nicknames()) {
        if (nick.compare(own, Qt::CaseInsensitive) != 0)
            nicks.append(nick);
    }
    return nicks;
}

void Tform_salon::ShowStyledText(const QString &text, const QString &sizeCode, bool bold,
                                 const QString &colorCode)
{
    m_view->ShowStyledText(text, sizeCode, bold, colorCode, TRenderOptions::fromConfig(m_host->config()));
}

void Tform_salon::AppendBlank()
{
    m_view->AppendBlank();
}

void Tform_salon::ShowMemberArrived(const QString &alias)
{
    showPresenceNotice(alias + u" est entré dans le salon."_s, u"08"_s);
}

void Tform_salon::ShowMemberLeft(const QString &alias)
{
    showPresenceNotice(alias + u" a quitté le salon."_s, u"05"_s);
}

void Tform_salon::showPresenceNotice(const QString &what, const QString &colorCode)
{
    // Nothing is shown unless the entries/exits box is checked. When it is, a blank line comes
    // first, then for example "[NOTIFY] - [14:02:09] Bob est entré dans le salon.".
    if (!CheckEnterLeave())
        return;
    AppendBlank();
    m_view->ShowNotice(u"[NOTIFY] - ["_s + m_now().toString(u"hh:mm:ss"_s) + u"] "_s + what, u"00"_s, false, colorCode);
}

void Tform_salon::QueueRoomText(const TSalonText &message)
{
    // The lines wait here until the member list arrives; a service that never sends it must not make
    // the wait grow without end: the newest MaxPendingMessages wait, each no longer than a message
    // can show (still long enough to be shown cut, with its mark).
    if (m_pending.size() >= RenderLimits::MaxPendingMessages)
        m_pending.removeFirst();
    m_pending.append(message);
    m_pending.last().Texte.truncate(RenderLimits::MaxParagraphCharacters);
}

void Tform_salon::FlushPendingMessages()
{
    // The queue is emptied before replay, and each line takes the full ShowRoomMessage path, so
    // mentions and sounds still fire.
    const QList<TSalonText> pending = std::exchange(m_pending, {});
    for (const TSalonText &m : pending)
        ShowRoomMessage(m.Ident, m.Texte, m.Pseudo);
}

void Tform_salon::ShowForcedEntryWait()
{
    // This title holds until the next EnterRoom sets the room name.
    setWindowTitle(u"Attendez SVP"_s);
    m_view->AddLine(u"Mode FORCER - Patientez SVP....  "_s, 1);
    // The scroll keeps the waiting line in view.
    rich_salon->scrollToEnd();
}

bool Tform_salon::CheckEnterLeave() const
{
    return check_enter_leave->isChecked();
}

void Tform_salon::closeEvent(QCloseEvent *event)
{
    // The room window lives as long as the session.
    event->ignore();
}

// --- Sending --------------------------------------------------------------------------------------------

void Tform_salon::SendRoomText(const QString &text, const QString &sizeCode, const QString &colorCode)
{
    // The auto-busy state ends before the line goes out.
    m_host->ReturnFromAutoBusy();
    m_output->SendLine(RoomLine::roomText(text, sizeCode, colorCode));
}

void Tform_salon::btn_envoyerClick()
{
    // While the connection is being restored the line waits in the input, greyed.
    if (offlineInput()->holdWhileOffline())
        return;
    // Once the line is no longer held, it is counted, stored in the history and cleared from the
    // input before it is sent. The size and colour codes come from the texts the combos currently
    // show.
    const QString input = text_envoi->text();
    m_host->CountRoomLine(RoomLine::wordCount(input));
    text_envoi->history().add(input);
    text_envoi->clear();
    text_envoi->setFocus();
    // Answering ends what was marked unread.
    conversationPane()->answered();
    SendRoomText(input, RoomLine::sizeCodeOf(combo_taille->currentText()),
                 RoomLine::colorCodeOf(combo_color->currentText()));
}

bool Tform_salon::eventFilter(QObject *watched, QEvent *event)
{
    // A right press is swallowed so the view does not change the selection on press. The release
    // then selects the row and opens the popup. All other events pass on.
    if (watched == m_memberList->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            list_membresMouseUp(mouse);
            return true;
        }
    } else if (watched == m_memberList->viewport() && event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Tform_salon::combo_colorChange()
{
    // With no size selected, nothing changes. The input colour follows the combo even outside a
    // room, but choices are saved only under a room name, and a failed save only logs a warning.
    if (combo_taille->currentIndex() < 0)
        return;
    text_envoi->setTextColour(ColorFromName(combo_color->currentText()));
    if (m_roomName.isEmpty())
        return;
    RoomStyleMemory memory(m_host->dataFolder());
    if (!memory.save(m_roomName, combo_color->currentIndex(), combo_taille->currentIndex()))
        qWarning("session.qel could not be written");
}

// --- Members --------------------------------------------------------------------------------------------

int Tform_salon::selectedRow() const
{
    const QModelIndex current = m_memberList->currentIndex();
    // A current index that is not selected, for example after Ctrl deselects it, gives -1, which
    // makes every member button do nothing.
    return current.isValid() && m_memberList->selectionModel()->isSelected(current) ? current.row() : -1;
}

TMembreInfo Tform_salon::targetMember() const
{
    return m_members->member(m_popupTarget.isValid() ? m_popupTarget.row() : -1);
}

void Tform_salon::list_membresClick(bool ctrl)
{
    // The pseudo is stored for reselect. The ignore button's label shows the ignore state at the
    // moment of the click, and Ctrl-click appends "Bob> " to the input.
    const int row = selectedRow();
    if (row < 0)
        return;
    const QString pseudo = m_members->member(row).Pseudo;
    m_lastSelected = pseudo;
    btn_ignorer->setText(m_protections->IsIgnored(pseudo) ? u"Autoriser ..."_s : u"Ignorer ..."_s);
    if (ctrl)
        appendToInput(pseudo + u"> "_s);
}

void Tform_salon::list_membresMouseUp(QMouseEvent *event)
{
    // A right release over empty space does nothing. Otherwise the row becomes current so the list
    // shows which member the popup is for, and preparePopup runs before the menu opens.
    const QModelIndex index = m_memberList->indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    m_memberHint->HideHint();
    m_memberList->setCurrentIndex(index);
    m_memberList->viewport()->update();
    preparePopup(index.row());
    m_popup->popup(m_memberList->viewport()->mapToGlobal(event->position().toPoint()));
}

void Tform_salon::preparePopup(int row)
{
    m_popupTarget = QPersistentModelIndex(m_members->index(row, 0));
    // The note is looked up by the row's displayed nickname.
    const bool hasNote = m_notes.HasQuickNote(m_popupTarget.data(Qt::DisplayRole).toString());
    m_noteEdit->setText(hasNote ? u"Editer la Quicknote"_s : u"Ajouter une Quicknote"_s);
    m_noteDelete->setEnabled(hasNote);
}

void Tform_salon::memberPrivate(const TMembreInfo &m)
{
    // An empty pseudo, which can come from an invalid popup target, does nothing. When
    // FindPrivateWindow reports an existing window, no new one is opened.
    if (m.Pseudo.isEmpty())
        return;
    if (m_persons->FindPrivateWindow(m.Ident, m.Pseudo))
        return;
    m_persons->OpenPrivateByMe(m.Ident, m.Pseudo, m.Ville, m.Sexe, m.Age);
}

void Tform_salon::btn_pvClick()
{
    const int row = selectedRow();
    if (row >= 0)
        memberPrivate(m_members->member(row));
}

void Tform_salon::btn_mailClick()
{
    const int row = selectedRow();
    if (row >= 0)
        m_persons->OpenMailCompose(m_members->member(row).Pseudo);
}

void Tform_salon::btn_profilClick()
{
    const int row = selectedRow();
    if (row >= 0)
        m_persons->OpenProfilePage(m_members->member(row).Pseudo);
}

void Tform_salon::btn_ignorerClick()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    m_protections->ToggleIgnore(m_members->member(row).Pseudo);
    refreshIgnored();
}

void Tform_salon::btn_favorisClick()
{
    // A favourite needs a room name, so before any room is entered the button does nothing.
    if (!m_roomName.isEmpty())
        m_host->AddFavouriteRoom(m_roomName);
}

void Tform_salon::BoutonPrbComportementClick()
{
    // Sends the line "550" with no arguments.
    m_output->SendLine(u"550"_s);
}

void Tform_salon::RadioPseudoClick()
{
    // The order applies at once; the fresh list the service sends back is sorted the same way.
    m_members->setOrder(order());
    m_output->SendLine(u"85"_s);
}

void Tform_salon::editQuickNote(const QString &pseudo)
{
    QuickNoteDialog::EditQuickNote(this, m_notes, pseudo);
    // The delegate draws from the notes, so the rows are repainted after the dialog closes.
    m_memberList->viewport()->update();
}

// --- The conversation view ------------------------------------------------------------------------------

void Tform_salon::rich_salonJump(const QString &href, const QString &linkText, bool ctrl)
{
    // A link that is not a sender link opens only when LinkStyler allows its target; otherwise the
    // user gets a warning.
    if (!RoomConversation::isSenderHref(href)) {
        if (LinkStyler::isAllowedTarget(href))
            m_openUrl(href);
        else
            UiMessages::warning(this,
                                u"Ce lien ne peut pas être ouvert : seules les adresses web (http, https, "
                                u"www.), ftp, mail et news sont acceptées."_s);
        return;
    }
    // Removing the time prefix and the last character gives the nick. "[12:30:05] Bob>" becomes
    // "Bob>" and the nick "Bob"; Ctrl appends "Bob> " and a plain click replaces the input with
    // it. A click on the own alias does nothing.
    QString text = linkText;
    if (showTime())
        text = text.mid(kTimePrefixLength);
    const QString nick = text.left(text.size() - 1);
    if (nick == m_host->ownAlias())
        return;
    if (ctrl)
        text_envoi->appendText(text + u' ');
    else
        text_envoi->putText(text + u' ');
}

void Tform_salon::rememberHoveredLink(const QString &text, const QString &ident)
{
    // These two values are what PopupMenu1's actions work on.
    m_hoverLinkText = text;
    m_hoverLinkIdent = ident;
}

QString Tform_salon::nicknameOfHoveredLink(bool keepBrackets) const
{
    // The '>' characters are removed before the time prefix is cut. "[12:30:05] Bob>" becomes
    // "Bob", and a text of 11 characters or fewer gives an empty nick, which the menu actions
    // skip.
    QString text = m_hoverLinkText;
    if (!keepBrackets)
        text.remove(u'>');
    if (showTime())
        text = text.size() > kTimePrefixLength ? text.right(text.size() - kTimePrefixLength) : QString();
    return text;
}

void Tform_salon::rich_salonRVMouseMove(const QPoint &viewportPos)
{
    // Hints appear only while the application and this window are active, and only over sender
    // links.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive || !window()->isActiveWindow())
        return;
    const ConversationView::TLinkAt link = rich_salon->linkAt(viewportPos);
    if (!link.isValid() || !RoomConversation::isSenderHref(link.href))
        return;
    conversationPane()->hideLinkHint();
    const QString tag = RoomConversation::tagOfHref(link.href);
    rememberHoveredLink(link.text, tag.section(u'\n', 0, 0));
    conversationPane()->showLinkHint(link.rect, tag.section(u'\n', 2, 2), tag.section(u'\n', 1, 1));
}
