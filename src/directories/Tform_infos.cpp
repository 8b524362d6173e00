/*
 * Builds the information window: a rich-text log on the left and tabs for the ignore list, the ban
 * list, the anti-spam words and the startup scripts on the right. Log lines are queued in m_log. A
 * single-shot zero-interval timer flushes them once control returns to the event loop, so a burst
 * of lines is laid out once. The lists are read through m_lists and m_protections and redrawn
 * whole by showList, and each edit goes back through those interfaces. Startup flags come from
 * m_scripts, and m_fillingScripts keeps a refill of the script list from being taken as the user's
 * clicks.
 */
#include "Tform_infos.h"

#include "IBanLists.h"
#include "IInfosHost.h"
#include "IProtections.h"
#include "IQuickNoteSource.h"
#include "LinkPolicy.h"
#include "NoteListDelegate.h"
#include "TOrbeRichView.h"
#include "UiMessages.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QListWidget *list(const QString &name, QWidget *parent)
{
    auto *l = new QListWidget(parent);
    l->setObjectName(name);
    // With single selection, the current row is the only row the remove handlers can act on.
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

// A page of the lists: a group with its list and a row of buttons under it.
QWidget *page(const QString &group, QListWidget *content, const QList<QPushButton *> &buttons)
{
    // The page is created without a parent. QTabWidget::addTab takes it over when it is added.
    auto *widget = new QWidget;
    auto *layout = new QVBoxLayout(widget);
    auto *box = new QGroupBox(group, widget);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(content);
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : buttons)
        row->addWidget(b);
    boxLayout->addLayout(row);
    layout->addWidget(box);
    return widget;
}

} // namespace

// m_log is given rich_infos->document(), so rich_infos must be declared before m_log: members are
// initialised in declaration order. host must not be null, because dataFolder is called on it
// here.
Tform_infos::Tform_infos(IInfosHost *host, IProtections *protections, IBanLists *lists,
                         const IQuickNoteSource *notes, QWidget *parent)
    : QWidget(parent)
    , rich_infos(new TOrbeRichView(this))
    , m_host(host)
    , m_protections(protections)
    , m_lists(lists)
    , m_notes(notes)
    , m_log(rich_infos->document())
    , m_scripts(host->dataFolder())
{
    setObjectName(u"form_infos"_s);
    setWindowTitle(u"Infos"_s);
    // With a zero interval, the timeout comes on the next event-loop turn, after all lines logged
    // in the current turn.
    m_followLog.setSingleShot(true);
    m_followLog.setInterval(0);
    connect(&m_followLog, &QTimer::timeout, this, &Tform_infos::finishLog);

    rich_infos->setObjectName(u"rich_infos"_s);
    rich_infos->setStyleSheet(u"background: white;"_s);
    connect(rich_infos, &TOrbeRichView::OnJump, this,
            [this](const QString &href, const QString &, Qt::KeyboardModifiers) { Rich_InfosJump(href); });

    // The delegates of the ignore and ban lists use this to mark entries that have a quick note.
    auto hasNote = [this](const QString &entry) { return m_notes->HasQuickNote(entry); };

    list_ignores = list(u"list_ignores"_s, this);
    list_ignores->setItemDelegate(new NoteListDelegate(hasNote, list_ignores));
    btn_autoriser = button(u"btn_autoriser"_s, u"Autoriser"_s, this);
    bsSkinButton2 = button(u"bsSkinButton2"_s, u"Ajouter"_s, this);
    // This second add button is hidden but still wired to the add-ban handler.
    bsSkinButton2->hide();

    list_bannis = list(u"list_bannis"_s, this);
    list_bannis->setItemDelegate(new NoteListDelegate(hasNote, list_bannis));
    btn_AjouterBannis = button(u"btn_AjouterBannis"_s, u"Ajouter"_s, this);
    SupBannis = button(u"SupBannis"_s, u"Supprimer"_s, this);

    List_AntiSpam = list(u"List_AntiSpam"_s, this);
    ButtonAddSpam = button(u"ButtonAddSpam"_s, u"Ajouter"_s, this);
    ButtonSupSpam = button(u"ButtonSupSpam"_s, u"Supprimer"_s, this);

    Script_ListBox = list(u"Script_ListBox"_s, this);
    // A custom policy makes the list emit customContextMenuRequested, which opens ScriptPopup at
    // the click position.
    Script_ListBox->setContextMenuPolicy(Qt::CustomContextMenu);
    ScriptPopup = new QMenu(this);
    ScriptPopup->setObjectName(u"ScriptPopup"_s);
    Dmarrageautomatique1 = ScriptPopup->addAction(u"Lancer au démarrage"_s);
    Dmarrageautomatique1->setObjectName(u"Dmarrageautomatique1"_s);
    Dmarrageautomatique1->setCheckable(true);

    Controls = new QTabWidget(this);
    Controls->setObjectName(u"Controls"_s);
    Controls->addTab(page(u" Personnes Ignorées "_s, list_ignores, {bsSkinButton2, btn_autoriser}),
                     u"Ignorés"_s);
    Controls->addTab(page(u" Personnes Bannies "_s, list_bannis, {btn_AjouterBannis, SupBannis}),
                     u"Bannis"_s);
    Controls->addTab(page(u" Mots interdits (Anti-Spam) "_s, List_AntiSpam, {ButtonAddSpam, ButtonSupSpam}),
                     u"AntiSpam"_s);
    auto *scripts = new QWidget;
    auto *scriptsLayout = new QVBoxLayout(scripts);
    scriptsLayout->addWidget(new QLabel(u"Scripts à lancer au démarrage"_s, scripts));
    scriptsLayout->addWidget(Script_ListBox);
    Controls->addTab(scripts, u"Scripts"_s);
    // The window opens on the ban list, tab index 1.
    Controls->setCurrentIndex(1);

    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(new QLabel(u"Informations"_s, left));
    leftLayout->addWidget(rich_infos);
    auto *splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(Controls);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(splitter);
    resize(640, 360);

    connect(btn_autoriser, &QPushButton::clicked, this, &Tform_infos::btn_autoriserClick);
    connect(bsSkinButton2, &QPushButton::clicked, this, &Tform_infos::btn_AjouterBannisClick);
    connect(btn_AjouterBannis, &QPushButton::clicked, this, &Tform_infos::btn_AjouterBannisClick);
    connect(SupBannis, &QPushButton::clicked, this, &Tform_infos::SupBannisClick);
    connect(ButtonAddSpam, &QPushButton::clicked, this, &Tform_infos::ButtonAddSpamClick);
    connect(ButtonSupSpam, &QPushButton::clicked, this, &Tform_infos::ButtonSupSpamClick);
    connect(ScriptPopup, &QMenu::aboutToShow, this, &Tform_infos::ScriptPopupPopup);
    connect(Dmarrageautomatique1, &QAction::triggered, this, &Tform_infos::Dmarrageautomatique1Click);
    connect(Script_ListBox, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ScriptPopup->popup(Script_ListBox->viewport()->mapToGlobal(pos)); });
    // itemChanged also fires while RefreshScripts fills the list. scriptItemChanged ignores those
    // calls through m_fillingScripts.
    connect(Script_ListBox, &QListWidget::itemChanged, this, &Tform_infos::scriptItemChanged);
}

