#pragma once

#include "IPasswordVault.h"
#include "PasswordCipher.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// One saved identity of ID.qel (one section per identity, named after the alias).
struct TSavedIdentity {
    QString Alias;
    QString Pseudo;                              // 32 characters kept
    QString Age;                                 // 5
    QString Sexe = QStringLiteral("Inconnu");    // "Homme", "Femme" or "Inconnu" (7)
    QString Ville;                               // 25
    QString Salon;                               // 48
    QString Status = QStringLiteral("en ligne"); // 80
    bool HasPassword = false;                    // a password is saved (in the file or the keyring)
    QString PasswordHex;                         // the stored enciphered password
    bool PasswordInKeyring = false;              // the saved password is in the desktop's keyring
    bool Amis = true;                            // friends are told of the arrival
};

// The saved identities of the connection dialog, in ID.qel of the data folder. Every call is one
// complete read or write of the file.
//
// Saved passwords: with a keyring (setVault), a saved password goes into the keyring under
// keyringKey(alias) and the identity's section holds no "password" key, only the marker
// "trousseau=1". A reader that does not know the marker sees an identity without a saved password.
// Identities saved with the enciphered "password" key keep working, and move to the keyring the
// next time they are saved. Without a keyring, or when it fails, the password is enciphered in
// ID.qel as always. When a section holds both keys (an older program saved a password since), the
// enciphered one is the newer and wins.
class IdentityStore
{
public:
    IdentityStore(QString folder, PasswordCipher cipher);

    // The keyring, or none (nullptr). It must outlive the store.
    void setVault(IPasswordVault *vault) { m_vault = vault; }
    IPasswordVault *vault() const { return m_vault; }
    // The key of an identity's password in the keyring: the alias and the data folder, so that two
    // data folders never share an entry.
    QString keyringKey(const QString &alias) const;

    // The saved password of an identity. done is called exactly once: at once when the answer needs
    // no keyring, later (on this thread) when it does; not at all once context is destroyed. The
    // context is the store's owner (or something that goes before it).
    using PasswordDone = std::function<void(bool ok, const QString &plain, const QString &error)>;
    void readPassword(const TSavedIdentity &identity, QObject *context, PasswordDone done);

    // Saves an identity, its password into the keyring when there is one (see the class comment).
    // done(ok) is called exactly once, at once without a keyring; ok is false only when ID.qel
    // cannot be written (lastError() names it). A keyring that fails is not an error: the password
    // is then enciphered in ID.qel.
    using SaveDone = std::function<void(bool ok)>;
    void saveIdentity(const TSavedIdentity &identity, bool storePassword, const QString &plainPassword,
                      QObject *context, SaveDone done);
    // Forgets an identity: its section, and its keyring entry when it has one.
    bool removeIdentity(const QString &alias);

    QString fileName() const;

    // The aliases of the saved identities, in file order.
    QStringList aliases() const;
    bool contains(const QString &alias) const;
    // The identity saved under an alias (defaults when absent).
    TSavedIdentity load(const QString &alias) const;
    // The password of a saved identity: true with an empty text when none is stored; false with a
    // French message when the stored text cannot be deciphered.
    bool password(const TSavedIdentity &identity, QString &plain, QString *error = nullptr) const;

    // Writes an identity under its alias (an existing section of that alias is overwritten). With
    // storePassword the password is stored enciphered, otherwise any stored password is removed.
    // Returns false when the file cannot be written (lastError() names it).
    bool save(const TSavedIdentity &identity, bool storePassword, const QString &plainPassword);
    bool remove(const QString &alias);

    QString lastError() const { return m_lastError; }

    // The list item of an identity: HTML with every value escaped.
    static QString itemHtml(const TSavedIdentity &identity);
    // The alias of a list item: the text between its first "<b>" and its "</b>", unescaped.
    static QString aliasFromItem(const QString &html);
    // The sex choice of a stored text: "Homme" 0, "Femme" 1, anything else 2.
    static int sexIndex(const QString &text);
    static QString sexText(int index);

private:
    // Writes the section; password: "cipher" the enciphered key, "keyring" the marker, "none" neither.
    enum class PasswordPlace { None, Cipher, Keyring };
    bool write(const TSavedIdentity &identity, PasswordPlace place, const QString &plainPassword);

    QString m_folder;
    PasswordCipher m_cipher;
    IPasswordVault *m_vault = nullptr;
    QString m_lastError;
};
