#pragma once

#include "SpellChecker.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class QLineEdit;
class QMenu;

// Spell checking on any line edit, attached from outside: the misspelt words are underlined with a
// red wave, and the edit's context menu starts with the suggestions for the word under the mouse
// and "Ajouter au dictionnaire". The decorator belongs to the edit (it goes with it) and only
// watches its events; the checker is shared by every input line and outlives them.
class SpellCheckDecorator : public QObject
{
    Q_OBJECT

public:
    // The one call that puts spell checking on an edit (a second call returns the same decorator).
    static SpellCheckDecorator *attach(QLineEdit *edit, SpellChecker *checker);
    // The decorator of an edit, if any.
    static SpellCheckDecorator *of(QLineEdit *edit);

    QLineEdit *edit() const { return m_edit; }
    // The words underlined now (none when the checker is off or the edit hides its text).
    QList<TSpellRange> marked() const { return m_marked; }
    // Where a range of the text is drawn, in the edit's coordinates: from the left of its first
    // character to the right of its last, on the text's baseline.
    QRect wordRect(const TSpellRange &range) const;

    // The context menu for a point of the edit: the edit's own menu, with the suggestions for the
    // misspelt word there (or "(aucune suggestion)") and "Ajouter au dictionnaire" first. The
    // caller owns the menu.
    QMenu *createContextMenu(const QPoint &position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SpellCheckDecorator(QLineEdit *edit, SpellChecker *checker);
    void recheck();
    void paintMarks();
    qreal xOf(qsizetype position) const;
    void replaceWord(const TSpellRange &range, const QString &replacement);

    QLineEdit *m_edit;
    QPointer<SpellChecker> m_checker;
    QList<TSpellRange> m_marked;
};
