#pragma once

#include "ChildWindow.h"
#include "IUserSearch.h"
#include "UserSearch.h"

#include <QWidget>

class IChatOutput;
class IPersonActions;
class IProtections;
class IQuickNoteSource;
class IUserSearchHost;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMouseEvent;
class QPushButton;
class QSpinBox;
class QTimer;
class TOrbeListBox;

// The connected-user search ("Connectés"): the criteria, the results coloured by sex with their city,
// room and availability, the quick searches of RECRAPIDE.qel, the automatic search and the number of
// connected people. Its logic is UserSearch; this window shows it.
class Tform_connectes : public QWidget, public IChildWindow, public IUserSearch
{
    Q_OBJECT

public:
    // What the window sends goes to output; its menus act on a person through persons and protections;
    // notes tells which people have a quick note.
    Tform_connectes(IUserSearchHost *host, IChatOutput *output, IPersonActions *persons,
                    IProtections *protections, const IQuickNoteSource *notes, QWidget *parent = nullptr);

    // --- IUserSearch -----------------------------------------------------------------------------------
    void FillSearchResults(const QStringList &params) override;
    void FillSearchResultsOneSex(const QStringList &params, const QString &sexCode) override;
    void ShowNoResult() override;
    void ShowConnectedCount(const QString &count) override;
    void RestoreCriteria() override;

    // --- IChildWindow ----------------------------------------------------------------------------------
    TChildKind childKind() const override { return TChildKind::UserSearch; }
    // The window's activation: the focus in the search text and a request of the connected count.
    void focusForTab(bool loginInProgress) override;

    bool searchPending() const { return m_search.searchPending(); }
    const UserSearch &search() const { return m_search; }
    SearchCriteria criteria() const;

    // Handlers.
    void btn_rechClick();
    void btn_refreshClick();
    void btn_pvClick();
    void FlatButton1Click();
    void btn_profilClick();
    void btn_ignorerClick();
    void btn_salonClick();
    void btn_ajouterClick();
    void btn_effacerClick();
    void list_id_rapideDblClick();
    void LoadQuickSearches();
    void CheckRechAutoClick();
    void TempsRechAutoChange();
    void Timer_RechAutoTimer();
    void popupPopup();
    void list_rechMouseUp(QMouseEvent *event);
    // Opens the results' menu on a row as a right click would, without showing it (tests).
    void preparePopup(int row);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showItems();
    QString selectedItem() const;
    QString popupItem() const;
    void drawResult(QPainter *painter, const QRect &rect, int row, bool selected);

    // Controls, as the form names them.
    TOrbeListBox *list_rech = nullptr;
    QPushButton *btn_pv = nullptr;
    QPushButton *FlatButton1 = nullptr;
    QPushButton *btn_profil = nullptr;
    QPushButton *btn_ignorer = nullptr;
    QPushButton *btn_salon = nullptr;
    QLabel *lbl_nb_connectes = nullptr;
    QPushButton *btn_refresh = nullptr;
    QComboBox *combo_rech_type = nullptr;
    QLineEdit *text_rech = nullptr;
    QComboBox *combo_rech_age = nullptr;
    QComboBox *combo_rech_sexe = nullptr;
    QPushButton *btn_rech = nullptr;
    QSpinBox *TempsRechAuto = nullptr;
    QCheckBox *CheckRechAuto = nullptr;
    QTimer *Timer_RechAuto = nullptr;
    QListWidget *list_id_rapide = nullptr;
    QPushButton *btn_ajouter = nullptr;
    QPushButton *btn_effacer = nullptr;
    QMenu *popup = nullptr;
    QAction *Dialoguerenprive1 = nullptr;
    QAction *Rajoindredanslesalon1 = nullptr;
    QAction *EnvoyerunEMail1 = nullptr;
    QAction *Profil1 = nullptr;
    QAction *AjouterQuicknote1 = nullptr;
    QAction *EffacerlaQuicknote1 = nullptr;
    QAction *Ignorer1 = nullptr;
    QAction *Bannir1 = nullptr;
    QAction *Effacerlarecherche1 = nullptr;

    IUserSearchHost *m_host;
    IProtections *m_protections;
    const IQuickNoteSource *m_notes;
    UserSearch m_search;
    int m_popupRow = -1;
    bool m_restoring = false;
};
