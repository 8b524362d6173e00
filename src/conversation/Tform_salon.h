#pragma once

#include "ConversationWindow.h"
#include "IRoomWindow.h"
#include "MemberModel.h"
#include "NickCompleter.h"
#include "QuickNotes.h"
#include "RoomConversation.h"

#include <QList>
#include <QPersistentModelIndex>
#include <QTimer>

#include <functional>
#include <memory>

class CommandDispatcher;
class IChatOutput;
class IPersonActions;
class IProtections;
class IRoomHost;
class ListHoverHint;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;

// The room window: the conversation of the current room, its members, and the input line.
class Tform_salon : public ConversationWindow, public IRoomWindow
{
    Q_OBJECT

public:
    // What the window sends goes to output; the members' menus act through persons and protections.
    Tform_salon(IRoomHost *host, IChatOutput *output, IPersonActions *persons, IProtections *protections,
                QWidget *parent = nullptr);
    ~Tform_salon() override;

    // IRoomWindow
    void LoadRoomStyle() override;
    void EnterRoom(const QString &roomName) override;
    QString roomName() const override { return m_roomName; }
    void ShowRoomMessage(const QString &ident, const QString &text, const QString &alias) override;
    // The rule of what mentions the user (text, sender): the session's one rule.
    void setHighlight(std::function<bool(const QString &text, const QString &sender)> mentions);
    void ShowStyledText(const QString &text, const QString &sizeCode, bool bold,
                        const QString &colorCode);
    void AppendBlank();
    void ShowMemberArrived(const QString &alias) override;
    void ShowMemberLeft(const QString &alias) override;
    void QueueRoomText(const TSalonText &message) override;
    void FlushPendingMessages() override;
    void ShowForcedEntryWait() override;
    // The enter/leave check box "Afficher entrées/sorties du salon".
    bool CheckEnterLeave() const;
    bool mentionMark() const override { return m_mention; }
    void setMentionMark(bool on) override { m_mention = on; }

    // IChildWindow
    TChildKind childKind() const override { return TChildKind::Room; }
    bool activityFlag() const override { return m_mention; }
    void setActivityFlag(bool on) override { m_mention = on; }
    QString sendTargetName() const override { return m_roomName; }

    void SendRoomText(const QString &text, const QString &sizeCode, const QString &colorCode);

    // Handlers (public so that the main window's shortcuts and tests reach them).
    void btn_envoyerClick();
    void rich_salonJump(const QString &href, const QString &linkText, bool ctrl);
    void rich_salonRVMouseMove(const QPoint &viewportPos);
    void RadioPseudoClick();
    void combo_colorChange();
    void btn_pvClick();
    void btn_mailClick();
    void btn_profilClick();
    void btn_ignorerClick();
    void btn_favorisClick();
    void BoutonPrbComportementClick();
    void list_membresClick(bool ctrl);
    // The member menu for a row (its actions act on that row) and the conversation menu.
    QMenu *popup() const { return m_popup; }
    QMenu *PopupMenu1() const { return m_popupMenu1; }
    void preparePopup(int row);
    // The link remembered by the last hover of the view.
    QString hoveredLinkText() const { return m_hoverLinkText; }
    QString hoveredLinkIdent() const { return m_hoverLinkIdent; }
    void rememberHoveredLink(const QString &text, const QString &ident);

    // Links other than members are handed to this opener (the desktop by default).
    void setUrlOpener(std::function<void(const QString &)> opener) { m_openUrl = std::move(opener); }
    // The clock of the message times (tests fix it).
    void setTimeSource(std::function<QTime()> now) { m_now = std::move(now); }

