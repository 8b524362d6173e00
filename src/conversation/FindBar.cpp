/*
 * Searches the conversation model and steps through the matches. The bar starts hidden. Editing
 * the text or toggling case sensitivity reruns the whole search through m_finder. The view then
 * receives every match as ranges grouped by message, and the current match is brought into view
 * and counted in the label. Next and previous only move the finder's current match. Closing the
 * bar hides it and removes the highlighting.
 */
#include "FindBar.h"

#include "ConversationModel.h"
#include "ConversationView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

FindBar::FindBar(ConversationView *view, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
{
    setObjectName(u"find_bar"_s);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    edit_chercher = new QLineEdit(this);
    edit_chercher->setObjectName(u"edit_chercher"_s);
    edit_chercher->setPlaceholderText(u"Chercher dans la conversation"_s);
    // The filter lets Return, Enter and Escape in the edit field act on the bar before the line
    // edit handles them.
    edit_chercher->installEventFilter(this);
    btn_precedent = new QToolButton(this);
    btn_precedent->setObjectName(u"btn_precedent"_s);
    btn_precedent->setText(u"Précédent"_s);
    btn_suivant = new QToolButton(this);
    btn_suivant->setObjectName(u"btn_suivant"_s);
    btn_suivant->setText(u"Suivant"_s);
    check_casse = new QCheckBox(u"Respecter la casse"_s, this);
    check_casse->setObjectName(u"check_casse"_s);
    label_compte = new QLabel(this);
    label_compte->setObjectName(u"label_compte"_s);
    auto *close = new QToolButton(this);
    close->setText(u"×"_s);
    layout->addWidget(edit_chercher, 1);
    layout->addWidget(btn_precedent);
    layout->addWidget(btn_suivant);
    layout->addWidget(check_casse);
    layout->addWidget(label_compte);
    layout->addWidget(close);

    connect(edit_chercher, &QLineEdit::textChanged, this, &FindBar::search);
    connect(check_casse, &QCheckBox::toggled, this, &FindBar::search);
    connect(btn_suivant, &QToolButton::clicked, this, &FindBar::findNext);
    connect(btn_precedent, &QToolButton::clicked, this, &FindBar::findPrevious);
    connect(close, &QToolButton::clicked, this, &FindBar::closeBar);
    hide();
}

void FindBar::closeBar()
{
    hide();
    // An empty hash removes every yellow range from the view.
    m_view->setFoundRanges({});
}

void FindBar::open()
{
    show();
    edit_chercher->setFocus();
    edit_chercher->selectAll();
    search();
}

void FindBar::search()
{
    ConversationModel *model = m_view->model();
    // With no model the finder is cleared, so the label reads "Aucun résultat" unless the text is
    // empty.
    if (!model) {
        m_finder.clear();
    } else {
        m_finder.search(*model, edit_chercher->text(),
                        check_casse->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive);
    }
    QHash<qint64, QList<QPair<int, int>>> ranges;
    // Each match becomes a [from, to) range with to = from + length; a match at 3 of length 4
    // gives [3, 7).
    for (const TFindMatch &m : m_finder.matches())
        ranges[m.id].append({m.from, m.from + m.length});
    m_view->setFoundRanges(std::move(ranges));
    // After a new search the view shows whichever match the finder now reports as current.
    showCurrent();
}

void FindBar::findNext()
{
    m_finder.next();
    showCurrent();
}

void FindBar::findPrevious()
{
    m_finder.previous();
    showCurrent();
}

void FindBar::showCurrent()
{
    // With no search text the label is blanked and the view is left where it is.
    if (edit_chercher->text().isEmpty()) {
        label_compte->clear();
        return;
    }
    const auto match = m_finder.currentMatch();
    if (!match) {
        label_compte->setText(u"Aucun résultat"_s);
        return;
    }
    // current() is zero-based, so the first of five matches reads "1 sur 5".
    label_compte->setText(u"%1 sur %2"_s.arg(m_finder.current() + 1).arg(m_finder.count()));
    m_view->showMessage(match->id, match->from, match->length);
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edit_chercher && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ShiftModifier)
                findPrevious();
            else
                findNext();
            // Returning true consumes the key, so the line edit never receives it.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            closeBar();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