// --- The log
// ------------------------------------------------------------------------------------------------

void Tform_infos::LogLine(const QString &text, int style, bool attention)
{
    // The flush timer is started only if it is not already running, so several lines logged in one
    // turn share one flush.
    m_log.queueLine(text, style);
    if (attention)
        CallAttention();
    if (!m_followLog.isActive())
        m_followLog.start();
}

void Tform_infos::LogServiceText(const QString &text, const QString &tag)
{
    Q_UNUSED(tag); // the tag names the source for the caller; it is not written
    // The time and render options are taken when the text is queued, not when it is flushed.
    m_log.queueServiceText(text, m_host->currentTime(), m_host->renderOptions());
    if (!m_followLog.isActive())
        m_followLog.start();
}

void Tform_infos::finishLog()
{
    // The lines of this turn go in at once: the log is laid out once per turn, however many came.
    m_log.flush();
    // The selection is dropped, the view shows the new line, the cursor is back to the arrow.
    QTextCursor cursor(rich_infos->document());
    cursor.movePosition(QTextCursor::Start);
    rich_infos->setTextCursor(cursor);
    rich_infos->scrollToEnd();
    rich_infos->viewport()->unsetCursor();
}

void Tform_infos::CallAttention()
{
    // No highlight or sound is given when the info tab is already in front.
    if (m_host->isInfosTabSelected())
        return;
    // The flag is read back through activityFlag, and repaintTabs lets the tab bar show it.
    m_activity = true;
    m_host->repaintTabs();
    m_host->PlayNotifySound();
}

void Tform_infos::Rich_InfosJump(const QString &href)
{
    // LinkPolicy returns an invalid URL for a link it refuses, and the user is then warned instead
    // of the link being opened.
    const QUrl url = LinkPolicy::target(href);
    if (!url.isValid()) {
        UiMessages::warning(this, LinkPolicy::refusalText());
        return;
    }
    // A replacement opener, when set, takes the place of the desktop service.
    if (m_openUrl)
        m_openUrl(url);
    else
        QDesktopServices::openUrl(url);
}

// --- Lists
// --------------------------------------------------------------------------------------------------

void Tform_infos::showList(QListWidget *widget, const QStringList &entries)
{
    // The current row is kept by index across the refill. Example: row 5 with only 3 new entries
    // leaves no current row.
    const int row = widget->currentRow();
    widget->clear();
    widget->addItems(entries);
    if (row >= 0 && row < widget->count())
        widget->setCurrentRow(row);
}

void Tform_infos::LoadLists()
{
    ShowLists();
    RefreshScripts();
}

void Tform_infos::ShowLists()
{
    showList(List_AntiSpam, m_lists->antiSpamList());
    showList(list_bannis, m_lists->bannedList());
}

void Tform_infos::RefreshIgnores()
{
    showList(list_ignores, m_protections->IgnoreList());
}