    // The members of the room the list shows: the session's (the window follows the model and calls
    // it; the model's owner gives it its ignore test). Until it is given one, the window shows a model
    // of its own, which asks the window's protections who is ignored.
    void setMemberModel(MemberModel *model);
    // From now on the window follows that session: its room, its lines and its members.
    void followSession(CommandDispatcher &session);
    MemberModel *memberModel() const { return m_members; }
    // What follows the member lines of a turn of the event loop, once per turn however many lines it
    // brings (a room of thousands sends them in bursts), is waiting: the member chosen last selected
    // again and, in a long list, the list asked for again.
    bool memberListPending() const { return m_memberListTimer.isActive(); }
    const NickCompleter &nickCompleter() const { return m_completer; }
    // The nicknames Tab completes: the members present, the user left out.
    QStringList completableNicks() const;
    const QList<TSalonText> &pendingMessages() const { return m_pending; }
    QuickNotes &quickNotes() { return m_notes; }

protected:
    // Prints and exports are named after the window's caption (the room's name once entered).
    QString conversationCaption() const override { return windowTitle(); }
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // An arrival or a departure, with the time, when the enter/leave box is checked.
    void showPresenceNotice(const QString &what, const QString &colorCode);
    void buildControls();
    void buildMenus();
    void list_membresMouseUp(QMouseEvent *event);
    // A member line was taken: what follows it waits for the end of the turn.
    void followMembersLater();
    void followMembersNow();
    void reselect();
    // The ignore list may have changed (a member ignored, allowed or banned from this window): the
    // window's own model, when it has no session's, follows it.
    void refreshIgnored();
    MemberModel::Order order() const;
    // The row of the selected member, -1 when none is.
    int selectedRow() const;
    TMembreInfo targetMember() const; // the member of the member menu
    QString nicknameOfHoveredLink(bool keepBrackets) const;
    void memberPrivate(const TMembreInfo &m);
    void editQuickNote(const QString &pseudo);
    bool showTime() const;

    // Controls, as the form names them (check_enter_leave is "CheckEnterLeave").
    ConversationView *rich_salon = nullptr;
    ChatInputLine *text_envoi = nullptr;
    QPushButton *btn_envoyer = nullptr;
    QComboBox *combo_color = nullptr;
    QComboBox *combo_taille = nullptr;
    QCheckBox *check_enter_leave = nullptr;
    QPushButton *FlatButton2 = nullptr;
    QPushButton *FlatButton3 = nullptr;
    QToolButton *FlatButton4 = nullptr;
    QToolButton *bsSkinSpeedButton3 = nullptr;
    QPushButton *BoutonPrbComportement = nullptr;
    QLabel *panel_header_membres = nullptr;
    QRadioButton *RadioSexe = nullptr;
    QRadioButton *RadioPseudo = nullptr;
    QCheckBox *CheckInverse = nullptr;
    QPushButton *btn_pv = nullptr;
    QPushButton *btn_mail = nullptr;
    QPushButton *btn_profil = nullptr;
    QPushButton *btn_ignorer = nullptr;
    QPushButton *btn_favoris = nullptr;

    IRoomHost *m_host;
    IChatOutput *m_output;
    IPersonActions *m_persons;
    IProtections *m_protections;
    MemberModel *m_members = nullptr;
    MemberModel *m_ownMembers = nullptr; // until the session gives its model
    QListView *m_memberList = nullptr;
    ListHoverHint *m_memberHint = nullptr;
    std::unique_ptr<RoomConversation> m_view;
    QList<TSalonText> m_pending;
    QuickNotes m_notes;
    QString m_roomName;
    QString m_lastSelected;
    QPersistentModelIndex m_popupTarget;
    bool m_mention = false;
    QString m_hoverLinkText;
    QString m_hoverLinkIdent;
    QMenu *m_popup = nullptr;
    QMenu *m_popupMenu1 = nullptr;
    class QAction *m_noteEdit = nullptr;
    class QAction *m_noteDelete = nullptr;
    std::function<void(const QString &)> m_openUrl;
    std::function<QTime()> m_now;
    // Tab in the input: the room's members, the latest speakers first.
    NickCompleter m_completer;
    QTimer m_memberListTimer;
};
