/*
 * Runs the room list window. The constructor builds every control and wires it to its handler. The
 * host pushes the public or permanent rooms into the RoomListModel through FillRoomList; the
 * favourites, the create text and the search text come from RoomFavourites each time the window is
 * shown. Every join goes to the host as setForcedRoom, then JoinRoom, then showRoomWindow. An
 * event filter on the list viewport and on the two text fields sends right-clicks to the popup,
 * and Enter or Alt+S to a search or a public create. The m_ask, m_runResults and m_runPopup hooks
 * replace the input box, the modal results window and the popup.
 */
#include "Tform_salons.h"

#include "IRoomListHost.h"
#include "ListHoverHint.h"
#include "RoomItem.h"
#include "RoomListDelegate.h"
#include "RoomListModel.h"
#include "RoomNameDrawing.h"
#include "TOrbeListBox.h"
#include "Tform_salons_rech.h"
#include "UiMessages.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Background of a selected favourite row; unselected rows are painted white.
const QColor kSelected(230, 230, 255);

// Gives the button an object name equal to its member's name, so findChild with that name reaches
// it.
QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// Appends to the end of the menu, so the order of the calls is the order of the entries.
QAction *menuItem(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

} // namespace

// host is dereferenced here to build m_favourites from its data folder, so it must not be null.
Tform_salons::Tform_salons(IRoomListHost *host, const IQuickNoteSource *notes, QWidget *parent)
    : QWidget(parent)
    , m_host(host)
    , m_favourites(host->dataFolder())
{
    setObjectName(u"form_salons"_s);
    setWindowTitle(u"Salons"_s);

    m_rooms = new RoomListModel(this);
    list_dessalons = new QListView(this);
    list_dessalons->setObjectName(u"list_dessalons"_s);
    list_dessalons->setSelectionMode(QAbstractItemView::SingleSelection);
    list_dessalons->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_dessalons->setUniformItemSizes(true);
    list_dessalons->setItemDelegate(new RoomListDelegate(list_dessalons));
    list_dessalons->setModel(m_rooms);
    // The balloon shows the hovered row's ItemTextRole text.
    m_roomHint = new ListHoverHint(list_dessalons, [](const QModelIndex &index) {
        return index.data(RoomListModel::ItemTextRole).toString();
    });
    m_roomHint->setObjectName(u"hint_salons"_s);
    m_roomHint->setQuickNoteSource(notes);
    // Mouse events reach the viewport, not the view, so the right-button release is caught here
    // and handled in eventFilter.
    list_dessalons->viewport()->installEventFilter(this);
    lbl_nb_salons = new QLabel(u"0"_s, this);
    lbl_nb_salons->setObjectName(u"lbl_nb_salons"_s);
    lbl_nb_salons->setTextFormat(Qt::PlainText);

    btn_rejoindre = button(u"btn_rejoindre"_s, u"Rejoindre le salon"_s, this);
    FlatButton4 = button(u"FlatButton4"_s, u"Forcer l'entrée"_s, this);
    FlatButton1 = button(u"FlatButton1"_s, u"Salon Orbelia"_s, this);
    FlatButton3 = button(u"FlatButton3"_s, u"Permanents"_s, this);
    FlatButton2 = button(u"FlatButton2"_s, u"Publics"_s, this);
    text_salon = new QLineEdit(this);
    text_salon->setObjectName(u"text_salon"_s);
    text_salon->setMaxLength(48);
    // Enter and Alt+S in this field are taken by eventFilter and create a public room.
    text_salon->installEventFilter(this);
    btn_prive = button(u"btn_prive"_s, u"Privé"_s, this);
    btn_public = button(u"btn_public"_s, u"Public"_s, this);
    list_salons_preferes = new TOrbeListBox(this);
    list_salons_preferes->setObjectName(u"list_salons_preferes"_s);
    list_salons_preferes->setItemHeight(15);
    // The favourites are owner-drawn; each row's painting goes to list_salons_preferesDrawItem.
    list_salons_preferes->setDrawItem([this](QPainter *p, const QRect &r, int row, bool selected) {
        list_salons_preferesDrawItem(p, r, row, selected);
    });
    btn_add = button(u"btn_add"_s, u"+"_s, this);
    btn_add->setToolTip(u"Ajouter un salon préféré"_s);
    btn_del = button(u"btn_del"_s, u"-"_s, this);
    btn_del->setToolTip(u"Supprimer le salon préféré"_s);
    btn_rejoindre_pref = button(u"btn_rejoindre_pref"_s, u"Rejoindre le salon"_s, this);
    text_rech = new QLineEdit(this);
    text_rech->setObjectName(u"text_rech"_s);
    text_rech->installEventFilter(this);
    btn_rech = button(u"btn_rech"_s, u"Démarrer la recherche"_s, this);
    FlatButton6 = button(u"FlatButton6"_s, u"?"_s, this);

    popup = new QMenu(this);
    popup->setObjectName(u"popup"_s);
    Rejoindrelesalon1 = menuItem(popup, u"Rejoindrelesalon1"_s, u"Rejoindre le salon"_s);
    popup->setDefaultAction(Rejoindrelesalon1);
    Forcerlentre1 = menuItem(popup, u"Forcerlentre1"_s, u"Forcer l'entrée"_s);
    Ajouterlesalonauxfavoris1 = menuItem(popup, u"Ajouterlesalonauxfavoris1"_s, u"Ajouter aux favoris"_s);
    popup->addSeparator();
    // Despite its name, this entry carries the "Salon Orbelia" caption and is connected below to
    // FlatButton1Click, like that button.
    Effacerlarecherche1 = menuItem(popup, u"Effacerlarecherche1"_s, u"Salon Orbelia"_s);

    // Left: the room list.
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(u"Liste des salons publics ou permanents"_s, this));
    left->addWidget(list_dessalons, 1);
    auto *countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(u"Nombre de salons :"_s, this));
    countRow->addWidget(lbl_nb_salons);
    countRow->addStretch();
    left->addLayout(countRow);

    // Right: the actions.
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(u"Actions / Propriétés"_s, this));
    right->addWidget(btn_rejoindre);
    right->addWidget(FlatButton4);
    right->addWidget(FlatButton1);
    auto *lists = new QGroupBox(u" Liste des salons "_s, this);
    auto *listsLayout = new QHBoxLayout(lists);
    listsLayout->addWidget(FlatButton3);
    listsLayout->addWidget(FlatButton2);
    right->addWidget(lists);
    auto *create = new QGroupBox(u" Créer ou rejoindre un salon "_s, this);
    auto *createLayout = new QGridLayout(create);
    createLayout->addWidget(text_salon, 0, 0, 1, 2);
    createLayout->addWidget(btn_prive, 1, 0);
    createLayout->addWidget(btn_public, 1, 1);
    right->addWidget(create);
    auto *favourites = new QGroupBox(u" Mes salons préférés "_s, this);
    auto *favouritesLayout = new QGridLayout(favourites);
    favouritesLayout->addWidget(list_salons_preferes, 0, 0, 1, 3);
    favouritesLayout->addWidget(btn_add, 1, 0);
    favouritesLayout->addWidget(btn_del, 1, 1);
    favouritesLayout->addWidget(btn_rejoindre_pref, 1, 2);
    right->addWidget(favourites, 1);
    auto *search = new QGroupBox(u" Rechercher un salon "_s, this);
    auto *searchLayout = new QGridLayout(search);
    searchLayout->addWidget(text_rech, 0, 0, 1, 2);
    searchLayout->addWidget(btn_rech, 1, 0);
    searchLayout->addWidget(FlatButton6, 1, 1);
    right->addWidget(search);

    auto *layout = new QHBoxLayout(this);
    // Stretch factors 3 and 2 give the room list three fifths of the spare width.
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);
    resize(640, 440);

    connect(list_dessalons, &QListView::doubleClicked, this, &Tform_salons::list_dessalonsDblClick);
    connect(btn_rejoindre, &QPushButton::clicked, this, &Tform_salons::btn_rejoindreClick);
    connect(FlatButton4, &QPushButton::clicked, this, &Tform_salons::FlatButton4Click);
    connect(FlatButton1, &QPushButton::clicked, this, &Tform_salons::FlatButton1Click);
    connect(FlatButton2, &QPushButton::clicked, this, &Tform_salons::FlatButton2Click);
    connect(FlatButton3, &QPushButton::clicked, this, &Tform_salons::FlatButton3Click);
    connect(btn_public, &QPushButton::clicked, this, &Tform_salons::btn_publicClick);
    connect(btn_prive, &QPushButton::clicked, this, &Tform_salons::btn_priveClick);
    // A double-click on a favourite runs the join handler, which still requires a selected current
    // item.
    connect(list_salons_preferes, &QListWidget::itemDoubleClicked, this,
            &Tform_salons::btn_rejoindre_prefClick);
    connect(btn_rejoindre_pref, &QPushButton::clicked, this, &Tform_salons::btn_rejoindre_prefClick);
    connect(btn_add, &QPushButton::clicked, this, &Tform_salons::btn_addClick);
    connect(btn_del, &QPushButton::clicked, this, &Tform_salons::btn_delClick);
    connect(btn_rech, &QPushButton::clicked, this, &Tform_salons::btn_rechClick);
    connect(FlatButton6, &QPushButton::clicked, this, &Tform_salons::FlatButton6Click);
    connect(Rejoindrelesalon1, &QAction::triggered, this, &Tform_salons::Rejoindrelesalon1Click);
    connect(Forcerlentre1, &QAction::triggered, this, &Tform_salons::Forcerlentre1Click);
    connect(Ajouterlesalonauxfavoris1, &QAction::triggered, this,
            &Tform_salons::Ajouterlesalonauxfavoris1Click);
    connect(Effacerlarecherche1, &QAction::triggered, this, &Tform_salons::FlatButton1Click);
}

