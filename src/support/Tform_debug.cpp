/*
 * Builds the debug console window: a list of coloured lines painted by a delegate, a row of
 * buttons, and an edit with a send button. AddLine is the way in for log lines. It keeps the list
 * bounded and follows the end only when the user was already there. Detail and Copy both act on
 * the selected line through DetailText. Send passes the typed text out through SendLineRequested.
 * Sending, Tab and Copy work only after setChatEnabled(true); the constructor starts with them
 * off, and the close button is refused.
 */
#include "Tform_debug.h"

#include "DebugLineDelegate.h"

#include "UiMessages.h"
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tform_debug::Tform_debug(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"form_debug"_s);
    setWindowTitle(u"Debug"_s);
    resize(560, 320);

    list_debug = new QListWidget(this);
    list_debug->setObjectName(u"list_debug"_s);
    // Uniform item sizes let the view size every row from one, which keeps a list of up to 5500
    // lines cheap to scroll.
    list_debug->setItemDelegate(new DebugLineDelegate(list_debug));
    list_debug->setUniformItemSizes(true);
    list_debug->setSelectionMode(QAbstractItemView::SingleSelection);
    list_debug->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    btn_tab = new QPushButton(u"Insérer une tabulation"_s, this);
    btn_tab->setObjectName(u"btn_tab"_s);
    btn_effacer = new QPushButton(u"Effacer"_s, this);
    btn_effacer->setObjectName(u"btn_effacer"_s);
    btn_detail = new QPushButton(u"Détail"_s, this);
    btn_detail->setObjectName(u"btn_detail"_s);
    FlatButton1 = new QPushButton(u"Copier"_s, this);
    FlatButton1->setObjectName(u"FlatButton1"_s);
    FlatButton1->setFlat(true);
    text_debug = new QLineEdit(this);
    text_debug->setObjectName(u"text_debug"_s);
    btn_envoyer = new QPushButton(u"Envoyer"_s, this);
    btn_envoyer->setObjectName(u"btn_envoyer"_s);
    Check_debug = new QCheckBox(u"Debug"_s, this);
    Check_debug->setObjectName(u"Check_debug"_s);
    Check_debug->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btn_effacer);
    buttons->addWidget(btn_detail);
    buttons->addWidget(FlatButton1);
    buttons->addStretch(1);
    buttons->addWidget(btn_tab);
    auto *send = new QHBoxLayout;
    send->addWidget(text_debug, 1);
    send->addWidget(btn_envoyer);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(list_debug, 1);
    layout->addLayout(buttons);
    layout->addLayout(send);

    connect(btn_tab, &QPushButton::clicked, this, &Tform_debug::btn_tabClick);
    connect(btn_effacer, &QPushButton::clicked, this, &Tform_debug::btn_effacerClick);
    connect(btn_detail, &QPushButton::clicked, this, &Tform_debug::btn_detailClick);
    connect(list_debug, &QListWidget::itemDoubleClicked, this, &Tform_debug::btn_detailClick);
    connect(FlatButton1, &QPushButton::clicked, this, &Tform_debug::FlatButton1Click);
    connect(btn_envoyer, &QPushButton::clicked, this, &Tform_debug::btn_envoyerClick);
    // Enter in the edit sends and is consumed.
    connect(text_debug, &QLineEdit::returnPressed, this, &Tform_debug::btn_envoyerClick);

    // The console opens before any session, so sending starts off until the session reaches its
    // chat state.
    setChatEnabled(false);
}

void Tform_debug::AddLine(const QString &message, int kind)
{
    QScrollBar *bar = list_debug->verticalScrollBar();
    // The position is read before adding, because adding raises the maximum. Read afterwards, a
    // view sitting at the end would look as if the user had scrolled away.
    const bool atEnd = bar->value() >= bar->maximum();
    // Each item's text is the cut message, a line feed and the kind name; lineText and DetailText
    // return it whole.
    list_debug->addItem(message.left(MaxLineCharacters) + u'\n' + DebugLineDelegate::kindName(kind));
    // The trim fires at 5501 lines and removes 501 rows, leaving 5000. The next trim comes only
    // after another 501 additions, so rows are removed in batches rather than one per line.
    if (list_debug->count() > MaxLines + MaxLines / 10)
        list_debug->model()->removeRows(0, list_debug->count() - MaxLines);
    if (atEnd)
        list_debug->scrollToBottom();
}

int Tform_debug::lineCount() const
{
    return list_debug->count();
}

QString Tform_debug::lineText(int row) const
{
    const QListWidgetItem *item = list_debug->item(row);
    return item ? item->text() : QString();
}

QString Tform_debug::DetailText() const
{
    const QListWidgetItem *item = list_debug->currentItem();
    // A current item can exist with no selection, so selection is checked as well. The empty
    // result tells Detail and Copy there is nothing to act on.
    return item && item->isSelected() ? item->text() : QString();
}

void Tform_debug::setChatEnabled(bool enabled)
{
    btn_envoyer->setEnabled(enabled);
    text_debug->setEnabled(enabled);
    btn_tab->setEnabled(enabled);
}

void Tform_debug::focusForTab(bool loginInProgress)
{
    // While a login is in progress the focus is left where it is.
    if (loginInProgress)
        return;
    // The list takes focus first, so focus still lands in the console when the edit is disabled.
    list_debug->setFocus();
    if (text_debug->isEnabled())
        text_debug->setFocus();
}

void Tform_debug::btn_tabClick()
{
    text_debug->insert(u"\t"_s);
    if (text_debug->isEnabled()) {
        text_debug->setFocus();
        // Moves the cursor to the end without selecting, so the next keystroke does not replace
        // the text.
        text_debug->end(false);
    }
}

void Tform_debug::btn_effacerClick()
{
    list_debug->clear();
    list_debug->scrollToTop();
}

void Tform_debug::btn_detailClick()
{
    const QString text = DetailText();
    if (text.isEmpty())
        return;
    UiMessages::information(this, text);
}

void Tform_debug::FlatButton1Click()
{
    const QString text = DetailText();
    // Copying is refused unless sending is enabled, not only when no line is selected.
    if (text.isEmpty() || !text_debug->isEnabled())
        return;
    QApplication::clipboard()->setText(text);
}

void Tform_debug::btn_envoyerClick()
{
    // Enter in the edit reaches this slot even when the button is disabled, so the button's state
    // is checked here.
    if (!btn_envoyer->isEnabled())
        return;
    const QString line = text_debug->text();
    // The edit is cleared before the signal, so a slot that reacts to it sees an empty edit. An
    // empty edit still emits an empty line.
    text_debug->clear();
    emit SendLineRequested(line);
}

void Tform_debug::closeEvent(QCloseEvent *event)
{
    // The console stays for the whole session; the main window releases it.
    event->ignore();
}
