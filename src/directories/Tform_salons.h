#pragma once

#include "ChildWindow.h"
#include "IRoomList.h"
#include "RoomFavourites.h"

#include <QPersistentModelIndex>
#include <QWidget>

#include <functional>

class IQuickNoteSource;
class IRoomListHost;
class ListHoverHint;
class QAction;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class RoomListModel;
class TOrbeListBox;
class Tform_salons_rech;

// The room list window ("Salons"): the public or permanent rooms with their counts, joining and
// forcing entry, creating rooms, the favourites of salons.qel and the wildcard search.
class Tform_salons : public QWidget, public IChildWindow, public IRoomList
{
    Q_OBJECT

public:
    // notes: the quick notes shown in the list's balloons (none when null).
    Tform_salons(IRoomListHost *host, const IQuickNoteSource *notes, QWidget *parent = nullptr);

    // --- IRoomList ---------------------------------------------------------------------------------
    void FillRoomList(const QStringList &params) override;
    void LoadFavourites() override;

    // --- IChildWindow ------------------------------------------------------------------------------
    TChildKind childKind() const override { return TChildKind::RoomList; }
    void focusForTab(bool loginInProgress) override;

    // Adds a favourite room (also used by the room window's menu) and reloads the favourites.
    void AddFavourite(const QString &name);

    // Handlers.
    void btn_rejoindreClick();
    void list_dessalonsDblClick() { btn_rejoindreClick(); }
    void FlatButton4Click();
    void FlatButton1Click();
    void FlatButton2Click();
    void FlatButton3Click();
    void btn_publicClick();
    void btn_priveClick();
    void btn_rejoindre_prefClick();
    void btn_addClick();
    void btn_delClick();
    void btn_rechClick();
    void FlatButton6Click();
    void Rejoindrelesalon1Click();
    void Forcerlentre1Click();
    void Ajouterlesalonauxfavoris1Click();
    // A button released over the room list (viewport coordinates); the right one opens the popup.
    void list_dessalonsMouseUp(Qt::MouseButton button, const QPoint &pos);

    // The row the popup was opened on; -1 when none, or when that room left the list since.
    int popupIndex() const { return m_popupTarget.isValid() ? m_popupTarget.row() : -1; }

    // Replace the input box, the modal results window and the opening of the popup (tests).
    using Ask = std::function<QString(const QString &caption, const QString &prompt)>;
    void setAsk(Ask ask) { m_ask = std::move(ask); }
    void setResultsRunner(std::function<void(Tform_salons_rech &)> run) { m_runResults = std::move(run); }
    void setPopupRunner(std::function<void(QMenu &, const QPoint &)> run) { m_runPopup = std::move(run); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void list_salons_preferesDrawItem(QPainter *painter, const QRect &rect, int row, bool selected) const;
    // The selected row; -1 without a selection.
    int selectedRow() const;
    void join(int row, bool force);
    void createRoom(const QString &kind);
    void requestList(const QString &code);
    QString ask(const QString &caption, const QString &prompt);

    // Controls, as the form names them.
    QListView *list_dessalons = nullptr;
    QLabel *lbl_nb_salons = nullptr;
    QPushButton *btn_rejoindre = nullptr;
    QPushButton *FlatButton4 = nullptr;
    QPushButton *FlatButton1 = nullptr;
    QPushButton *FlatButton3 = nullptr;
    QPushButton *FlatButton2 = nullptr;
    QLineEdit *text_salon = nullptr;
    QPushButton *btn_prive = nullptr;
    QPushButton *btn_public = nullptr;
    TOrbeListBox *list_salons_preferes = nullptr;
    QPushButton *btn_add = nullptr;
    QPushButton *btn_del = nullptr;
    QPushButton *btn_rejoindre_pref = nullptr;
    QLineEdit *text_rech = nullptr;
    QPushButton *btn_rech = nullptr;
    QPushButton *FlatButton6 = nullptr;
    QMenu *popup = nullptr;
    QAction *Rejoindrelesalon1 = nullptr;
    QAction *Forcerlentre1 = nullptr;
    QAction *Ajouterlesalonauxfavoris1 = nullptr;
    QAction *Effacerlarecherche1 = nullptr;

    IRoomListHost *m_host;
    RoomFavourites m_favourites;
    RoomListModel *m_rooms = nullptr;
    ListHoverHint *m_roomHint = nullptr;
    QPersistentModelIndex m_popupTarget;
    Ask m_ask;
    std::function<void(Tform_salons_rech &)> m_runResults;
    std::function<void(QMenu &, const QPoint &)> m_runPopup;
};
