/*
 * Shows the connection form. Identity, ASV and chat fields sit on the left; on the right are the
 * saved identities of the IdentityStore, with buttons that use, save and delete them. Loads and
 * saves go through the store with callbacks that may answer inside the call or later from the
 * keyring, and the m_in*Call flags tell the two apart. The connect button records the fields in a
 * LastUsed shared by every form for the run; FormShow puts those values back on a form's first
 * show. It then fills the session's identity and starts the connection. Web services and the vault
 * are set after construction.
 */
#include "Tform_connex.h"

#include "IdentityItemDelegate.h"
#include "TCaramail.h"
#include "UiMessages.h"
#include "WebAccountServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

Tform_connex::LastUsed &last()
{
    // Function-local static, so a single LastUsed is shared by every form for the whole run and is
    // created on first use.
    static Tform_connex::LastUsed values;
    return values;
}

QLineEdit *edit(QWidget *parent, const QString &name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    // The limit is enforced as the user types, so these fields can never hold more characters than
    // the given maximum.
    e->setMaxLength(maxLength);
    return e;
}

} // namespace

// The saved-identity list is filled at construction. The fields stay empty until the first show,
// when FormShow fills them.
Tform_connex::Tform_connex(const QString &dataFolder, const PasswordCipher &cipher, TCaramail *session,
                           const TConfig *config, QWidget *parent)
    : QWidget(parent)
    , m_folder(dataFolder)
    , m_store(dataFolder, cipher)
    , m_session(session)
    , m_config(config)
{
    setObjectName(u"form_connex"_s);
    setWindowTitle(u"Connexion au chat"_s);
    buildControls();
    FillIdentityList();
}