// --- The lists
// ----------------------------------------------------------------------------------------------

void Tform_salons::FillRoomList(const QStringList &params)
{
    // The count label shows the model's roomCount, not its rowCount.
    m_rooms->setRooms(params);
    lbl_nb_salons->setText(QString::number(m_rooms->roomCount()));
}

void Tform_salons::LoadFavourites()
{
    // Rebuilds the whole favourites list on each call, and also restores the saved create and
    // search texts into their fields.
    QStringList items;
    for (const QString &name : m_favourites.Load())
        items.append(RoomItem::FavouriteItem(name));
    list_salons_preferes->setItemTexts(items);
    text_salon->setText(m_favourites.CreateText());
    text_rech->setText(m_favourites.SearchText());
}

void Tform_salons::requestList(const QString &code)
{
    // The model shows its waiting state until FillRoomList replaces it; join and the
    // add-to-favourites action ignore a waiting row.
    m_rooms->setWaiting();
    m_host->WriteLn(code);
}

void Tform_salons::FlatButton2Click()
{
    // The "Publics" button; FlatButton3 below ("Permanents") differs only in the code it sends.
    requestList(u"90"_s);
}

void Tform_salons::FlatButton3Click()
{
    requestList(u"94"_s);
}

void Tform_salons::list_salons_preferesDrawItem(QPainter *painter, const QRect &rect, int row,
                                                bool selected) const
{
    // Only RoomItem::Key of the stored item text is drawn, in black, at offset 0 in the row.
    painter->fillRect(rect, selected ? kSelected : QColor(Qt::white));
    RoomNameDrawing::paintText(*painter, rect, 0, RoomItem::Key(list_salons_preferes->itemText(row)),
                               Qt::black, 0);
}

