#pragma once

#include <QDialog>

class QPlainTextEdit;
class QuickNotes;

// The note dialog: the text of a nickname's note, saved on OK, nothing written on cancel.
class QuickNoteDialog : public QDialog
{
    Q_OBJECT

public:
    explicit QuickNoteDialog(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;

    // EditQuickNote: runs the dialog on the note of a nickname; true when a note was saved.
    static bool EditQuickNote(QWidget *parent, QuickNotes &notes, const QString &pseudo);

private:
    QPlainTextEdit *m_editor;
};
