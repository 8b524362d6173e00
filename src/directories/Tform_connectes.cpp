/*
 * Builds and drives the connected-user search window. The constructor puts the results list on the
 * left and a scrolling column of contact, count, search, automatic-search and quick-search groups
 * on the right, then wires each control to a handler. The search state lives in m_search. Each
 * answer of the service is handed to m_search, and showItems then copies m_search.items() into
 * list_rech. Actions on a person take the text of a result row, from the current selection for the
 * buttons or from m_popupRow for the context menu, and pass it to m_search. m_restoring keeps a
 * restored period from being written back through the spin box's change handler.
 */
#include "Tform_connectes.h"

#include "HtmlItemDelegate.h"
#include "IProtections.h"
#include "IQuickNoteSource.h"
#include "IUserSearchHost.h"
#include "ItemPainter.h"
#include "SearchResults.h"
#include "TOrbeListBox.h"
#include "UiMessages.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

// m_search is built from *host, *output, *persons and *protections, so none of these may be null.
// notes is called without a check by drawResult and popupPopup, so it must not be null either.
Tform_connectes::Tform_connectes(IUserSearchHost *host, IChatOutput *output, IPersonActions *persons,
                                 IProtections *protections, const IQuickNoteSource *notes, QWidget *parent)
    : QWidget(parent)
    , m_host(host)
    , m_protections(protections)
    , m_notes(notes)
    , m_search(*host, *output, *persons, *protections)
{
    setObjectName(u"form_connectes"_s);
    setWindowTitle(u"Connectés"_s);

    // Left: the results.
    auto *listHeader = new QLabel(u"Liste des personnes connectées"_s, this);
    list_rech = new TOrbeListBox(this);
    list_rech->setObjectName(u"list_rech"_s);
    list_rech->setItemHeight(ItemDrawing::ItemHeight);
    list_rech->setQuickNoteSource(m_notes);
    // Rows are painted by drawResult, not by the list's default text drawing.
    list_rech->setDrawItem(
        [this](QPainter *p, const QRect &r, int row, bool selected) { drawResult(p, r, row, selected); });
    // The filter sits on the viewport, not on the list, because mouse events reach the viewport.
    // This is how eventFilter sees right clicks on results.
    list_rech->viewport()->installEventFilter(this);
    // A double click acts like the "Dialoguer en privé" button: it opens a private dialog with the
    // selected row, and does nothing if no row is selected.
    connect(list_rech, &QListWidget::itemDoubleClicked, this, [this] { btn_pvClick(); });
    auto *left = new QVBoxLayout;
    left->addWidget(listHeader);
    left->addWidget(list_rech, 1);

    // Right: actions and properties.
    auto *actionsHeader = new QLabel(u"Actions / Propriétés"_s, this);
    auto *contact = new QGroupBox(u" Contacter cette personne ... "_s, this);
    btn_pv = new QPushButton(u"Dialoguer en privé"_s, contact);
    btn_pv->setObjectName(u"btn_pv"_s);
    FlatButton1 = new QPushButton(u"Envoyer un E-Mail"_s, contact);
    FlatButton1->setObjectName(u"FlatButton1"_s);
    btn_profil = new QPushButton(u"Profil ..."_s, contact);
    btn_profil->setObjectName(u"btn_profil"_s);
    btn_ignorer = new QPushButton(u"Ignorer/Aut."_s, contact);
    btn_ignorer->setObjectName(u"btn_ignorer"_s);
    btn_salon = new QPushButton(u"Rejoindre dans le salon"_s, contact);
    btn_salon->setObjectName(u"btn_salon"_s);
    auto *contactLayout = new QGridLayout(contact);
    contactLayout->addWidget(btn_pv, 0, 0);
    contactLayout->addWidget(FlatButton1, 0, 1);
    contactLayout->addWidget(btn_profil, 1, 0);
    contactLayout->addWidget(btn_ignorer, 1, 1);
    contactLayout->addWidget(btn_salon, 2, 0, 1, 2);

    auto *countGroup = new QGroupBox(u" Nombre de personnes connectées "_s, this);
    lbl_nb_connectes = new QLabel(u"?"_s, countGroup);
    lbl_nb_connectes->setObjectName(u"lbl_nb_connectes"_s);
    // The count is the service's text, shown as it came, never as markup.
    lbl_nb_connectes->setTextFormat(Qt::PlainText);
    btn_refresh = new QPushButton(u"Rafraichir"_s, countGroup);
    btn_refresh->setObjectName(u"btn_refresh"_s);
    auto *countLayout = new QHBoxLayout(countGroup);
    countLayout->addWidget(lbl_nb_connectes, 1);
    countLayout->addWidget(btn_refresh);

    auto *searchGroup = new QGroupBox(u" Rechercher une personne ... "_s, this);
    combo_rech_type = new QComboBox(searchGroup);
    combo_rech_type->setObjectName(u"combo_rech_type"_s);
    combo_rech_type->addItems(SearchCriteria::typeTexts());
    text_rech = new QLineEdit(searchGroup);
    text_rech->setObjectName(u"text_rech"_s);
    text_rech->setMaxLength(SearchCriteria::MaxTextLength);
    text_rech->installEventFilter(this);
    combo_rech_age = new QComboBox(searchGroup);
    combo_rech_age->setObjectName(u"combo_rech_age"_s);
    combo_rech_age->addItems(SearchCriteria::ageTexts());
    combo_rech_sexe = new QComboBox(searchGroup);
    combo_rech_sexe->setObjectName(u"combo_rech_sexe"_s);
    combo_rech_sexe->addItems(SearchCriteria::sexTexts());
    btn_rech = new QPushButton(u"Démarrer la recherche"_s, searchGroup);
    btn_rech->setObjectName(u"btn_rech"_s);
    auto *searchLayout = new QGridLayout(searchGroup);
    searchLayout->addWidget(combo_rech_type, 0, 0, 1, 2);
    searchLayout->addWidget(text_rech, 1, 0, 1, 2);
    searchLayout->addWidget(new QLabel(u"Age :"_s, searchGroup), 2, 0);
    searchLayout->addWidget(combo_rech_age, 2, 1);
    searchLayout->addWidget(new QLabel(u"Sexe :"_s, searchGroup), 3, 0);
    searchLayout->addWidget(combo_rech_sexe, 3, 1);
    searchLayout->addWidget(btn_rech, 4, 0, 1, 2);

    auto *autoGroup = new QGroupBox(u"Recherche Automatique (en secondes)"_s, this);
    TempsRechAuto = new QSpinBox(autoGroup);
    TempsRechAuto->setObjectName(u"TempsRechAuto"_s);
    // These are the same bounds, 20 to 900 seconds, that RestoreCriteria clamps a stored period
    // to.
    TempsRechAuto->setRange(20, 900);
    TempsRechAuto->setSingleStep(10);
    TempsRechAuto->setValue(20);
    CheckRechAuto = new QCheckBox(u"Activer"_s, autoGroup);
    CheckRechAuto->setObjectName(u"CheckRechAuto"_s);
    auto *autoLayout = new QHBoxLayout(autoGroup);
    autoLayout->addWidget(TempsRechAuto, 1);
    autoLayout->addWidget(CheckRechAuto);
    // The timer is created stopped. Only CheckRechAutoClick starts it, so no automatic search runs
    // until the box is checked.
    Timer_RechAuto = new QTimer(this);
    Timer_RechAuto->setObjectName(u"Timer_RechAuto"_s);
    Timer_RechAuto->setInterval(UserSearch::periodMs(20));

    auto *quickGroup = new QGroupBox(u"Recherche rapide"_s, this);
    list_id_rapide = new QListWidget(quickGroup);
    list_id_rapide->setObjectName(u"list_id_rapide"_s);
    // The delegate renders each quick search's text as HTML. Sorting is on that same text, markup
    // included.
    list_id_rapide->setItemDelegate(new HtmlItemDelegate(list_id_rapide));
    list_id_rapide->setSortingEnabled(true);
    btn_ajouter = new QPushButton(u"Ajouter recherche actuelle"_s, quickGroup);
    btn_ajouter->setObjectName(u"btn_ajouter"_s);
    btn_effacer = new QPushButton(u"Supprimer de la liste"_s, quickGroup);
    btn_effacer->setObjectName(u"btn_effacer"_s);
    auto *quickLayout = new QVBoxLayout(quickGroup);
    quickLayout->addWidget(list_id_rapide, 1);
    auto *quickButtons = new QHBoxLayout;
    quickButtons->addWidget(btn_ajouter);
    quickButtons->addWidget(btn_effacer);
    quickLayout->addLayout(quickButtons);

    auto *right = new QVBoxLayout;
    right->addWidget(actionsHeader);
    right->addWidget(contact);
    right->addWidget(countGroup);
    right->addWidget(searchGroup);
    right->addWidget(autoGroup);
    right->addWidget(quickGroup, 1);

    // The search column scrolls when the window is lower than its groups (a small or scaled screen).
    auto *rightPanel = new QWidget;
    rightPanel->setObjectName(u"panel_recherche"_s);
    rightPanel->setLayout(right);
    right->setContentsMargins(0, 0, 0, 0);
    // The minimum height keeps a few quick searches visible when the column is squeezed and
    // scrolls instead.
    list_id_rapide->setMinimumHeight(60);
    auto *rightScroll = new QScrollArea(this);
    rightScroll->setObjectName(u"scroll_recherche"_s);
    rightScroll->setWidget(rightPanel);
    rightScroll->setWidgetResizable(true);
    rightScroll->setFrameShape(QFrame::NoFrame);
    rightScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The minimum width is the panel's own minimum plus the width of a vertical scroll bar. With
    // horizontal scrolling off, this keeps the bar from covering the buttons. Example: a 260-pixel
    // panel and a 16-pixel bar give 276.
    rightScroll->setMinimumWidth(rightPanel->minimumSizeHint().width() +
                                 rightScroll->verticalScrollBar()->sizeHint().width());

    auto *layout = new QHBoxLayout(this);
    // The results take three parts of the width and the right column takes two.
    layout->addLayout(left, 3);
    layout->addWidget(rightScroll, 2);

    // The results' menu.
    popup = new QMenu(this);
    popup->setObjectName(u"popup"_s);
    // Every action in this menu works on popupItem(), the row recorded by preparePopup, and not on
    // the list's current selection.
    Dialoguerenprive1 =
        popup->addAction(u"Dialoguer en prive"_s, this, [this] { m_search.openPrivate(popupItem()); });
    popup->setDefaultAction(Dialoguerenprive1);
    Rajoindredanslesalon1 =
        popup->addAction(u"Rejoindre dans le salon"_s, this, [this] { m_search.joinRoom(popupItem()); });
    EnvoyerunEMail1 = popup->addAction(u"Envoyer un E-Mail"_s, this, [this] { m_search.mail(popupItem()); });
    Profil1 = popup->addAction(u"Profil"_s, this, [this] { m_search.profile(popupItem()); });
    popup->addSeparator();
    // After a note is added or removed, the viewport is repainted so the row's note mark follows
    // at once. The same holds for ignore and ban below.
    AjouterQuicknote1 = popup->addAction(u"Ajouter une Quicknote"_s, this, [this] {
        m_search.editNote(popupItem());
        list_rech->viewport()->update();
    });
    EffacerlaQuicknote1 = popup->addAction(u"Effacer la quicknote"_s, this, [this] {
        m_search.deleteNote(popupItem());
        list_rech->viewport()->update();
    });
    popup->addSeparator();
    Ignorer1 = popup->addAction(u"Ignorer / Autoriser"_s, this, [this] {
        m_search.toggleIgnore(popupItem());
        list_rech->viewport()->update();
    });
    Bannir1 = popup->addAction(u"Bannir"_s, this, [this] {
        m_search.ban(popupItem());
        list_rech->viewport()->update();
    });
    popup->addSeparator();
    // The items are cleared in m_search first, then showItems empties the visible list to match.
    Effacerlarecherche1 = popup->addAction(u"Effacer la recherche"_s, this, [this] {
        m_search.clearItems();
        showItems();
    });
    Dialoguerenprive1->setObjectName(u"Dialoguerenprive1"_s);
    Rajoindredanslesalon1->setObjectName(u"Rajoindredanslesalon1"_s);
    EnvoyerunEMail1->setObjectName(u"EnvoyerunEMail1"_s);
    Profil1->setObjectName(u"Profil1"_s);
    AjouterQuicknote1->setObjectName(u"AjouterQuicknote1"_s);
    EffacerlaQuicknote1->setObjectName(u"EffacerlaQuicknote1"_s);
    Ignorer1->setObjectName(u"Ignorer1"_s);
    Bannir1->setObjectName(u"Bannir1"_s);
    Effacerlarecherche1->setObjectName(u"Effacerlarecherche1"_s);
    // Just before the menu opens, popupPopup sets the note action's caption and enables the delete
    // action for the row under the menu.
    connect(popup, &QMenu::aboutToShow, this, &Tform_connectes::popupPopup);

    connect(btn_rech, &QPushButton::clicked, this, &Tform_connectes::btn_rechClick);
    connect(btn_refresh, &QPushButton::clicked, this, &Tform_connectes::btn_refreshClick);
    connect(btn_pv, &QPushButton::clicked, this, &Tform_connectes::btn_pvClick);
    connect(FlatButton1, &QPushButton::clicked, this, &Tform_connectes::FlatButton1Click);
    connect(btn_profil, &QPushButton::clicked, this, &Tform_connectes::btn_profilClick);
    connect(btn_ignorer, &QPushButton::clicked, this, &Tform_connectes::btn_ignorerClick);
    connect(btn_salon, &QPushButton::clicked, this, &Tform_connectes::btn_salonClick);
    connect(btn_ajouter, &QPushButton::clicked, this, &Tform_connectes::btn_ajouterClick);
    connect(btn_effacer, &QPushButton::clicked, this, &Tform_connectes::btn_effacerClick);
    connect(list_id_rapide, &QListWidget::itemDoubleClicked, this, [this] { list_id_rapideDblClick(); });
    connect(CheckRechAuto, &QCheckBox::toggled, this, &Tform_connectes::CheckRechAutoClick);
    // During RestoreCriteria this signal still fires, and TempsRechAutoChange returns early
    // because m_restoring is set.
    connect(TempsRechAuto, &QSpinBox::valueChanged, this, &Tform_connectes::TempsRechAutoChange);
    connect(Timer_RechAuto, &QTimer::timeout, this, &Tform_connectes::Timer_RechAutoTimer);
}

