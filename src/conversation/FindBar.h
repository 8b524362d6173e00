#pragma once

#include "ConversationFinder.h"

#include <QWidget>

class ConversationView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

// The find bar of a conversation (Ctrl+F in the room and private windows): the text, "Précédent",
// "Suivant", "Respecter la casse" and how many occurrences the whole conversation holds (what left
// the view included). The current occurrence is brought into view and selected. Its logic is
// ConversationFinder.
class FindBar : public QWidget
{
    Q_OBJECT

public:
    explicit FindBar(ConversationView *view, QWidget *parent = nullptr);

    // Shows the bar with the focus in its text (Ctrl+F).
    void open();
    // Searches again for the text typed.
    void search();
    void findNext();
    void findPrevious();
    // Hides the bar and its marks (Escape, its cross).
    void closeBar();
    const ConversationFinder &finder() const { return m_finder; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCurrent();

    // Controls, as the form names them.
    QLineEdit *edit_chercher = nullptr;
    QToolButton *btn_precedent = nullptr;
    QToolButton *btn_suivant = nullptr;
    QCheckBox *check_casse = nullptr;
    QLabel *label_compte = nullptr;

    ConversationView *m_view;
    ConversationFinder m_finder;
};
