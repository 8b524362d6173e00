#pragma once

#include "PasswordCipher.h"

#include <QString>
#include <QStringList>

// One saved identity of ID.qel (one section per identity, named after the alias).
struct TSavedIdentity {
    QString Alias;
    QString Pseudo;                              // 32 characters kept
    QString Age;                                 // 5
    QString Sexe = QStringLiteral("Inconnu");    // "Homme", "Femme" or "Inconnu" (7)
    QString Ville;                               // 25
    QString Salon;                               // 48
    QString Status = QStringLiteral("en ligne"); // 80
    bool HasPassword = false;                    // a password key is stored
    QString PasswordHex;                         // the stored enciphered password
    bool Amis = true;                            // friends are told of the arrival
};

// The saved identities of the connection dialog, in ID.qel of the data folder. Every call is one
// complete read or write of the file.
class IdentityStore
{
public:
    IdentityStore(QString folder, PasswordCipher cipher);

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
    QString m_folder;
    PasswordCipher m_cipher;
    QString m_lastError;
};
