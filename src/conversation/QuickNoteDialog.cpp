/*
 * Builds a modal editor for one nickname's quick note, and EditQuickNote runs it: it loads the
 * note's text from QuickNotes, shows it, and writes it back only when the user presses OK. A
 * failed write is reported with the notes' last error and counts as nothing saved.
 */
#include "QuickNoteDialog.h"

#include "QuickNotes.h"

#include <UiMessages.h>

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QuickNoteDialog::QuickNoteDialog(QWidget *parent)
    : QDialog(parent)
    , m_editor(new QPlainTextEdit(this))
{
    setWindowTitle(u"QuickNotes - cliquez sur \"OK\" pour sauver la note"_s);
    m_editor->setObjectName(u"editor"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_editor);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"Annuler"_s);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(380, 240);
}

void QuickNoteDialog::setText(const QString &text)
{
    // A stored note ends every line with CR LF, so "a\r\nb\r\n" is shown as "a\nb". The final
    // break is dropped because joinLines adds it back on save.
    QString shown = text;
    shown.replace(u"\r\n"_s, u"\n"_s);
    if (shown.endsWith(u'\n'))
        shown.chop(1);
    m_editor->setPlainText(shown);
}

QString QuickNoteDialog::text() const
{
    return m_editor->toPlainText();
}

bool QuickNoteDialog::EditQuickNote(QWidget *parent, QuickNotes &notes, const QString &pseudo)
{
    QuickNoteDialog dialog(parent);
    dialog.setText(notes.quickNoteText(pseudo));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Cancel or closing the window has already returned, so only an accepted dialog writes.
    if (!notes.SetQuickNote(pseudo, dialog.text())) {
        UiMessages::error(parent, notes.lastError());
        return false;
    }
    return true;
}
