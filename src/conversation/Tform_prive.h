#pragma once

#include "ConversationWindow.h"
#include "IPrivateWindow.h"
#include "NickCompleter.h"
#include "PrivateConversation.h"
#include "SendHistory.h"

#include <QTimer>

#include <functional>
#include <memory>

class IChatOutput;
class ICorrespondents;
class IPersonActions;
class IProtections;
class IRoomHost;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

// The window of one private conversation: its view, the input line, the correspondent's buttons,
// the personal sound, printing and export. The logic is PrivateConversation's.
class Tform_prive : public ConversationWindow, public IPrivateWindow
{
    Q_OBJECT

public:
    // userOpened: the user asked for the conversation (no arrival sound nor attention). What the
    // window sends goes to output, to the identifier `correspondents` gives for the correspondent;
    // its buttons act on the correspondent through persons and protections.
    Tform_prive(IRoomHost *host, IChatOutput *output, ICorrespondents *correspondents, IPersonActions *persons,
                IProtections *protections, const TPrivatePeer &peer, bool userOpened, QWidget *parent = nullptr);
    ~Tform_prive() override;

    // IPrivateWindow
    QString alias() const override { return m_conversation->peer().alias; }
    void setCorrespondentState(CorrespondentState state) override;
    void ShowPrivateLine(const QString &text, bool own) override;
    void ShowBusyNotice(const QString &reason) override;
    void ShowCorrespondentGone() override;
    void ShowCorrespondentBack() override;
    void ShowPrivateRefused(const QString &alias) override;
    void ShowIgnoredBy() override;
    void ShowFriendGoneNotice() override;

    // IChildWindow
    TChildKind childKind() const override { return TChildKind::Private; }
    bool activityFlag() const override { return m_unread; }
    void setActivityFlag(bool on) override { m_unread = on; }
    QString sendTargetName() const override { return alias(); }
    QString sendTargetId() const override { return m_conversation->currentIdent(); }
    void closeCommand() override { btn_closeClick(); }

    // Inserts a text at the input's caret (the smiley picker).
    void InsertText(const QString &text);

    PrivateConversation &conversation() { return *m_conversation; }
    const SendHistory &history() const;

    // Handlers (public so that shortcuts and tests reach them).
    void btn_envoyerClick();
    void btn_closeClick();
    void btn_ignorerClick();
    void checkenvoiClick();
    void combo_colorChange();
    void combo_tailleChange();
    void BoxSonChange();
    void BoutonSonClick();
    void rich_priveJump(const QString &href);
    void rich_priveRVMouseMove(const QPoint &viewportPos);
    void FormShow();
    void FormActivate();
    // The bottom row's positions for a panel width (Terminer last).
    void layoutBottomRow();

    // Links are handed to this opener (the desktop by default); refused ones get a message.
    void setUrlOpener(std::function<void(const QUrl &)> opener) { m_openUrl = std::move(opener); }
    // Whether this window is the one the user works in (the main window's active private window).
    bool isActivePrivate() const;

protected:
    // Prints and exports are named after the correspondent.
    QString conversationCaption() const override { return alias(); }
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildControls();
    void applyInputColour();
    void closeWindow();

    // Controls, as the form names them.
    ConversationView *rich_prive = nullptr;
    QCheckBox *checkenvoi = nullptr;
    QToolButton *btn_close = nullptr;
    QPushButton *BoutonTerminer = nullptr;
    QComboBox *combo_color = nullptr;
    QComboBox *combo_taille = nullptr;
    ChatInputLine *text_envoi = nullptr;
    QPushButton *btn_envoyer = nullptr;
    QPushButton *FlatButton2 = nullptr;
    QPushButton *FlatButton3 = nullptr;
    QToolButton *FlatButton4 = nullptr;
    QToolButton *bsSkinSpeedButton3 = nullptr;
    QPushButton *btn_profil = nullptr;
    QPushButton *btn_mail = nullptr;
    QPushButton *FlatButton6 = nullptr;
    QPushButton *ButtonNotify = nullptr;
    QPushButton *btn_ignorer = nullptr;
    QPushButton *FlatButton7 = nullptr;
    QComboBox *BoxSon = nullptr;
    QToolButton *BoutonSon = nullptr;
    QLabel *labelSon = nullptr;
    QWidget *panel_bottom = nullptr;
    QMenu *bsSkinPopupMenu1 = nullptr;

    IRoomHost *m_host;
    IChatOutput *m_output;
    ICorrespondents *m_correspondents;
    IPersonActions *m_persons;
    IProtections *m_protections;
    std::unique_ptr<PrivateConversation> m_conversation;
    bool m_unread = false;
    bool m_shown = false;
    CorrespondentState m_correspondentState = CorrespondentState::Present;
    bool m_closing = false;
    std::function<void(const QUrl &)> m_openUrl;
    // Tab in the input: the correspondent's nickname.
    NickCompleter m_completer;
};