// --- Joining
// ------------------------------------------------------------------------------------------------

int Tform_salons::selectedRow() const
{
    // A current index without a selection yields -1, so a focus frame alone never leads to a join.
    const QModelIndex current = list_dessalons->currentIndex();
    return current.isValid() && list_dessalons->selectionModel()->isSelected(current) ? current.row() : -1;
}

void Tform_salons::join(int row, bool force)
{
    // Negative rows, the waiting placeholder and rooms with an empty Salon are all ignored.
    if (row < 0)
        return;
    const TSalonInfos info = m_rooms->room(row);
    if (info.isWaiting() || info.Salon.isEmpty())
        return;
    // The forced room is cleared when not forcing, so a name forced earlier does not carry over;
    // it is set before JoinRoom is called.
    m_host->setForcedRoom(force ? info.Salon : QString());
    m_host->JoinRoom(info.Salon, u"0"_s);
    m_host->showRoomWindow();
}

void Tform_salons::btn_rejoindreClick()
{
    join(selectedRow(), false);
}

void Tform_salons::FlatButton4Click()
{
    join(selectedRow(), true);
}

void Tform_salons::Rejoindrelesalon1Click()
{
    // popupIndex gives -1 when the room the popup was opened on has left the model, and join then
    // returns.
    join(popupIndex(), false);
}

