#pragma once

#include "SmileyCodeBuilder.h"

#include <QList>
#include <QWidget>

#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;

// The smiley picker ("Générateur de smileys"): a tool window that stays on top, where the user
// builds one picture code (a face, a special or a numbered picture), sees it, and adds it to the
// message being typed. The code-building rules live in SmileyCodeBuilder.
class Tform_smileys : public QWidget
{
    Q_OBJECT

public:
    explicit Tform_smileys(QWidget *parent = nullptr);

    // Where "Ajouter" puts the code: insert adds a text at the end of the target input and answers
    // false when there is none.
    void setInsertTarget(std::function<bool(const QString &)> insert) { m_insert = std::move(insert); }
    const SmileyCodeBuilder &builder() const { return m_builder; }

    // Handlers (public so that the main window and tests reach them).
    void btn_ajouterClick();
    void Btn_TerminerClick();
    void EyesClick(QChar c);
    void NoseClick(QChar c);
    void MouthClick(QChar c);
    void SpecialClick(int number);
    void PaidClick(int number);
    void ColorClick(int variant);
    void btn_doigts1Click();
    void btn_doigts2Click();
    void btn_doigts3Click();
    void btn_doigts4Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void remakeGlyphs();
    void refreshPreview();

    // The picker's whole content scrolls on a screen smaller than it; its size fits the screen.
    void fitToScreen();

    // Controls, as the form names them. The picture buttons are named after their group and
    // their place in it ("Yeux0", "Special14", "Payant119", "Couleur0"...).
    QGroupBox *Yeux = nullptr;
    QGroupBox *Nez = nullptr;
    QGroupBox *Bouche = nullptr;
    QGroupBox *Box_Speciaux = nullptr;
    QGroupBox *GroupBoxPayants = nullptr;
    QGroupBox *Box_Couleurs = nullptr;
    QScrollArea *ScrollPayants = nullptr;
    QLabel *Image1 = nullptr;
    QPushButton *btn_ajouter = nullptr;
    QPushButton *Btn_Terminer = nullptr;
    QPushButton *btn_doigts1 = nullptr;
    QPushButton *btn_doigts2 = nullptr;
    QPushButton *btn_doigts3 = nullptr;
    QPushButton *btn_doigts4 = nullptr;
    QLabel *LabelAide = nullptr;

    SmileyCodeBuilder m_builder;
    std::function<bool(const QString &)> m_insert;
    QScrollArea *m_scroll = nullptr;
    QList<QPushButton *> m_eyes;
    QList<QPushButton *> m_noses;
    QList<QPushButton *> m_mouths;
    QList<QPushButton *> m_specials;
    QList<QPushButton *> m_paid;
    QList<QPushButton *> m_colors;
};
