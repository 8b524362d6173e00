#pragma once

#include "ChildWindow.h"
#include "ConnexSettings.h"
#include "IdentityStore.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TCaramail;
class WebAccountServices;

// "Connexion au chat": who to connect as, the saved identities of ID.qel, and the connect button
// that hands everything to the session.
class Tform_connex : public QWidget, public IChildWindow
{
    Q_OBJECT

public:
    // session and config belong to the main window and outlive the dialog.
    Tform_connex(const QString &dataFolder, const PasswordCipher &cipher, TCaramail *session,
                 const TConfig *config, QWidget *parent = nullptr);

    TChildKind childKind() const override { return TChildKind::Connex; }
    void focusForTab(bool loginInProgress) override;

    // The values last used to connect, kept for the rest of the run.
    struct LastUsed {
        QString pseudo, alias, age, ville, salon, status;
        int sexIndex = -1;
    };
    static LastUsed lastUsed();
    static void resetLastUsed();

    // Selects the saved identity of an alias in the list; false when there is none.
    bool selectIdentity(const QString &alias);
    // The alias of the selected list item ("" without a selection).
    QString selectedAlias() const;
    // Reloads the list from ID.qel.
    void FillIdentityList();

    // The dialog's values as the connect button reads them.
    TConnexForm formValues() const;

    void FormShow();
    void text_pseudoChange(const QString &text);
    void btn_useidClick();
    void btn_saveidClick();
    void btn_delidClick();
    void btn_propriete_connexClick();
    void btn_connexClick();
    // Fetches the account's aliases into the alias list (the web services must be set).
    void ButonAliasClick();
    // Opens the web mailbox of the account typed in the dialog (the web services must be set).
    void MailClick();
    // The web services that fetch the aliases; the alias button works once they are set.
    void setWebServices(WebAccountServices *web);
    // The desktop's keyring for saved passwords (none: they are enciphered in ID.qel). It must
    // outlive the dialog.
    void setPasswordVault(IPasswordVault *vault);
    // Whether a save or a load waits for the keyring's answer (its button is disabled meanwhile).
    bool isWaitingForKeyring() const { return m_saving || m_loading; }

signals:
    // A save or a load that waited for the keyring is done (the fields show its result).
    void keyringAnswered();
    // Step 1 of a connection: the main window forgets its web login, closes its mailbox windows and
    // selects its first tab.
    void ConnectStarting();
    // The dialog is done: the main window forgets and releases it.
    void ReleaseRequested();
    // The preferences dialog, on its page (1: connection).
    void PreferencesRequested(int page);
    // The mail button: the main window closes its web page windows and opens the mailbox of the
    // account now in the session's identity.
    void MailboxRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void showIdentity(const TSavedIdentity &id, const QString &password);

    // Controls, by their form names (their object names too).
    QGroupBox *group_id = nullptr;
    QLineEdit *text_pseudo = nullptr;
    QComboBox *text_alias = nullptr;
    QPushButton *ButonAlias = nullptr;
    QLineEdit *text_pass = nullptr;
    QCheckBox *PassCheck = nullptr;
    QGroupBox *group_ASV = nullptr;
    QLineEdit *text_age = nullptr;
    QComboBox *combo_sexe = nullptr;
    QLineEdit *text_ville = nullptr;
    QGroupBox *group_chat = nullptr;
    QLineEdit *text_salon = nullptr;
    QLineEdit *text_status = nullptr;
    QCheckBox *check_amis = nullptr;
    QGroupBox *group_id_rapide1 = nullptr;
    QListWidget *list_id_rapide = nullptr;
    QPushButton *btn_useid = nullptr;
    QPushButton *btn_saveid = nullptr;
    QPushButton *btn_delid = nullptr;
    QPushButton *Mail_bouton = nullptr;
    QPushButton *btn_propriete_connex = nullptr;
    QPushButton *btn_connex = nullptr;

    QString m_folder;
    IdentityStore m_store;
    TCaramail *m_session;
    const TConfig *m_config;
    WebAccountServices *m_web = nullptr;
    bool m_shown = false;
    bool m_saving = false;
    bool m_loading = false;
    int m_loadRequest = 0;     // a newer load makes the answer of an older one stale
    bool m_inReadCall = false; // an answer given inside the call was not waited for
    bool m_inSaveCall = false;
};