// --- Answers of the service ----------------------------------------------------------------------------

void Tform_connectes::FillSearchResults(const QStringList &params)
{
    // Every answer follows the same order: update m_search, then redraw the list from its items.
    m_search.fillSearchResults(params);
    showItems();
}

void Tform_connectes::FillSearchResultsOneSex(const QStringList &params, const QString &sexCode)
{
    m_search.fillSearchResultsOneSex(params, sexCode);
    showItems();
}

void Tform_connectes::ShowNoResult()
{
    m_search.showNoResult();
    showItems();
}

void Tform_connectes::ShowConnectedCount(const QString &count)
{
    // The label takes the text exactly as the service sent it. It is not parsed as a number.
    lbl_nb_connectes->setText(count);
}

void Tform_connectes::RestoreCriteria()
{
    // The combo indexes are set straight from the stored criteria, with no range check here.
    const SearchCriteria c = m_search.restoreCriteria();
    text_rech->setText(c.text);
    combo_rech_type->setCurrentIndex(c.type);
    combo_rech_age->setCurrentIndex(c.age);
    combo_rech_sexe->setCurrentIndex(c.sex);
    // Restoring the period is no change of the user's: nothing is written back.
    m_restoring = true;
    // The stored period is clamped to the spin box range and then rounded. Examples: 42.6 gives
    // 43, 5 gives 20, and 1200 gives 900. The interval is set here directly, because
    // TempsRechAutoChange is skipped while m_restoring is true.
    const int seconds = static_cast<int>(std::lround(std::clamp(m_search.restorePeriod(), 20.0, 900.0)));
    TempsRechAuto->setValue(seconds);
    Timer_RechAuto->setInterval(UserSearch::periodMs(seconds));
    m_restoring = false;
}

