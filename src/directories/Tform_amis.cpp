/*
 * Builds the friends window: the friend list, the editor for the user's own status with its
 * history, the contact buttons, and the notify list with its polling timer and two context menus.
 * Friend data lives in m_friends and notify data in m_notify. The list widgets only hold the item
 * texts those models produce, and rows are read back through friendAt and notifyAt. Every action
 * goes out through the host, output, person and protection interfaces given to the constructor.
 * LoadNotifyList must be called to start polling. From then on the timer calls PollNext every ten
 * seconds, and the answers come back through HandlePollAnswer.
 */
#include "Tform_amis.h"

#include "ChatCommands.h"
#include "IChatOutput.h"
#include "IFriendsHost.h"
#include "IPersonActions.h"
#include "IProtections.h"
#include "ItemPainter.h"
#include "TOrbeListBox.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// A single limit serves both the edit's maximum length and the cut made before sending.
constexpr int kStatusLength = 63;
}

Tform_amis::Tform_amis(IFriendsHost *host, IChatOutput *output, IPersonActions *persons,
                       IProtections *protections, QWidget *parent)
    : QWidget(parent)
    , m_host(host)
    , m_output(output)
    , m_persons(persons)
    , m_protections(protections)
    , m_notify(*host, *output)
{
    setObjectName(u"form_amis"_s);
    setWindowTitle(u"Ami(e)s"_s);
    m_ask = [this](const QString &caption, const QString &prompt) {
        return QInputDialog::getText(this, caption, prompt);
    };

    // The friends.
    auto *friendsGroup = new QGroupBox(u"Liste de mes ami(e)s"_s, this);
    list_amis = new TOrbeListBox(friendsGroup);
    list_amis->setObjectName(u"list_amis"_s);
    list_amis->setItemHeight(ItemDrawing::ItemHeight);
    // Rows are painted by drawFriend from the item text alone, so everything a friend row shows
    // must be encoded in that text.
    list_amis->setDrawItem(
        [this](QPainter *p, const QRect &r, int row, bool selected) { drawFriend(p, r, row, selected); });
    // The filter sits on the viewport, because that is where mouse events arrive. eventFilter
    // turns a right-click there into the friend menu.
    list_amis->viewport()->installEventFilter(this);
    connect(list_amis, &QListWidget::itemDoubleClicked, this, [this] { btn_pvClick(); });
    auto *friendsLayout = new QVBoxLayout(friendsGroup);
    friendsLayout->addWidget(list_amis, 1);

    auto *statusRow = new QGridLayout;
    lbl_etat = new QLabel(friendsGroup);
    lbl_etat->setObjectName(u"lbl_etat"_s);
    lbl_etat->setTextFormat(Qt::PlainText);
    text_etat = new QLineEdit(friendsGroup);
    text_etat->setObjectName(u"text_etat"_s);
    text_etat->setMaxLength(kStatusLength);
    // The filter lets Up and Down walk the status history and lets Return send the status (see
    // text_etatKeyDown).
    text_etat->installEventFilter(this);
    btn_diffuser = new QPushButton(u"Diffuser"_s, friendsGroup);
    btn_diffuser->setObjectName(u"btn_diffuser"_s);
    statusRow->addWidget(new QLabel(u"Etat actuel :"_s, friendsGroup), 0, 0);
    statusRow->addWidget(lbl_etat, 0, 1, 1, 2);
    statusRow->addWidget(new QLabel(u"Nouvel etat :"_s, friendsGroup), 1, 0);
    statusRow->addWidget(text_etat, 1, 1);
    statusRow->addWidget(btn_diffuser, 1, 2);
    friendsLayout->addLayout(statusRow);

    auto *ContacterBox = new QGroupBox(u" Contacter cette personne ... "_s, this);
    ContacterBox->setObjectName(u"ContacterBox"_s);
    btn_pv = new QPushButton(u"Dialoguer en privé"_s, ContacterBox);
    btn_pv->setObjectName(u"btn_pv"_s);
    btn_mail = new QPushButton(u"Envoyer un E-Mail"_s, ContacterBox);
    btn_mail->setObjectName(u"btn_mail"_s);
    btn_profil = new QPushButton(u"Profil ..."_s, ContacterBox);
    btn_profil->setObjectName(u"btn_profil"_s);
    btn_ignorer = new QPushButton(u"Ignorer/Aut."_s, ContacterBox);
    btn_ignorer->setObjectName(u"btn_ignorer"_s);
    auto *contactLayout = new QVBoxLayout(ContacterBox);
    contactLayout->addWidget(btn_pv);
    contactLayout->addWidget(btn_mail);
    contactLayout->addWidget(btn_profil);
    contactLayout->addWidget(btn_ignorer);
    contactLayout->addStretch(1);

    // The notify list.
    auto *notifyGroup = new QGroupBox(u"Liste Notify"_s, this);
    ListNotify = new TOrbeListBox(notifyGroup);
    ListNotify->setObjectName(u"ListNotify"_s);
    // Notify rows use a fixed height of 16, unlike the friend rows, which use
    // ItemDrawing::ItemHeight.
    ListNotify->setItemHeight(16);
    // Extended selection lets Supprimer remove several nicknames in one click.
    ListNotify->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListNotify->setDrawItem(
        [this](QPainter *p, const QRect &r, int row, bool selected) { drawNotify(p, r, row, selected); });
    ListNotify->viewport()->installEventFilter(this);
    connect(ListNotify, &QListWidget::itemDoubleClicked, this, [this] { ListNotifyDblClick(); });
    Btn_Ajouter = new QPushButton(u"Ajouter"_s, notifyGroup);
    Btn_Ajouter->setObjectName(u"Btn_Ajouter"_s);
    Btn_Supprimer = new QPushButton(u"Supprimer"_s, notifyGroup);
    Btn_Supprimer->setObjectName(u"Btn_Supprimer"_s);
    auto *notifyLayout = new QVBoxLayout(notifyGroup);
    notifyLayout->addWidget(ListNotify, 1);
    auto *notifyButtons = new QHBoxLayout;
    notifyButtons->addWidget(Btn_Ajouter);
    notifyButtons->addWidget(Btn_Supprimer);
    notifyLayout->addLayout(notifyButtons);

    auto *right = new QVBoxLayout;
    right->addWidget(ContacterBox);
    right->addWidget(notifyGroup, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(friendsGroup, 3);
    layout->addLayout(right, 2);

    popup = new QMenu(this);
    popup->setObjectName(u"popup"_s);
    Dialoguerenpriv1 =
        popup->addAction(u"Dialoguer en privé ..."_s, this, [this] { talkTo(friendAt(m_popupRow)); });
    EnvoyerunEMail1 = popup->addAction(u"Envoyer un E-Mail ..."_s, this, [this] {
        const TAmis a = friendAt(m_popupRow);
        if (!a.Pseudo.isEmpty())
            m_persons->OpenMailCompose(a.Pseudo.section(u'@', 0, 0));
    });
    Profil1 = popup->addAction(u"Profil ..."_s, this, [this] {
        const TAmis a = friendAt(m_popupRow);
        if (!a.Pseudo.isEmpty())
            m_persons->OpenProfilePage(a.Pseudo);
    });
    Ignorer1 = popup->addAction(u"Ignorer / Autoriser ..."_s, this, [this] {
        const TAmis a = friendAt(m_popupRow);
        if (!a.Pseudo.isEmpty())
            m_protections->ToggleIgnore(a.Pseudo);
    });
    Dialoguerenpriv1->setObjectName(u"Dialoguerenpriv1"_s);
    EnvoyerunEMail1->setObjectName(u"EnvoyerunEMail1"_s);
    Profil1->setObjectName(u"Profil1"_s);
    Ignorer1->setObjectName(u"Ignorer1"_s);

    PopupNotify = new QMenu(this);
    PopupNotify->setObjectName(u"PopupNotify"_s);
    Parleravec1 = PopupNotify->addAction(u"Parler avec ..."_s, this, [this] { ListNotifyDblClick(); });
    RejoindreSalon1 = PopupNotify->addAction(u"Rejoindre Salon"_s, this, [this] { RejoindreSalon1Click(); });
    Profil2 = PopupNotify->addAction(u"Voir le profil"_s, this, [this] { Profil2Click(); });
    PopupNotify->addSeparator();
    Raffraichir1 = PopupNotify->addAction(u"Raffraichir"_s, this, [this] { Raffraichir1Click(); });
    Parleravec1->setObjectName(u"Parleravec1"_s);
    RejoindreSalon1->setObjectName(u"RejoindreSalon1"_s);
    Profil2->setObjectName(u"Profil2"_s);
    Raffraichir1->setObjectName(u"Raffraichir1"_s);

    TimerOnAmis = new QTimer(this);
    TimerOnAmis->setObjectName(u"TimerOnAmis"_s);
    // The timer fires every 10 000 ms. It is not started here; LoadNotifyList starts it.
    TimerOnAmis->setInterval(10000);
    connect(TimerOnAmis, &QTimer::timeout, this, &Tform_amis::PollNext);

    connect(btn_diffuser, &QPushButton::clicked, this, &Tform_amis::btn_diffuserClick);
    connect(btn_pv, &QPushButton::clicked, this, &Tform_amis::btn_pvClick);
    connect(btn_mail, &QPushButton::clicked, this, &Tform_amis::btn_mailClick);
    connect(btn_profil, &QPushButton::clicked, this, &Tform_amis::btn_profilClick);
    connect(btn_ignorer, &QPushButton::clicked, this, &Tform_amis::btn_ignorerClick);
    connect(Btn_Ajouter, &QPushButton::clicked, this, &Tform_amis::Btn_AjouterClick);
    connect(Btn_Supprimer, &QPushButton::clicked, this, &Tform_amis::Btn_SupprimerClick);
}

// --- Friends ----------------------------------------------------------------------------------------------

void Tform_amis::SetFriends(const QStringList &params)
{
    m_friends.setFriends(params);
    RebuildFriendList();
}

void Tform_amis::UpdateFriends(const QStringList &params)
{
    m_friends.updateFriends(params);
    RebuildFriendList();
}

void Tform_amis::FriendsGone(const QStringList &params)
{
    // The callback reports each friend who left to the host, with identifier and nickname, before
    // the list is rebuilt.
    m_friends.friendsGone(
        params, [this](const QString &ident, const QString &pseudo) { m_host->PartnerLeft(ident, pseudo); });
    RebuildFriendList();
}

void Tform_amis::RebuildFriendList()
{
    // All item texts are replaced together. The tab is marked only while a different tab is being
    // shown.
    list_amis->setItemTexts(m_friends.items());
    if (!m_host->isFriendsTabSelected())
        m_host->markFriendsTab();
}

TAmis Tform_amis::friendAt(int row) const
{
    // An out-of-range row, including -1, gives an empty TAmis. Its empty Pseudo makes every caller
    // do nothing.
    if (row < 0 || row >= list_amis->count())
        return {};
    return FriendList::parseItem(list_amis->itemText(row));
}

void Tform_amis::talkTo(const TAmis &a)
{
    if (a.Pseudo.isEmpty())
        return;
    // A new private window is opened with the friend's details only when FindPrivateWindow returns
    // false.
    if (!m_persons->FindPrivateWindow(a.Ident, a.Pseudo))
        m_persons->OpenPrivateByMe(a.Ident, a.Pseudo, a.Ville, a.Sexe, a.Age);
}

void Tform_amis::btn_pvClick()
{
    // The current row counts only if its item is also selected. A current but deselected item
    // gives -1, so nothing happens.
    talkTo(friendAt(
        list_amis->currentItem() && list_amis->currentItem()->isSelected() ? list_amis->currentRow() : -1));
}

void Tform_amis::btn_mailClick()
{
    const TAmis a = friendAt(
        list_amis->currentItem() && list_amis->currentItem()->isSelected() ? list_amis->currentRow() : -1);
    if (!a.Pseudo.isEmpty())
        m_persons->OpenMailCompose(a.Pseudo.section(u'@', 0, 0));
}

void Tform_amis::btn_profilClick()
{
    const TAmis a = friendAt(
        list_amis->currentItem() && list_amis->currentItem()->isSelected() ? list_amis->currentRow() : -1);
    if (!a.Pseudo.isEmpty())
        m_persons->OpenProfilePage(a.Pseudo);
}

void Tform_amis::btn_ignorerClick()
{
    const TAmis a = friendAt(
        list_amis->currentItem() && list_amis->currentItem()->isSelected() ? list_amis->currentRow() : -1);
    if (!a.Pseudo.isEmpty())
        m_protections->ToggleIgnore(a.Pseudo);
}

void Tform_amis::drawFriend(QPainter *painter, const QRect &rect, int row, bool selected)
{
    ItemDrawing drawing = FriendList::draw(list_amis->itemText(row), QFontMetrics(painter->font()));
    // The background is chosen here rather than by FriendList::draw: the selected colour for a
    // selected row, white otherwise.
    drawing.background = selected ? ItemColors::selected() : QColor(Qt::white);
    ItemPainter::paint(*painter, rect, drawing);
}

// --- Own status -------------------------------------------------------------------------------------------

void Tform_amis::ShowStatus(const QString &status)
{
    lbl_etat->setText(status);
}

void Tform_amis::btn_diffuserClick()
{
    m_host->ReturnFromAutoBusy();
    const QString text = text_etat->text();
    // The text is recorded in the history before the edit is cleared, so Up can bring it back.
    m_history.add(text);
    text_etat->clear();
    // The line sent is cut to kStatusLength, matching the edit's maximum length.
    m_output->SendLine(ChatCommands::setStatus(text.left(kStatusLength)));
}

bool Tform_amis::text_etatKeyDown(QKeyEvent *event)
{
    // Returning true swallows the key so the edit never sees it. Up and Down are swallowed even
    // when the history has no entry to give.
    switch (event->key()) {
    case Qt::Key_Up:
        if (const auto entry = m_history.up()) {
            text_etat->setText(*entry);
            text_etat->selectAll();
        }
        return true;
    case Qt::Key_Down:
        if (const auto entry = m_history.down()) {
            text_etat->setText(*entry);
            text_etat->selectAll();
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        btn_diffuserClick();
        return true;
    // Alt+S sends just like Return, while a plain S is typed normally.
    case Qt::Key_S:
        if (event->modifiers() & Qt::AltModifier) {
            btn_diffuserClick();
            return true;
        }
        return false;
    default:
        return false;
    }
}

// --- Notify list ------------------------------------------------------------------------------------------

void Tform_amis::LoadNotifyList()
{
    m_notify.load();
    showNotify();
    // Polling starts only once the list has been loaded. StopPollTimer is the matching stop.
    TimerOnAmis->start();
}

void Tform_amis::StopPollTimer()
{
    TimerOnAmis->stop();
}

void Tform_amis::showNotify()
{
    // The current row is restored by its index, and only if that index is still inside the rebuilt
    // list.
    const int row = ListNotify->currentRow();
    ListNotify->setItemTexts(m_notify.items());
    if (row >= 0 && row < ListNotify->count())
        ListNotify->setCurrentRow(row);
}

void Tform_amis::AddToNotify(const QString &alias)
{
    // The list is redrawn only when add returns true.
    if (m_notify.add(alias))
        showNotify();
}

void Tform_amis::Btn_AjouterClick()
{
    const QString alias = m_ask(u"Ajouter un pseudo dans la liste"_s, u"Pseudo de la personne"_s);
    // QInputDialog::getText returns an empty string on cancel, so cancelling adds nothing.
    if (!alias.isEmpty())
        AddToNotify(alias);
}

void Tform_amis::Btn_SupprimerClick()
{
    QList<int> rows;
    // Rows are collected in selectedItems order and are not sorted here.
    for (QListWidgetItem *item : ListNotify->selectedItems())
        rows.append(ListNotify->row(item));
    if (rows.isEmpty())
        return;
    m_notify.remove(rows);
    // Unlike showNotify, this does not restore the current row after removal.
    ListNotify->setItemTexts(m_notify.items());
}

void Tform_amis::PollNext()
{
    // When pollNext returns true, only the viewport is repainted; the item texts are not rebuilt.
    if (m_notify.pollNext())
        ListNotify->viewport()->update();
}

void Tform_amis::HandlePollAnswer(const QStringList &params)
{
    m_notify.handlePollAnswer(params);
    showNotify();
}

TNotifys Tform_amis::notifyAt(int row) const
{
    // This reads m_notify's entries rather than the item text, so notify rows must stay in the
    // same order as entries().
    if (row < 0 || row >= m_notify.entries().size())
        return {};
    return m_notify.entries().at(row);
}

void Tform_amis::ListNotifyDblClick()
{
    const TNotifys e = notifyAt(ListNotify->currentItem() ? ListNotify->currentRow() : -1);
    // Only an entry whose Connexion is "_Connected" opens a private window; double-clicking an
    // offline one does nothing.
    if (e.connected())
        m_persons->OpenPrivateByMe(e.Ident, e.Pseudo, e.Ville, e.Sexe, e.Age);
}

void Tform_amis::RejoindreSalon1Click()
{
    const TNotifys e = notifyAt(ListNotify->currentItem() ? ListNotify->currentRow() : -1);
    // An empty room or the word "null" means there is no room to join.
    if (!e.Salon.isEmpty() && e.Salon != u"null"_s)
        m_persons->JoinRoomAndShow(e.Salon);
}

void Tform_amis::Profil2Click()
{
    const TNotifys e = notifyAt(ListNotify->currentItem() ? ListNotify->currentRow() : -1);
    if (!e.Pseudo.isEmpty())
        m_persons->OpenProfilePage(e.Pseudo);
}

void Tform_amis::Raffraichir1Click()
{
    // With no current item the row is -1, and the range check below returns at once.
    const int row = ListNotify->currentItem() ? ListNotify->currentRow() : -1;
    if (row < 0 || row >= m_notify.entries().size())
        return;
    // An answer may still be on its way: let it arrive, a few seconds at most, without blocking
    // the interface.
    if (m_notify.pollState() != 0) {
        // The QPointer notices if this window is deleted while the nested loop below is running.
        QPointer<Tform_amis> self(this);
        QEventLoop loop;
        QElapsedTimer elapsed;
        elapsed.start();
        QTimer check;
        check.setInterval(50);
        // Checks every 50 ms and quits once the window is gone, pollState reads 0, or
        // m_refreshWaitMs has passed. In the meantime the nested loop keeps the interface
        // responsive.
        connect(&check, &QTimer::timeout, &loop, [&] {
            if (!self || m_notify.pollState() == 0 || elapsed.elapsed() >= m_refreshWaitMs)
                loop.quit();
        });
        check.start();
        loop.exec();
        // If the window was deleted during the wait, m_notify no longer exists, so this returns
        // before touching it.
        if (!self)
            return;
    }
    // The state is reset to 0 whether the wait ended with an answer or with the time-out.
    m_notify.setPollState(0);
    const int saved = m_notify.nextIndex();
    // The clicked row is polled out of turn by pointing nextIndex at it; the saved index is then
    // put back. For example, with saved 5 and row 2, row 2 is polled now and the next timer tick
    // starts from 5 again.
    m_notify.setNextIndex(row);
    PollNext();
    m_notify.setNextIndex(saved);
}

void Tform_amis::drawNotify(QPainter *painter, const QRect &rect, int row, bool selected)
{
    const QPalette pal = ListNotify->palette();
    // Selection colours come from the list's palette and are passed to NotifyList::draw, unlike
    // the friend list, which uses fixed colours.
    const ItemDrawing drawing =
        NotifyList::draw(ListNotify->itemText(row), QFontMetrics(painter->font()), selected,
                         pal.color(QPalette::Highlight), pal.color(QPalette::HighlightedText));
    ItemPainter::paint(*painter, rect, drawing);
}

// --- Menus ------------------------------------------------------------------------------------------------

void Tform_amis::preparePopup(TOrbeListBox *list, int row)
{
    // The row is remembered because the menu actions run after the popup has closed.
    m_popupRow = row;
    list->HideHint();
    // The notify list's selection is cleared first, so its extended selection holds only the
    // clicked row once setCurrentRow runs. The friend list is not cleared.
    if (list == ListNotify)
        list->clearSelection();
    list->setCurrentRow(row);
    list->viewport()->update();
}

void Tform_amis::list_amisMouseUp(QMouseEvent *event)
{
    const QModelIndex index = list_amis->indexAt(event->position().toPoint());
    // A right-click on empty space shows no menu.
    if (!index.isValid())
        return;
    preparePopup(list_amis, index.row());
    popup->popup(list_amis->viewport()->mapToGlobal(event->position().toPoint()));
}

void Tform_amis::ListNotifyMouseUp(QMouseEvent *event)
{
    const QModelIndex index = ListNotify->indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    preparePopup(ListNotify, index.row());
    PopupNotify->popup(ListNotify->viewport()->mapToGlobal(event->position().toPoint()));
}

// --- Window -----------------------------------------------------------------------------------------------

void Tform_amis::focusForTab(bool loginInProgress)
{
    // Focus goes to the status edit whether or not a login is in progress.
    Q_UNUSED(loginInProgress);
    text_etat->setFocus();
}

void Tform_amis::closeEvent(QCloseEvent *event)
{
    // The friends window lives as long as the session.
    event->ignore();
}

bool Tform_amis::eventFilter(QObject *watched, QEvent *event)
{
    // Every key press in the status edit goes through text_etatKeyDown. Keys it returns false for
    // still reach the edit.
    if (watched == text_etat && event->type() == QEvent::KeyPress)
        return text_etatKeyDown(static_cast<QKeyEvent *>(event));
    if (watched == list_amis->viewport() || watched == ListNotify->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            // The menu opens on release. The right-button press is swallowed below, so the view
            // does not act on it; preparePopup sets the row instead.
            if (watched == list_amis->viewport())
                list_amisMouseUp(static_cast<QMouseEvent *>(event));
            else
                ListNotifyMouseUp(static_cast<QMouseEvent *>(event));
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
            return true;
    }
    // All other events get the default handling.
    return QWidget::eventFilter(watched, event);
}
