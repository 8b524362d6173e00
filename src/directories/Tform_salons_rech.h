#pragma once

#include <QDialog>
#include <QStringList>

class IRoomListHost;
class QListWidget;
class QPushButton;

// The results of a room search ("Recherche de salons"), shown modally on top of the others.
class Tform_salons_rech : public QDialog
{
    Q_OBJECT

public:
    // items: the room items that matched, in list order.
    Tform_salons_rech(IRoomListHost *host, const QStringList &items, QWidget *parent = nullptr);

    QStringList items() const { return m_items; }

    // Joins the selected result, shows the room window and closes; a running forced entry goes on.
    void btn_rejoindreClick();
    // Forces entry into the selected result and closes, leaving the room window where it is.
    void btn_forcerClick();

private:
    // The selected item's text; empty without a selection.
    QString selectedItem() const;
    void list_rechsalonsDrawItem(QPainter *painter, const QRect &rect, int row, bool selected) const;

    // Controls, as the form names them.
    QListWidget *list_rechsalons = nullptr;
    QPushButton *btn_annuler = nullptr;
    QPushButton *btn_rejoindre = nullptr;
    QPushButton *btn_forcer = nullptr;

    IRoomListHost *m_host;
    QStringList m_items;
};
