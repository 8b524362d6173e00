#pragma once

#include "ChildWindow.h"
#include "FriendList.h"
#include "IFriends.h"
#include "NotifyList.h"
#include "SendHistory.h"

#include <QWidget>

#include <functional>

class IChatOutput;
class IFriendsHost;
class IPersonActions;
class IProtections;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMouseEvent;
class QPushButton;
class QTimer;
class TOrbeListBox;

// The friends window ("Ami(e)s"): the friends the service reports, with their status texts; the
// notify list of NOTIFY.qel whose presence is polled every 10 seconds; the user's own status text.
class Tform_amis : public QWidget, public IChildWindow, public IFriends
{
    Q_OBJECT

public:
    // What the window sends goes to output; its menus act on a person through persons and protections.
    Tform_amis(IFriendsHost *host, IChatOutput *output, IPersonActions *persons, IProtections *protections,
               QWidget *parent = nullptr);

    // --- IFriends --------------------------------------------------------------------------------------
    void SetFriends(const QStringList &params) override;
    void UpdateFriends(const QStringList &params) override;
    void FriendsGone(const QStringList &params) override;
    void HandlePollAnswer(const QStringList &params) override;
    bool PollWaiting() const override { return m_notify.pollState() != 0; }
    void ClearPollFlag() override { m_notify.setPollState(0); }
    void ShowStatus(const QString &status) override;
    void StopPollTimer() override;
    void LoadNotifyList() override;
    void AddToNotify(const QString &alias) override;
    bool IsFriend(const QString &alias) const override { return m_friends.isFriend(alias); }

    // --- IChildWindow ----------------------------------------------------------------------------------
    TChildKind childKind() const override { return TChildKind::Friends; }
    bool activityFlag() const override { return m_activity; }
    void setActivityFlag(bool on) override { m_activity = on; }
    void focusForTab(bool loginInProgress) override;

    const FriendList &friendList() const { return m_friends; }
    NotifyList &notifyList() { return m_notify; }
    int notifyPollState() const { return m_notify.pollState(); }

    // Handlers.
    void RebuildFriendList();
    void PollNext();
    void btn_diffuserClick();
    bool text_etatKeyDown(QKeyEvent *event);
    void btn_pvClick();
    void btn_mailClick();
    void btn_profilClick();
    void btn_ignorerClick();
    void Btn_AjouterClick();
    void Btn_SupprimerClick();
    void ListNotifyDblClick();
    void RejoindreSalon1Click();
    void Profil2Click();
    void Raffraichir1Click();
    void list_amisMouseUp(QMouseEvent *event);
    void ListNotifyMouseUp(QMouseEvent *event);

    // Replace the input box, and the longest wait of "Raffraichir" for a pending answer (tests).
    using Ask = std::function<QString(const QString &caption, const QString &prompt)>;
    void setAsk(Ask ask) { m_ask = std::move(ask); }
    void setRefreshWait(int ms) { m_refreshWaitMs = ms; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showNotify();
    TAmis friendAt(int row) const;
    TNotifys notifyAt(int row) const;
    void talkTo(const TAmis &a);
    void drawFriend(QPainter *painter, const QRect &rect, int row, bool selected);
    void drawNotify(QPainter *painter, const QRect &rect, int row, bool selected);
    // Records a row as the popup index and selects it, as a right click does.
    void preparePopup(TOrbeListBox *list, int row);

    // Controls, as the form names them.
    TOrbeListBox *list_amis = nullptr;
    QLabel *lbl_etat = nullptr;
    QLineEdit *text_etat = nullptr;
    QPushButton *btn_diffuser = nullptr;
    QPushButton *btn_pv = nullptr;
    QPushButton *btn_mail = nullptr;
    QPushButton *btn_profil = nullptr;
    QPushButton *btn_ignorer = nullptr;
    QMenu *popup = nullptr;
    QAction *Dialoguerenpriv1 = nullptr;
    QAction *EnvoyerunEMail1 = nullptr;
    QAction *Profil1 = nullptr;
    QAction *Ignorer1 = nullptr;
    TOrbeListBox *ListNotify = nullptr;
    QPushButton *Btn_Ajouter = nullptr;
    QPushButton *Btn_Supprimer = nullptr;
    QMenu *PopupNotify = nullptr;
    QAction *Parleravec1 = nullptr;
    QAction *RejoindreSalon1 = nullptr;
    QAction *Profil2 = nullptr;
    QAction *Raffraichir1 = nullptr;
    QTimer *TimerOnAmis = nullptr;

    IFriendsHost *m_host;
    IChatOutput *m_output;
    IPersonActions *m_persons;
    IProtections *m_protections;
    FriendList m_friends;
    NotifyList m_notify;
    SendHistory m_history;
    int m_popupRow = -1;
    bool m_activity = false;
    int m_refreshWaitMs = 4000;
    Ask m_ask;
};