void Tform_connex::buildControls()
{
    group_id = new QGroupBox(u" Identification Caramail "_s, this);
    group_id->setObjectName(u"group_id"_s);
    text_pseudo = edit(group_id, u"text_pseudo"_s, TChatIdentity::PseudoSize);
    text_alias = new QComboBox(group_id);
    text_alias->setObjectName(u"text_alias"_s);
    text_alias->setEditable(true);
    text_alias->setInsertPolicy(QComboBox::NoInsert);
    text_alias->lineEdit()->setMaxLength(TChatIdentity::AliasSize);
    ButonAlias = new QPushButton(u"..."_s, group_id);
    ButonAlias->setObjectName(u"ButonAlias"_s);
    ButonAlias->setFixedWidth(28);
    ButonAlias->setToolTip(u"Récupère les Alias du compte (si vous en avez)"_s);
    ButonAlias->setEnabled(false); // until the web services are set
    text_pass = edit(group_id, u"text_pass"_s, TChatIdentity::PassSize);
    text_pass->setEchoMode(QLineEdit::Password);
    PassCheck = new QCheckBox(u"Sauvegarde du mot de passe ?"_s, group_id);
    PassCheck->setObjectName(u"PassCheck"_s);
    auto *aliasRow = new QHBoxLayout;
    aliasRow->setContentsMargins(0, 0, 0, 0);
    aliasRow->addWidget(text_alias, 1);
    aliasRow->addWidget(ButonAlias);
    auto *idForm = new QFormLayout(group_id);
    idForm->addRow(u"Pseudo :"_s, text_pseudo);
    idForm->addRow(u"Alias :"_s, aliasRow);
    idForm->addRow(u"Mot de passe :"_s, text_pass);
    idForm->addRow(PassCheck);

    group_ASV = new QGroupBox(u" ASV "_s, this);
    group_ASV->setObjectName(u"group_ASV"_s);
    text_age = edit(group_ASV, u"text_age"_s, TChatIdentity::AgeSize);
    combo_sexe = new QComboBox(group_ASV);
    combo_sexe->setObjectName(u"combo_sexe"_s);
    combo_sexe->addItems({u"Homme"_s, u"Femme"_s, u"Inconnu"_s});
    // Index -1 leaves no sex chosen. formValues then passes -1, and a save stores an empty Sexe.
    combo_sexe->setCurrentIndex(-1);
    text_ville = edit(group_ASV, u"text_ville"_s, TChatIdentity::VilleSize);
    auto *asv = new QGridLayout(group_ASV);
    asv->addWidget(new QLabel(u"Age :"_s, group_ASV), 0, 0);
    asv->addWidget(text_age, 0, 1);
    asv->addWidget(new QLabel(u"Sexe :"_s, group_ASV), 0, 2);
    asv->addWidget(combo_sexe, 0, 3);
    asv->addWidget(new QLabel(u"Ville :"_s, group_ASV), 1, 0);
    asv->addWidget(text_ville, 1, 1, 1, 3);

    group_chat = new QGroupBox(u" Propriétés du chat "_s, this);
    group_chat->setObjectName(u"group_chat"_s);
    // 48 is also the length to which the room is cut when kept in LastUsed.
    text_salon = edit(group_chat, u"text_salon"_s, 48);
    text_status = edit(group_chat, u"text_status"_s, TChatIdentity::StatusSize);
    check_amis = new QCheckBox(u"Prévenir vos amis de votre arrivée"_s, group_chat);
    check_amis->setObjectName(u"check_amis"_s);
    check_amis->setChecked(true);
    auto *chatForm = new QFormLayout(group_chat);
    chatForm->addRow(u"Rejoindre le salon :"_s, text_salon);
    chatForm->addRow(u"Status :"_s, text_status);
    chatForm->addRow(check_amis);

    group_id_rapide1 = new QGroupBox(u" Identification rapide"_s, this);
    group_id_rapide1->setObjectName(u"group_id_rapide1"_s);
    list_id_rapide = new QListWidget(group_id_rapide1);
    list_id_rapide->setObjectName(u"list_id_rapide"_s);
    list_id_rapide->setItemDelegate(new IdentityItemDelegate(list_id_rapide));
    list_id_rapide->setSortingEnabled(true);
    list_id_rapide->setWordWrap(true);
    list_id_rapide->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    btn_useid = new QPushButton(u"Utiliser"_s, group_id_rapide1);
    btn_useid->setObjectName(u"btn_useid"_s);
    btn_useid->setToolTip(u"Valider les modifications"_s);
    btn_saveid = new QPushButton(u"Sauver"_s, group_id_rapide1);
    btn_saveid->setObjectName(u"btn_saveid"_s);
    btn_saveid->setToolTip(u"Sauvegarder les modifications"_s);
    btn_delid = new QPushButton(u"Effacer"_s, group_id_rapide1);
    btn_delid->setObjectName(u"btn_delid"_s);
    btn_delid->setToolTip(u"Effacer le compte sélectionné"_s);
    Mail_bouton = new QPushButton(u"Mail"_s, group_id_rapide1);
    Mail_bouton->setObjectName(u"Mail_bouton"_s);
    Mail_bouton->setToolTip(u"Accedez a votre boite mail"_s);
    Mail_bouton->setEnabled(false);
    auto *idButtons = new QHBoxLayout;
    idButtons->addWidget(btn_useid);
    idButtons->addWidget(btn_saveid);
    idButtons->addWidget(btn_delid);
    idButtons->addWidget(Mail_bouton);
    auto *rapide = new QVBoxLayout(group_id_rapide1);
    rapide->addWidget(list_id_rapide, 1);
    rapide->addLayout(idButtons);

    btn_propriete_connex = new QPushButton(u"Propriétés de la connexion"_s, this);
    btn_propriete_connex->setObjectName(u"btn_propriete_connex"_s);
    btn_connex = new QPushButton(u"Connexion à Caramail"_s, this);
    btn_connex->setObjectName(u"btn_connex"_s);
    btn_connex->setDefault(true);

    auto *left = new QVBoxLayout;
    left->addWidget(group_id);
    left->addWidget(group_ASV);
    left->addWidget(group_chat);
    auto *right = new QVBoxLayout;
    right->addWidget(group_id_rapide1, 1);
    right->addWidget(btn_propriete_connex);
    right->addWidget(btn_connex);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);

    // Typing a pseudo copies it into the alias box, so a new account's alias starts out equal to
    // its pseudo.
    connect(text_pseudo, &QLineEdit::textEdited, this, &Tform_connex::text_pseudoChange);
    // Enter in any edit is swallowed and connects.
    for (QLineEdit *e :
         {text_pseudo, text_alias->lineEdit(), text_pass, text_age, text_ville, text_salon, text_status})
        connect(e, &QLineEdit::returnPressed, this, &Tform_connex::btn_connexClick);
    connect(btn_useid, &QPushButton::clicked, this, &Tform_connex::btn_useidClick);
    // The double-clicked item is not passed on; the slot reads the list's current item instead.
    connect(list_id_rapide, &QListWidget::itemDoubleClicked, this, &Tform_connex::btn_useidClick);
    connect(btn_saveid, &QPushButton::clicked, this, &Tform_connex::btn_saveidClick);
    connect(btn_delid, &QPushButton::clicked, this, &Tform_connex::btn_delidClick);
    connect(btn_propriete_connex, &QPushButton::clicked, this, &Tform_connex::btn_propriete_connexClick);
    connect(btn_connex, &QPushButton::clicked, this, &Tform_connex::btn_connexClick);
}