void Tform_infos::tabSelected()
{
    // The ignore list is the session's: what changed while another window was in front shows now.
    RefreshIgnores();
    RefreshScripts();
}

bool Tform_infos::event(QEvent *e)
{
    // Activation and showing both reread the ignore list, because it can change while the window
    // is hidden.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        RefreshIgnores();
    return QWidget::event(e);
}

void Tform_infos::closeEvent(QCloseEvent *event)
{
    // The window lives as long as the session; only the main window releases it.
    event->ignore();
}

QString Tform_infos::ask(const QString &caption, const QString &prompt)
{
    // A replacement asker, when set, skips the dialog. The dialog shows each \r as a line break.
    if (m_ask)
        return m_ask(caption, prompt);
    QString shown = prompt;
    shown.replace(u'\r', u'\n');
    // A cancelled dialog returns an empty string, which every caller treats as "nothing to add".
    return QInputDialog::getText(this, caption, shown);
}

void Tform_infos::btn_autoriserClick()
{
    QListWidgetItem *item = list_ignores->currentItem();
    if (!item)
        return;
    const QString alias = item->text();
    // The ignore is toggled only if the alias is still ignored, so a stale row cannot ignore
    // someone again. The row is then removed from the widget directly.
    if (m_protections->IsIgnored(alias))
        m_protections->ToggleIgnore(alias);
    delete list_ignores->takeItem(list_ignores->row(item));
}

void Tform_infos::btn_AjouterBannisClick()
{
    const QString answer = ask(u"Ajouter le pseudo de la personne à bannir"_s,
                               u"Pseudo à ajouter\r(Vous pouvez utiliser des wildcards (* et ?))"_s);
    if (answer.isEmpty())
        return;
    m_protections->AddBan(answer);
}

void Tform_infos::SupBannisClick()
{
    const int row = list_bannis->currentRow();
    if (row < 0 || !list_bannis->currentItem() || !list_bannis->currentItem()->isSelected())
        return;
    // The ban is removed by row index. This relies on ShowLists filling list_bannis in the same
    // order as bannedList.
    m_lists->RemoveBan(row);
    if (!m_lists->listError().isEmpty())
        UiMessages::error(this, m_lists->listError());
    ShowLists();
}

void Tform_infos::ButtonAddSpamClick()
{
    const QString answer = ask(u"Ajouter un mot interdit"_s, u"Mot à ajouter"_s);
    if (answer.isEmpty())
        return;
    // The list is redrawn only when the word was added. An error text is shown only if the list
    // set one.
    if (m_lists->AddSpamWord(answer)) {
        if (!m_lists->listError().isEmpty())
            UiMessages::error(this, m_lists->listError());
        ShowLists();
    }
}

void Tform_infos::ButtonSupSpamClick()
{
    const int row = List_AntiSpam->currentRow();
    if (row < 0 || !List_AntiSpam->currentItem() || !List_AntiSpam->currentItem()->isSelected())
        return;
    m_lists->RemoveSpamWord(row);
    if (!m_lists->listError().isEmpty())
        UiMessages::error(this, m_lists->listError());
    ShowLists();
}

// --- Scripts
// ------------------------------------------------------------------------------------------------

void Tform_infos::RefreshScripts()
{
    // The selection is remembered by name and restored after the refill. A script that is no
    // longer there leaves no current row.
    const QString selected = selectedScript();
    m_fillingScripts = true;
    Script_ListBox->clear();
    for (const QString &name : m_scripts.Scripts()) {
        auto *item = new QListWidgetItem(name, Script_ListBox);
        // Items can be checked but not edited, so the text always matches a script name.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(m_scripts.Startup(name) ? Qt::Checked : Qt::Unchecked);
        if (name == selected)
            Script_ListBox->setCurrentItem(item);
    }
    m_fillingScripts = false;
}

QString Tform_infos::selectedScript() const
{
    const QListWidgetItem *item = Script_ListBox->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void Tform_infos::ScriptPopupPopup()
{
    const QString script = selectedScript();
    Dmarrageautomatique1->setEnabled(!script.isEmpty());
    Dmarrageautomatique1->setChecked(!script.isEmpty() && m_scripts.Startup(script));
}

void Tform_infos::Dmarrageautomatique1Click()
{
    const QString script = selectedScript();
    if (script.isEmpty())
        return;
    // Toggles the stored startup flag. The list is refilled afterwards, whether or not the write
    // worked, so the check marks show what is stored.
    if (!m_scripts.SetStartup(script, !m_scripts.Startup(script)))
        UiMessages::error(this, u"Impossible d'écrire le fichier "_s + m_scripts.iniFile(script) + u'.');
    RefreshScripts();
}

void Tform_infos::scriptItemChanged(QListWidgetItem *item)
{
    if (m_fillingScripts || !item)
        return;
    const bool on = item->checkState() == Qt::Checked;
    // The flag is written only when the box disagrees with what is stored. An unchecked box for a
    // script that is already off writes nothing.
    if (on != m_scripts.Startup(item->text()) && !m_scripts.SetStartup(item->text(), on))
        UiMessages::error(this,
                          u"Impossible d'écrire le fichier "_s + m_scripts.iniFile(item->text()) + u'.');
}