void Tform_salons::Forcerlentre1Click()
{
    join(popupIndex(), true);
}

void Tform_salons::FlatButton1Click()
{
    // Needs no selection: it joins the host's default room with "0" and leaves the forced room as
    // it was.
    m_host->JoinRoom(m_host->defaultRoom(), u"0"_s);
    m_host->showRoomWindow();
}

void Tform_salons::createRoom(const QString &kind)
{
    // An empty name does nothing. A failed save of the create text only shows an error; the room
    // is still joined.
    const QString name = text_salon->text();
    if (name.isEmpty())
        return;
    if (!m_favourites.SetCreateText(name))
        UiMessages::error(this, u"Impossible d'écrire le fichier "_s + m_favourites.sessionFileName() + u'.');
    m_host->JoinRoom(name, kind);
    m_host->showRoomWindow();
}

void Tform_salons::btn_publicClick()
{
    // The public button passes "0", the private one "1", as the second JoinRoom argument.
    createRoom(u"0"_s);
}

void Tform_salons::btn_priveClick()
{
    createRoom(u"1"_s);
}

void Tform_salons::btn_rejoindre_prefClick()
{
    // The same rule as selectedRow: the current item must also be selected.
    const QListWidgetItem *item = list_salons_preferes->currentItem();
    if (!item || !item->isSelected())
        return;
    // Stored texts are decorated items, so the room name is taken back with RoomItem::Key.
    const QString name = RoomItem::Key(list_salons_preferes->itemText(list_salons_preferes->currentRow()));
    if (name.isEmpty())
        return;
    m_host->setForcedRoom(QString());
    m_host->JoinRoom(name, u"0"_s);
    m_host->showRoomWindow();
}

// --- Favourites
// ---------------------------------------------------------------------------------------------

void Tform_salons::AddFavourite(const QString &name)
{
    // An empty name, which includes a cancelled input box, adds nothing. On a write failure the
    // error names fileName(), and the list is reloaded either way.
    if (name.isEmpty())
        return;
    if (!m_favourites.Add(name))
        UiMessages::error(this, u"Impossible d'écrire le fichier "_s + m_favourites.fileName() + u'.');
    LoadFavourites();
}

QString Tform_salons::ask(const QString &caption, const QString &prompt)
{
    // The test hook, when set, replaces the modal QInputDialog.
    if (m_ask)
        return m_ask(caption, prompt);
    return QInputDialog::getText(this, caption, prompt);
}

void Tform_salons::btn_addClick()
{
    AddFavourite(ask(u"Ajouter un salon préféré"_s, u"Nom du salon"_s));
}

void Tform_salons::Ajouterlesalonauxfavoris1Click()
{
    const int row = popupIndex();
    if (row < 0)
        return;
    const TSalonInfos info = m_rooms->room(row);
    // The display name NomAffiche is what gets added, not the Salon field used for joining.
    if (!info.isWaiting())
        AddFavourite(info.NomAffiche);
}