Tform_connex::LastUsed Tform_connex::lastUsed()
{
    // Returns a copy, so callers cannot change the shared values through it.
    return last();
}

void Tform_connex::resetLastUsed()
{
    // Resets to empty strings and sexIndex -1. A form already shown keeps its fields, since
    // FormShow runs only on a form's first show.
    last() = LastUsed();
}

void Tform_connex::focusForTab(bool)
{
    // The login flag is ignored; the pseudo field always takes the focus.
    text_pseudo->setFocus();
}

void Tform_connex::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_shown lets FormShow run once per form, so hiding and showing it again keeps whatever the
    // user has typed since.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void Tform_connex::FormShow()
{
    // The password and both checkboxes are not part of LastUsed, so they keep their current state.
    const LastUsed &l = last();
    text_pseudo->setText(l.pseudo);
    text_alias->setEditText(l.alias);
    text_age->setText(l.age);
    combo_sexe->setCurrentIndex(l.sexIndex);
    text_ville->setText(l.ville);
    text_salon->setText(l.salon);
    text_status->setText(l.status);
}

void Tform_connex::FillIdentityList()
{
    // Sorting is off while filling, so the list is not re-sorted after each addItem. Updates are
    // off so it repaints once; it is sorted once at the end.
    list_id_rapide->setUpdatesEnabled(false);
    list_id_rapide->setSortingEnabled(false);
    list_id_rapide->clear();
    for (const QString &alias : m_store.aliases()) {
        const TSavedIdentity id = m_store.load(alias);
        list_id_rapide->addItem(IdentityStore::itemHtml(id));
        // As the list is read, the two boxes follow each identity: they end on the last one.
        PassCheck->setChecked(id.HasPassword);
        check_amis->setChecked(id.Amis);
    }
    list_id_rapide->setSortingEnabled(true);
    list_id_rapide->sortItems();
    list_id_rapide->setUpdatesEnabled(true);
}

bool Tform_connex::selectIdentity(const QString &alias)
{
    // Compares the alias read back from each item's text. The first match becomes the current row,
    // counted in the list's sorted order.
    for (int i = 0; i < list_id_rapide->count(); ++i) {
        if (IdentityStore::aliasFromItem(list_id_rapide->item(i)->text()) == alias) {
            list_id_rapide->setCurrentRow(i);
            return true;
        }
    }
    return false;
}

QString Tform_connex::selectedAlias() const
{
    const QListWidgetItem *item = list_id_rapide->currentItem();
    // A current item that is not selected counts as no selection, so the use and delete buttons
    // then act on nothing.
    return item && item->isSelected() ? IdentityStore::aliasFromItem(item->text()) : QString();
}

void Tform_connex::text_pseudoChange(const QString &text)
{
    // Only the user's own typing reaches here (textEdited), never a load by the program.
    text_alias->setEditText(text);
}

void Tform_connex::btn_useidClick()
{
    // An empty selection, or an alias the store no longer holds, does nothing. Each load takes a
    // new request number, and the callback drops any answer whose number is not the latest, so
    // only the newest load fills the fields.
    const QString alias = selectedAlias();
    if (alias.isEmpty() || !m_store.contains(alias))
        return;
    const TSavedIdentity id = m_store.load(alias);
    const int request = ++m_loadRequest;
    m_loading = true;
    btn_useid->setEnabled(false);
    // The fields change all at once, when the password is known: at once for a password kept in
    // ID.qel, on the keyring's answer otherwise.
    m_inReadCall = true;
    m_store.readPassword(
        id, this, [this, id, request](bool ok, const QString &password, const QString &error) {
            if (request != m_loadRequest)
                return;
            // m_inReadCall is cleared only after readPassword returns. An answer given before that
            // still finds it true, counts as not waited for, and emits nothing.
            const bool waited = !m_inReadCall;
            m_loading = false;
            btn_useid->setEnabled(true);
            // A failed read of a password kept in ID.qel fills nothing and asks for a new save. A
            // failed keyring read still fills the fields and asks only for the password to be
            // retyped.
            if (!ok && !id.PasswordInKeyring) {
                UiMessages::warning(
                    this, error + u"\nRetapez le mot de passe puis sauvegardez l'identité à nouveau."_s);
            } else {
                showIdentity(id, password);
                if (!ok)
                    UiMessages::warning(this, error + u"\nRetapez le mot de passe."_s);
            }
            if (waited)
                emit keyringAnswered();
        });
    m_inReadCall = false;
}