void Tform_connectes::focusForTab(bool loginInProgress)
{
    // The login state plays no part in this window's activation.
    Q_UNUSED(loginInProgress);
    text_rech->setFocus();
    m_search.requestConnectedCount();
}

SearchCriteria Tform_connectes::criteria() const
{
    // Braced initialisation fills SearchCriteria in member order: type, text, age, sex. Reordering
    // its fields would mix these values up.
    return {combo_rech_type->currentIndex(), text_rech->text(), combo_rech_age->currentIndex(),
            combo_rech_sexe->currentIndex()};
}

void Tform_connectes::showItems()
{
    // The list always mirrors m_search.items(). Any path that changes the items must end here, or
    // the list goes stale.
    list_rech->setItemTexts(m_search.items());
}

QString Tform_connectes::selectedItem() const
{
    // A row can be current without being selected. In that case the result is an empty string,
    // which every action handler reads as "no person chosen".
    const int row = list_rech->currentRow();
    return row >= 0 && list_rech->currentItem() && list_rech->currentItem()->isSelected()
               ? list_rech->itemText(row)
               : QString();
}

QString Tform_connectes::popupItem() const
{
    // A row index outside the list gives an empty string, for example after the results were
    // refilled with fewer rows.
    return m_popupRow >= 0 && m_popupRow < list_rech->count() ? list_rech->itemText(m_popupRow) : QString();
}

