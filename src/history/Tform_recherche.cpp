/*
 * Builds the conversation search window and relays between its controls and a ConversationIndex.
 * The search button or Enter turns the controls into a query; the index's search returns an id,
 * kept in m_pending. searchFinished then delivers results, and only the answer matching that id is
 * shown. Results go into a tree of day headings and found lines, and each line stores its log path
 * and offset as item data. Choosing a line reads the surrounding conversation into the lower pane,
 * and opening it emits resultOpened. The index's progress signals drive the bar, and
 * indexingFinished repeats a search that was answered while the index was incomplete.
 */
#include "Tform_recherche.h"

#include "ConversationContext.h"
#include "ConversationIndex.h"
#include "HighlightDelegate.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The progress bar counts thousandths (the logs' sizes do not fit its integers).
constexpr int kProgressSteps = 1000;

// The target line is bold on a yellow background, a session line is grey, and any other line keeps
// the default format; target takes precedence when both flags are set.
QTextCharFormat contextFormat(bool target, bool session)
{
    QTextCharFormat format;
    if (target) {
        format.setFontWeight(QFont::Bold);
        format.setBackground(QColor(255, 240, 120));
    } else if (session) {
        format.setForeground(QColor(128, 128, 128));
    }
    return format;
}

} // namespace

Tform_recherche::Tform_recherche(ConversationIndex *index, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
{
    // Registers the enum with Qt's meta-type system, which any queued delivery of resultOpened
    // (whose first argument is this type) needs.
    qRegisterMetaType<TConversationKind>();
    setWindowTitle(u"Rechercher dans les conversations"_s);

    edit_mots = new QLineEdit(this);
    edit_mots->setObjectName(u"edit_mots"_s);
    edit_mots->setPlaceholderText(u"des mots, ou \"une phrase\" entre guillemets"_s);
    edit_pseudo = new QLineEdit(this);
    edit_pseudo->setObjectName(u"edit_pseudo"_s);
    edit_pseudo->setPlaceholderText(u"tous"_s);
    check_dates = new QCheckBox(u"Entre le"_s, this);
    check_dates->setObjectName(u"check_dates"_s);
    // The default range is the last month up to today, and both editors stay disabled until
    // check_dates is ticked.
    date_du = new QDateEdit(QDate::currentDate().addMonths(-1), this);
    date_du->setObjectName(u"date_du"_s);
    date_au = new QDateEdit(QDate::currentDate(), this);
    date_au->setObjectName(u"date_au"_s);
    for (QDateEdit *edit : {date_du, date_au}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(u"dd/MM/yyyy"_s);
        edit->setEnabled(false);
    }
    btn_rechercher = new QPushButton(u"Rechercher"_s, this);
    btn_rechercher->setObjectName(u"btn_rechercher"_s);
    btn_rechercher->setDefault(true);

    label_index = new QLabel(u"Indexation des conversations..."_s, this);
    label_index->setObjectName(u"label_index"_s);
    progress_index = new QProgressBar(this);
    progress_index->setObjectName(u"progress_index"_s);
    // Thousandths: showIndexing scales done/total into 0..1000.
    progress_index->setRange(0, kProgressSteps);

    label_resultat = new QLabel(this);
    label_resultat->setObjectName(u"label_resultat"_s);
    // Plain text, so a status that contains '<' is never read as rich text.
    label_resultat->setTextFormat(Qt::PlainText);
    tree_resultats = new QTreeWidget(this);
    tree_resultats->setObjectName(u"tree_resultats"_s);
    tree_resultats->setHeaderHidden(true);
    tree_resultats->setColumnCount(1);
    tree_resultats->setUniformRowHeights(true);
    // The delegate draws the marked words from each item's RunsRole data, filled in by showResult;
    // it is parented to the tree, so it is deleted with it.
    tree_resultats->setItemDelegate(new HighlightDelegate(tree_resultats));
    tree_resultats->setTextElideMode(Qt::ElideRight);

    label_contexte = new QLabel(u"Conversation autour de la ligne"_s, this);
    label_contexte->setObjectName(u"label_contexte"_s);
    text_contexte = new QTextEdit(this);
    text_contexte->setObjectName(u"text_contexte"_s);
    text_contexte->setReadOnly(true);
    text_contexte->setUndoRedoEnabled(false);
    text_contexte->setLineWrapMode(QTextEdit::NoWrap);
    btn_ouvrir = new QPushButton(u"Ouvrir la conversation"_s, this);
    btn_ouvrir->setObjectName(u"btn_ouvrir"_s);
    btn_ouvrir->setEnabled(false);

    auto *criteria = new QGridLayout;
    criteria->addWidget(new QLabel(u"Mots :"_s, this), 0, 0);
    criteria->addWidget(edit_mots, 0, 1, 1, 4);
    criteria->addWidget(new QLabel(u"Pseudo :"_s, this), 1, 0);
    criteria->addWidget(edit_pseudo, 1, 1);
    criteria->addWidget(check_dates, 1, 2);
    auto *dates = new QHBoxLayout;
    dates->addWidget(date_du);
    dates->addWidget(new QLabel(u"et le"_s, this));
    dates->addWidget(date_au);
    criteria->addLayout(dates, 1, 3);
    criteria->addWidget(btn_rechercher, 1, 4);

    auto *indexing = new QHBoxLayout;
    indexing->addWidget(label_index);
    indexing->addWidget(progress_index, 1);

    auto *context = new QWidget(this);
    auto *contextLayout = new QVBoxLayout(context);
    contextLayout->setContentsMargins(0, 0, 0, 0);
    contextLayout->addWidget(label_contexte);
    contextLayout->addWidget(text_contexte, 1);
    contextLayout->addWidget(btn_ouvrir, 0, Qt::AlignRight);
    // Results sit above, and the context pane with its open button sits below, in a user-resizable
    // split.
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(tree_resultats);
    splitter->addWidget(context);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(criteria);
    layout->addLayout(indexing);
    layout->addWidget(label_resultat);
    layout->addWidget(splitter, 1);

    connect(btn_rechercher, &QPushButton::clicked, this, &Tform_recherche::btn_rechercherClick);
    connect(edit_mots, &QLineEdit::returnPressed, this, &Tform_recherche::btn_rechercherClick);
    connect(edit_pseudo, &QLineEdit::returnPressed, this, &Tform_recherche::btn_rechercherClick);
    connect(check_dates, &QCheckBox::toggled, this, [this](bool on) {
        date_du->setEnabled(on);
        date_au->setEnabled(on);
    });
    connect(btn_ouvrir, &QPushButton::clicked, this, &Tform_recherche::btn_ouvrirClick);
    // Only the new current item is used; a heading or a null item clears the context and disables
    // btn_ouvrir.
    connect(tree_resultats, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { showContext(item); });
    connect(tree_resultats, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { itemActivated(item); });

    connect(m_index, &ConversationIndex::indexingStarted, this, &Tform_recherche::showIndexing);
    connect(m_index, &ConversationIndex::progressChanged, this, &Tform_recherche::showIndexing);
    connect(m_index, &ConversationIndex::indexingFinished, this, [this] {
        showIndexing();
        // A search answered while the index was incomplete is asked again, now that it is whole.
        if (m_lastIncomplete && m_pending == 0) {
            m_lastIncomplete = false;
            m_pending = m_index->search(m_lastQuery);
        }
    });
    connect(m_index, &ConversationIndex::indexUnavailable, this, &Tform_recherche::showIndexing);
    connect(m_index, &ConversationIndex::searchFinished, this, &Tform_recherche::showResult);
    showIndexing();
}

void Tform_recherche::focusForTab(bool loginInProgress)
{
    // Whatever the login state, focus goes to the words field.
    Q_UNUSED(loginInProgress);
    edit_mots->setFocus();
}

TSearchQuery Tform_recherche::query() const
{
    TSearchQuery query;
    query.words = edit_mots->text();
    // The nickname is trimmed, but the words are passed as typed, because quotes in them mark a
    // phrase.
    query.nick = edit_pseudo->text().trimmed();
    if (check_dates->isChecked()) {
        // min/max orders the dates, so from 10/06 to 01/06 becomes 01/06..10/06; with the box
        // unticked, from and to keep their default values.
        query.from = std::min(date_du->date(), date_au->date());
        query.to = std::max(date_du->date(), date_au->date());
    }
    return query;
}

void Tform_recherche::showIndexing()
{
    // A run with nothing to read (every log already indexed) shows no bar.
    const qint64 total = m_index->progressTotal();
    // The label and bar are hidden outside indexing and also when the run has nothing to read.
    const bool indexing = m_index->isIndexing() && total > 0;
    label_index->setVisible(indexing);
    progress_index->setVisible(indexing);
    if (!indexing)
        return;
    // Clamping keeps the bar at or below 1000. For example, done 1,250,000 of total 5,000,000
    // gives 1,250,000 * 1000 / 5,000,000 = 250; the product stays in qint64 before it narrows to
    // int.
    const qint64 done = std::min(m_index->progressDone(), total);
    progress_index->setValue(total > 0 ? int(done * kProgressSteps / total) : 0);
}

void Tform_recherche::btn_rechercherClick()
{
    const TSearchQuery asked = query();
    // A query that is not searchable leaves the previous results and m_pending untouched.
    if (!SearchQuery::isSearchable(asked)) {
        label_resultat->setText(u"Tapez des mots à chercher ou un pseudo."_s);
        return;
    }
    // The query is kept for a rerun after indexing, and the new id replaces m_pending, so any
    // earlier answer is dropped at the top of showResult.
    m_lastQuery = asked;
    m_lastIncomplete = false;
    m_pending = m_index->search(asked);
    label_resultat->setText(u"Recherche..."_s);
}

QString Tform_recherche::groupTitle(const TSearchGroup &group)
{
    const QString where = group.kind == TConversationKind::Room
                              ? QString(u"Salon « "_s + group.conversation + u" »"_s)
                              : QString(u"Privé avec "_s + group.conversation);
    // A fixed French locale names the day and month in French whatever the system locale.
    const QString day = QLocale(QLocale::French, QLocale::France).toString(group.day, u"dddd d MMMM yyyy"_s);
    return where + u" – "_s + day + u" ("_s + QString::number(group.hits.size()) + u')';
}

void Tform_recherche::showResult(int id, const TSearchResult &result)
{
    // The answer is ignored unless its id is the latest one asked.
    if (id != m_pending)
        return; // the answer to an older search
    m_pending = 0;
    tree_resultats->clear();
    text_contexte->clear();
    btn_ouvrir->setEnabled(false);
    // The index did not search. If it is available it is rebuilding, so m_lastIncomplete asks for
    // a rerun when indexing ends; if it is unavailable, no rerun is scheduled.
    if (!result.searched) {
        label_resultat->setText(
            m_index->isAvailable()
                ? u"L'index des conversations est en cours de reconstruction."_s
                : u"L'index des conversations ne peut pas être écrit dans le dossier des données."_s);
        m_lastIncomplete = m_index->isAvailable();
        return;
    }
    // Results found while indexing is still running are shown, and also marked for a rerun when
    // indexing finishes.
    m_lastIncomplete = m_index->isIndexing();
    for (const TSearchGroup &group : result.groups) {
        auto *heading = new QTreeWidgetItem(tree_resultats, {groupTitle(group)});
        QFont bold = heading->font(0);
        bold.setBold(true);
        heading->setFont(0, bold);
        // Headings are enabled but not selectable, and they carry no LogPathRole, which is how
        // later code tells them apart from found lines.
        heading->setFlags(Qt::ItemIsEnabled);
        for (const TSearchHit &hit : group.hits) {
            // The lead is "[HH:mm:ss] nick> ", or just "[HH:mm:ss] " when the line has no
            // nickname.
            const QString lead = u"["_s + hit.time.time().toString(u"HH:mm:ss"_s) + u"] "_s +
                                 (hit.nick.isEmpty() ? QString() : hit.nick + u"> "_s);
            // The lead goes first as an unmarked run, so the runs line up with the item text,
            // which starts with the same lead.
            QList<TTextRun> runs{{lead, false}};
            runs += hit.runs;
            auto *item = new QTreeWidgetItem(heading, {lead + hit.text()});
            // These roles are read back by showContext, itemActivated and btn_ouvrirClick.
            item->setData(0, HighlightDelegate::RunsRole, HighlightDelegate::encode(runs));
            item->setData(0, KindRole, int(hit.kind));
            item->setData(0, ConversationRole, hit.conversation);
            item->setData(0, LogPathRole, hit.logPath);
            item->setData(0, OffsetRole, hit.offset);
            item->setData(0, LineRole, hit.line);
        }
    }
    tree_resultats->expandAll();
    QString status;
    // When truncated, both %1 take hitCount; for example, 500 gives "Plus de 500 résultats : les
    // 500 plus récents sont affichés."
    if (result.hitCount == 0)
        status = u"Aucun résultat."_s;
    else if (result.truncated)
        status = u"Plus de %1 résultats : les %1 plus récents sont affichés."_s.arg(result.hitCount);
    else if (result.hitCount == 1)
        status = u"1 résultat."_s;
    else
        status = u"%1 résultats."_s.arg(result.hitCount);
    if (m_lastIncomplete)
        status += u" Indexation en cours : d'autres lignes peuvent s'ajouter."_s;
    label_resultat->setText(status);
}

void Tform_recherche::showContext(QTreeWidgetItem *item)
{
    text_contexte->clear();
    // Only found lines carry LogPathRole, so a heading or null item shows nothing and cannot be
    // opened.
    const bool hit = item && item->data(0, LogPathRole).isValid();
    btn_ouvrir->setEnabled(hit);
    if (!hit)
        return;
    // Asks for up to ContextLines lines before and after the line at this byte offset of the log.
    const QList<TContextLine> lines =
        ConversationContext::around(item->data(0, LogPathRole).toString(),
                                    item->data(0, OffsetRole).toLongLong(), ContextLines, ContextLines);
    QTextDocument *document = text_contexte->document();
    QTextCursor cursor(document);
    // Groups the insertions into one edit of the document.
    cursor.beginEditBlock();
    int targetBlock = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A new block goes between lines only, so the document does not start with an empty line.
        if (i > 0)
            cursor.insertBlock();
        if (lines[i].target)
            targetBlock = cursor.blockNumber();
        // A line starting with "** " is formatted as a session line, grey.
        cursor.insertText(lines[i].text, contextFormat(lines[i].target, lines[i].text.startsWith(u"** "_s)));
    }
    cursor.endEditBlock();
    // The cursor moves to the target block and the view scrolls to it; with no target line, the
    // view stays at the top.
    if (targetBlock >= 0) {
        QTextCursor target(document->findBlockByNumber(targetBlock));
        text_contexte->setTextCursor(target);
        text_contexte->ensureCursorVisible();
    }
}

// Headings are ignored. Making the item current lets btn_ouvrirClick read it, and if it was not
// current, this also refreshes the context through currentItemChanged.
void Tform_recherche::itemActivated(QTreeWidgetItem *item)
{
    if (!item || !item->data(0, LogPathRole).isValid())
        return;
    tree_resultats->setCurrentItem(item);
    btn_ouvrirClick();
}

void Tform_recherche::btn_ouvrirClick()
{
    const QTreeWidgetItem *item = tree_resultats->currentItem();
    if (!item || !item->data(0, LogPathRole).isValid())
        return;
    // Any stored value other than Room maps to Private.
    const auto kind = item->data(0, KindRole).toInt() == int(TConversationKind::Room)
                          ? TConversationKind::Room
                          : TConversationKind::Private;
    emit resultOpened(kind, item->data(0, ConversationRole).toString(), item->data(0, LogPathRole).toString(),
                      item->data(0, OffsetRole).toLongLong());
}