void Tform_connex::showIdentity(const TSavedIdentity &id, const QString &password)
{
    // Sets every field, the password and both checkboxes included, then puts the focus on the
    // password field.
    text_pseudo->setText(id.Pseudo);
    text_alias->setEditText(id.Alias);
    text_age->setText(id.Age);
    combo_sexe->setCurrentIndex(IdentityStore::sexIndex(id.Sexe));
    text_ville->setText(id.Ville);
    text_salon->setText(id.Salon);
    text_status->setText(id.Status);
    text_pass->setText(password);
    PassCheck->setChecked(id.HasPassword);
    check_amis->setChecked(id.Amis);
    text_pass->setFocus();
}

void Tform_connex::btn_saveidClick()
{
    // Pseudo and alias are both required. The store keys its identities by alias, as contains,
    // load and removeIdentity show.
    if (text_pseudo->text().isEmpty() || text_alias->currentText().isEmpty()) {
        UiMessages::warning(this, u"Veuillez indiquez au minimum votre nom d'utilisateur Caramail ainsi que "
                                  u"votre alias"_s);
        text_pseudo->setFocus();
        return;
    }
    // While a save waits for its callback, further saves do nothing; the button is disabled as
    // well.
    if (m_saving)
        return;
    TSavedIdentity id;
    id.Alias = text_alias->currentText();
    id.Pseudo = text_pseudo->text();
    id.Age = text_age->text();
    // With no sex chosen, index -1, an empty Sexe is stored rather than the combo's text.
    id.Sexe = combo_sexe->currentIndex() >= 0 ? combo_sexe->currentText() : QString();
    id.Ville = text_ville->text();
    id.Salon = text_salon->text();
    id.Status = text_status->text();
    id.Amis = check_amis->isChecked();
    m_saving = true;
    btn_saveid->setEnabled(false);
    // A refused write is reported by the main window's file error handler. With a keyring the list
    // is refilled once the keyring has answered.
    m_inSaveCall = true;
    // The password and whether to keep it go apart from the identity. The callback ignores its
    // result: whether or not the write succeeded, it re-enables the button and refills the list.
    m_store.saveIdentity(id, PassCheck->isChecked(), text_pass->text(), this, [this](bool) {
        // m_inSaveCall is still true for an answer given inside saveIdentity. Only a later answer
        // counts as waited for and emits keyringAnswered.
        const bool waited = !m_inSaveCall;
        m_saving = false;
        btn_saveid->setEnabled(true);
        FillIdentityList();
        if (waited)
            emit keyringAnswered();
    });
    m_inSaveCall = false;
}

void Tform_connex::setPasswordVault(IPasswordVault *vault)
{
    m_store.setVault(vault);
}

void Tform_connex::btn_delidClick()
{
    const QString alias = selectedAlias();
    if (alias.isEmpty())
        return;
    if (!UiMessages::question(this, u"Etes vous sur de vouloir éffacer ce compte ?"_s))
        return;
    m_store.removeIdentity(alias);
    // Rebuilding the list also resets both checkboxes to the last identity read, as
    // FillIdentityList does on every fill.
    FillIdentityList();
}

void Tform_connex::btn_propriete_connexClick()
{
    emit PreferencesRequested(1);
}

TConnexForm Tform_connex::formValues() const
{
    // Raw field values, not cut to any length; SexIndex is -1 when no sex is chosen.
    TConnexForm f;
    f.Pseudo = text_pseudo->text();
    f.Alias = text_alias->currentText();
    f.Pass = text_pass->text();
    f.Age = text_age->text();
    f.SexIndex = combo_sexe->currentIndex();
    f.Ville = text_ville->text();
    f.Salon = text_salon->text();
    f.Status = text_status->text();
    f.Amis = check_amis->isChecked();
    return f;
}