void Tform_connectes::drawResult(QPainter *painter, const QRect &rect, int row, bool selected)
{
    // A row's text holds lines. The first line is the pseudo. A second line of "null" marks a row
    // that is not a person, so no note lookup or greying is done for it.
    const QString item = list_rech->itemText(row);
    const QString pseudo = item.section(u'\n', 0, 0);
    const bool person = item.section(u'\n', 1, 1) != u"null"_s;
    const bool hasNote = person && m_notes->HasQuickNote(pseudo);
    // Greyed means the pseudo is ignored or banned. Either one is enough.
    const bool greyed = person && (m_protections->IsIgnored(pseudo) || m_protections->IsBanned(pseudo));
    ItemDrawing drawing = SearchResults::draw(item, QFontMetrics(painter->font()), hasNote, greyed);
    // The background set here replaces whatever SearchResults::draw chose, so selection colour is
    // decided only by this window.
    drawing.background = selected ? ItemColors::selected() : QColor(Qt::white);
    ItemPainter::paint(*painter, rect, drawing);
}

// --- Searching -------------------------------------------------------------------------------------------

void Tform_connectes::btn_rechClick()
{
    // The search uses the criteria shown at this moment. The list is redrawn at once, whatever
    // m_search holds before the answer comes.
    m_search.runSearch(criteria());
    showItems();
}