void Tform_salons::btn_delClick()
{
    const QListWidgetItem *item = list_salons_preferes->currentItem();
    if (!item || !item->isSelected())
        return;
    // Removes by the key decoded from the row; the list is reloaded even when the write failed.
    const QString name = RoomItem::Key(list_salons_preferes->itemText(list_salons_preferes->currentRow()));
    if (!m_favourites.Remove(name))
        UiMessages::error(this, u"Impossible d'écrire le fichier "_s + m_favourites.fileName() + u'.');
    LoadFavourites();
}

// --- Search, popup, keys, help
// ------------------------------------------------------------------------------

void Tform_salons::btn_rechClick()
{
    // The untrimmed text is saved first. For example "  *te?t " is stored as typed, while the
    // field and the pattern become "*te?t".
    if (text_rech->text().isEmpty())
        return;
    if (!m_favourites.SetSearchText(text_rech->text()))
        UiMessages::error(this, u"Impossible d'écrire le fichier "_s + m_favourites.sessionFileName() + u'.');
    const QString pattern = text_rech->text().trimmed();
    text_rech->setText(pattern);
    // An empty model or a blank pattern ends here, without opening a results window.
    if (m_rooms->rowCount() == 0 || pattern.isEmpty())
        return;
    // Matches every item text of the model against the wildcard pattern. The window lives on the
    // stack, so a runner's reference is valid only during its call.
    Tform_salons_rech results(m_host, RoomItem::Search(m_rooms->itemTexts(), pattern), this);
    if (m_runResults)
        m_runResults(results);
    else
        results.exec();
}

void Tform_salons::FlatButton6Click()
{
    UiMessages::information(
        this, u"Vous pouvez éfféctuer des recherches complexes dans la liste des salons grace à l'emploi de "
              u"l'étoile (*) et du point d'interrogation (?).\r\n\r\nPar exemple, la recherche *te?t va "
              u"rechercher tous les mots qui se terminent par te?t comme teat, tebt, tect, ..."_s);
}

void Tform_salons::list_dessalonsMouseUp(Qt::MouseButton button, const QPoint &pos)
{
    // Only the right button is handled; other releases are left to the view.
    if (button != Qt::RightButton)
        return;
    const QModelIndex index = list_dessalons->indexAt(pos);
    if (!index.isValid())
        return;
    // A persistent index, so that actions chosen after the model changed see -1 rather than a
    // stale row.
    m_popupTarget = QPersistentModelIndex(index);
    // The balloon is hidden before the menu opens, and the clicked row becomes current and is
    // repainted.
    m_roomHint->HideHint();
    list_dessalons->setCurrentIndex(index);
    list_dessalons->viewport()->update();
    // pos is in viewport coordinates; the popup needs global ones.
    const QPoint global = list_dessalons->viewport()->mapToGlobal(pos);
    if (m_runPopup)
        m_runPopup(*popup, global);
    else
        popup->popup(global);
}

bool Tform_salons::eventFilter(QObject *watched, QEvent *event)
{
    // The release is only reported and still falls through to the base filter, so the view handles
    // it too.
    if (watched == list_dessalons->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        list_dessalonsMouseUp(mouse->button(), mouse->position().toPoint());
    } else if ((watched == text_rech || watched == text_salon) && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool altS = key->key() == Qt::Key_S && (key->modifiers() & Qt::AltModifier);
        // Enter or Alt+S runs a search in text_rech and a public create in text_salon. Returning
        // true keeps the key from the line edit; other keys pass on.
        if (enter || altS) {
            if (watched == text_rech)
                btn_rechClick();
            else
                btn_publicClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Tform_salons::focusForTab(bool loginInProgress)
{
    // The login state has no effect; focus always goes to the create field.
    Q_UNUSED(loginInProgress);
    text_salon->setFocus();
}

void Tform_salons::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The favourites are reloaded each time the window is shown, so changes to the file made since
    // the last show appear.
    LoadFavourites();
}

void Tform_salons::closeEvent(QCloseEvent *event)
{
    // The window lives as long as the session; only the main window releases it.
    event->ignore();
}