void Tform_connex::btn_connexClick()
{
    // Emitted before any check, so the main window resets even when the connection then stops for
    // a missing session, config or credential.
    emit ConnectStarting();

    const TConnexForm form = formValues();
    LastUsed &l = last();
    // Values are cut before being kept: 32 for pseudo and alias, 5 for age, 25 for town, 48 for
    // room and 80 for status. A 40-character pseudo, for example, is kept as its first 32
    // characters.
    l.pseudo = form.Pseudo.left(32);
    l.alias = form.Alias.left(32);
    l.age = form.Age.left(5);
    l.sexIndex = form.SexIndex;
    l.ville = form.Ville.left(25);
    l.salon = form.Salon.left(48);
    l.status = form.Status.left(80);

    // Without a session or config the values are still recorded, but nothing connects.
    if (!m_session || !m_config)
        return;
    ConnexSettings::fillIdentity(form, m_session->Identity());
    if (ConnexSettings::missingCredentials(m_session->Identity())) {
        UiMessages::information(this, u"Vous n'avez pas spécifié de pseudo ou de mot de passe dans la "
                                      u"configuration de Orbelia."_s);
        return;
    }

    // Server settings go from the config into the session only once the credentials are known to
    // be present.
    ConnexSettings::applyServers(*m_config, *m_session);

    // The session is kept in a local first. After ReleaseRequested, when the main window forgets
    // and releases this form, only that local is used and no member of the form is touched.
    TCaramail *session = m_session;
    emit ReleaseRequested();
    // An existing connection is closed before Connect starts a new one.
    if (session->IsConnected())
        session->Disconnect();
    session->Connect(30000);
}

void Tform_connex::setWebServices(WebAccountServices *web)
{
    m_web = web;
    // Both buttons follow whether services are set. Qt::UniqueConnection lets this be called again
    // without doubling the click handlers. The handlers also return at once when m_web is null.
    ButonAlias->setEnabled(m_web != nullptr);
    Mail_bouton->setEnabled(m_web != nullptr);
    connect(ButonAlias, &QPushButton::clicked, this, &Tform_connex::ButonAliasClick, Qt::UniqueConnection);
    connect(Mail_bouton, &QPushButton::clicked, this, &Tform_connex::MailClick, Qt::UniqueConnection);
}

void Tform_connex::MailClick()
{
    if (!m_web || !m_session)
        return;
    if (text_pseudo->text().isEmpty()) {
        UiMessages::warning(this, u"Vous devez d'abord séléctionner un compte"_s);
        return;
    }
    if (text_pass->text().isEmpty()) {
        UiMessages::warning(this, u"Vous devez d'abord entrer votre mot de pass"_s);
        return;
    }
    // Another account may be typed here: the next page logs in to the web again.
    m_web->ForgetCredentials();
    // The typed pseudo and password, cut to 32 and 16 characters, overwrite the session's
    // identity, because MailboxRequested opens the mailbox of the account held there.
    m_session->Identity().setPseudo(text_pseudo->text().left(32));
    m_session->Identity().setPass(text_pass->text().left(16));
    Mail_bouton->setEnabled(false);
    emit MailboxRequested();
    Mail_bouton->setEnabled(true);
}

void Tform_connex::ButonAliasClick()
{
    if (!m_web)
        return;
    if (text_pseudo->text().isEmpty()) {
        UiMessages::warning(this, u"Vous devez d'abord entrer un pseudo!"_s);
        return;
    }
    if (text_pass->text().isEmpty()) {
        UiMessages::warning(this, u"Vous devez d'abord entrer un mot de pass!"_s);
        return;
    }
    // The title is saved and replaced with a wait message; the callback puts the saved title back.
    const QString caption = windowTitle();
    setWindowTitle(u"*** Patientez, récuperation des Alias en cours... ***"_s);
    ButonAlias->setEnabled(false);
    // The alias list is emptied first, so the fetched aliases replace the old ones instead of
    // adding to them.
    text_alias->clear();
    // QPointer lets the callback see that the form was deleted before the answer came; in that
    // case it does nothing.
    QPointer<Tform_connex> self(this);
    m_web->FetchAliases(text_pseudo->text(), text_pass->text(),
                        [self, caption](std::optional<QStringList> aliases) {
                            if (!self)
                                return;
                            self->ButonAlias->setEnabled(true);
                            self->setWindowTitle(caption);
                            // A failed fetch (no value) and an empty list are treated alike: the
                            // pseudo becomes the alias and a warning is shown.
                            if (aliases && !aliases->isEmpty()) {
                                self->text_alias->addItems(*aliases);
                                self->text_alias->setCurrentIndex(0);
                            } else {
                                self->text_alias->setEditText(self->text_pseudo->text());
                                UiMessages::warning(self, u"Service des Alias indisponible sur ce compte!"_s);
                            }
                        });
}