void Tform_connectes::Timer_RechAutoTimer()
{
    // A timer tick is the same as pressing the button, with the criteria on screen at that tick.
    btn_rechClick();
}

void Tform_connectes::btn_refreshClick()
{
    // Refreshing the count also puts the focus back in the search text.
    text_rech->setFocus();
    m_search.requestConnectedCount();
}

void Tform_connectes::CheckRechAutoClick()
{
    // The handler reads the box rather than the toggled argument, so it always follows the box's
    // current state.
    if (CheckRechAuto->isChecked())
        Timer_RechAuto->start();
    else
        Timer_RechAuto->stop();
}

void Tform_connectes::TempsRechAutoChange()
{
    // A change made by RestoreCriteria is not stored again.
    if (m_restoring)
        return;
    // storePeriod saves the seconds and returns the interval in milliseconds, and the timer takes
    // that value directly.
    Timer_RechAuto->setInterval(m_search.storePeriod(TempsRechAuto->value()));
}

// --- Quick searches --------------------------------------------------------------------------------------

void Tform_connectes::LoadQuickSearches()
{
    // Updates are paused while the list is cleared and refilled, so it repaints once at the end
    // rather than once per item.
    list_id_rapide->setUpdatesEnabled(false);
    list_id_rapide->clear();
    for (const TFastRecherche &s : m_search.quickSearches().load())
        list_id_rapide->addItem(QuickSearches::htmlItem(s));
    list_id_rapide->sortItems();
    list_id_rapide->setUpdatesEnabled(true);
}

void Tform_connectes::btn_ajouterClick()
{
    // If storing fails, an error naming the file is shown. Either way the list is reloaded from
    // the file, so it shows what was actually saved.
    QuickSearches store = m_search.quickSearches();
    if (!store.store(criteria()))
        UiMessages::error(this, u"Impossible d'enregistrer la recherche dans "_s + store.fileName());
    LoadQuickSearches();
}

void Tform_connectes::btn_effacerClick()
{
    QListWidgetItem *item = list_id_rapide->currentItem();
    // Deleting needs a selected item, not just a current one.
    if (!item || !item->isSelected())
        return;
    QuickSearches store = m_search.quickSearches();
    // The section to erase comes back from the item's text, because the list keeps no other link
    // to the file's entries.
    if (!store.erase(QuickSearches::sectionOfItem(item->text())))
        UiMessages::error(this, u"Impossible de modifier "_s + store.fileName());
    LoadQuickSearches();
}

void Tform_connectes::list_id_rapideDblClick()
{
    // Unlike deleting, a current item is enough here. The quick searches are read again from the
    // file and matched by Nom. If none matches, nothing runs.
    QListWidgetItem *item = list_id_rapide->currentItem();
    if (!item)
        return;
    const QString section = QuickSearches::sectionOfItem(item->text());
    for (const TFastRecherche &s : m_search.quickSearches().load()) {
        if (s.Nom == section) {
            m_search.runQuickSearch(s);
            showItems();
            return;
        }
    }
}

// --- Actions on a person ---------------------------------------------------------------------------------

void Tform_connectes::btn_pvClick()
{
    // An empty item means no selected row, so the action is skipped. The same applies to the other
    // person buttons below.
    const QString item = selectedItem();
    if (!item.isEmpty())
        m_search.openPrivate(item);
}

void Tform_connectes::FlatButton1Click()
{
    const QString item = selectedItem();
    if (!item.isEmpty())
        m_search.mail(item);
}

void Tform_connectes::btn_profilClick()
{
    const QString item = selectedItem();
    if (!item.isEmpty())
        m_search.profile(item);
}

void Tform_connectes::btn_ignorerClick()
{
    const QString item = selectedItem();
    if (item.isEmpty())
        return;
    m_search.toggleIgnore(item);
    // The repaint shows the new ignored state right away, because ignored rows are drawn greyed.
    list_rech->viewport()->update();
}

void Tform_connectes::btn_salonClick()
{
    const QString item = selectedItem();
    if (!item.isEmpty())
        m_search.joinRoom(item);
}

void Tform_connectes::popupPopup()
{
    // The caption and the enabled state follow whether the popup row is a person with a quick
    // note. A row that is not a person, or one with an empty pseudo, gets "Ajouter une Quicknote"
    // and a disabled delete action.
    const TConnectesInfos info = SearchResults::parse(popupItem());
    const bool person = UserSearch::isPerson(info) && !info.Pseudo.isEmpty();
    const bool hasNote = person && m_notes->HasQuickNote(info.Pseudo);
    AjouterQuicknote1->setText(hasNote ? u"Editer la Quicknote"_s : u"Ajouter une Quicknote"_s);
    EffacerlaQuicknote1->setEnabled(hasNote);
}

void Tform_connectes::preparePopup(int row)
{
    // The row is recorded first, because popupPopup and the menu actions read it. The hint is
    // hidden and the row is made current, so the highlighted row is the one the menu acts on.
    m_popupRow = row;
    list_rech->HideHint();
    list_rech->setCurrentRow(row);
    list_rech->viewport()->update();
    popupPopup();
}

void Tform_connectes::list_rechMouseUp(QMouseEvent *event)
{
    // A release outside every row opens no menu and leaves m_popupRow unchanged.
    const QModelIndex index = list_rech->indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    preparePopup(index.row());
    // The release point is in viewport coordinates and is mapped to the screen for the menu.
    popup->popup(list_rech->viewport()->mapToGlobal(event->position().toPoint()));
}

// --- Window ----------------------------------------------------------------------------------------------

void Tform_connectes::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The quick searches are read again from the file each time the window is shown.
    LoadQuickSearches();
}

void Tform_connectes::closeEvent(QCloseEvent *event)
{
    // The search lives as long as the session.
    event->ignore();
}

bool Tform_connectes::eventFilter(QObject *watched, QEvent *event)
{
    // Return, Enter or Alt+S start a search, unless the host is preparing the notify poll. The key
    // is consumed in both cases, so the line edit never receives it.
    if (watched == text_rech && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool altS = key->key() == Qt::Key_S && (key->modifiers() & Qt::AltModifier);
        if (enter || altS) {
            if (!m_host->notifyPollPreparing())
                btn_rechClick();
            return true;
        }
    } else if (watched == list_rech->viewport()) {
        // A right-button release opens the results menu on the row under the pointer.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            list_rechMouseUp(static_cast<QMouseEvent *>(event));
            return true;
        }
        // A right-button press is swallowed, so the list's own press handling does not move the
        // selection before the release opens the menu.
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
            return true;
    }
    // All other events take Qt's default path.
    return QWidget::eventFilter(watched, event);
}
