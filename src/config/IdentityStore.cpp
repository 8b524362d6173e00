/*
 * Keeps saved chat identities as sections of ID.qel in a given folder, reading and writing them
 * through IniFile. Each saved password goes either enciphered into the file by PasswordCipher or
 * into an optional IPasswordVault. The synchronous load, save and remove each open the file
 * afresh. The asynchronous readPassword and saveIdentity consult the vault first and then write
 * the section through write, which records in one batch which of the two password places applies.
 * It also builds and parses the HTML list items shown for identities.
 */
#include "IdentityStore.h"

#include "DataFolder.h"
#include "IniFile.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

const QString kPassword = u"password"_s;
// The marker of a password kept in the keyring.
const QString kKeyring = u"trousseau"_s;

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString unescaped(QString text)
{
    text.replace(u"&lt;"_s, u"<"_s);
    text.replace(u"&gt;"_s, u">"_s);
    text.replace(u"&quot;"_s, u"\""_s);
    text.replace(u"&#39;"_s, u"'"_s);
    // "&amp;" is replaced last so that an escaped ampersand is not read twice: "&amp;lt;" becomes
    // "&lt;", not "<".
    text.replace(u"&amp;"_s, u"&"_s);
    return text;
}

} // namespace

IdentityStore::IdentityStore(QString folder, PasswordCipher cipher)
    : m_folder(std::move(folder))
    , m_cipher(std::move(cipher))
{
}

QString IdentityStore::fileName() const
{
    // Found without regard to case, so an existing "id.qel" is used.
    return DataFolder::resolve(m_folder, u"ID.qel"_s);
}

QStringList IdentityStore::aliases() const
{
    return IniFile(fileName()).readSections();
}

bool IdentityStore::contains(const QString &alias) const
{
    return IniFile(fileName()).sectionExists(alias);
}

TSavedIdentity IdentityStore::load(const QString &alias) const
{
    const IniFile ini(fileName());
    TSavedIdentity id;
    id.Alias = alias;
    // Values are cut to the same lengths that write keeps, so a hand-edited file cannot give
    // longer fields.
    id.Pseudo = ini.readString(alias, u"pseudo"_s, QString()).left(32);
    id.Age = ini.readString(alias, u"age"_s, QString()).left(5);
    id.Sexe = ini.readString(alias, u"sexe"_s, u"Inconnu"_s).left(7);
    id.Ville = ini.readString(alias, u"ville"_s, QString()).left(25);
    id.Salon = ini.readString(alias, u"salon"_s, QString()).left(48);
    id.Status = ini.readString(alias, u"status"_s, u"en ligne"_s).left(80);
    // The enciphered key wins: the keyring marker counts only when no "password" key exists.
    const bool enciphered = ini.valueExists(alias, kPassword);
    id.PasswordHex = enciphered ? ini.readString(alias, kPassword, QString()) : QString();
    id.PasswordInKeyring = !enciphered && ini.readBool(alias, kKeyring, false);
    id.HasPassword = enciphered || id.PasswordInKeyring;
    id.Amis = ini.readBool(alias, u"Amis"_s, true);
    return id;
}

bool IdentityStore::password(const TSavedIdentity &identity, QString &plain, QString *error) const
{
    // This also covers a keyring identity, whose PasswordHex is empty: it returns true with empty
    // text, so keyring passwords must go through readPassword.
    if (!identity.HasPassword || identity.PasswordHex.isEmpty()) {
        plain.clear();
        if (error)
            error->clear();
        return true;
    }
    return m_cipher.decipher(identity.PasswordHex, plain, error);
}

bool IdentityStore::save(const TSavedIdentity &identity, bool storePassword, const QString &plainPassword)
{
    return write(identity, storePassword ? PasswordPlace::Cipher : PasswordPlace::None, plainPassword);
}

bool IdentityStore::write(const TSavedIdentity &identity, PasswordPlace place, const QString &plainPassword)
{
    // One atomic write: the identity is saved whole or not at all (with the keyring marker, never an
    // enciphered copy beside the keyring's).
    IniFile::Batch batch;
    const QString &s = identity.Alias;
    batch.writeString(s, u"pseudo"_s, identity.Pseudo.left(32));
    batch.writeString(s, u"age"_s, identity.Age.left(5));
    batch.writeString(s, u"sexe"_s, identity.Sexe.left(7));
    batch.writeString(s, u"ville"_s, identity.Ville.left(25));
    batch.writeString(s, u"salon"_s, identity.Salon.left(48));
    batch.writeString(s, u"status"_s, identity.Status.left(80));
    // Each case removes the other place's key, so after the write the section holds at most one of
    // "password" and "trousseau".
    switch (place) {
    case PasswordPlace::Cipher:
        batch.writeString(s, kPassword, m_cipher.encipher(plainPassword));
        batch.deleteKey(s, kKeyring);
        break;
    case PasswordPlace::Keyring:
        batch.writeBool(s, kKeyring, true);
        batch.deleteKey(s, kPassword);
        break;
    case PasswordPlace::None:
        batch.deleteKey(s, kPassword);
        batch.deleteKey(s, kKeyring);
        break;
    }
    batch.writeBool(s, u"Amis"_s, identity.Amis);
    IniFile ini(fileName());
    const bool ok = ini.apply(batch);
    // Cleared on success, so lastError describes the latest call of write or remove.
    m_lastError = ok ? QString() : ini.lastError();
    return ok;
}

QString IdentityStore::keyringKey(const QString &alias) const
{
    return alias + u" ("_s + QDir(m_folder).absolutePath() + u')';
}

void IdentityStore::readPassword(const TSavedIdentity &identity, QObject *context, PasswordDone done)
{
    if (!identity.PasswordInKeyring) {
        QString plain;
        QString error;
        // Without the keyring marker the answer is known at once, so done runs before readPassword
        // returns.
        const bool ok = password(identity, plain, &error);
        done(ok, plain, error);
        return;
    }
    if (!m_vault) {
        done(false, QString(),
             u"Le mot de passe de cette identité est rangé dans le trousseau du bureau, "
             u"qui n'est pas disponible."_s);
        return;
    }
    m_vault->readPassword(
        keyringKey(identity.Alias), context, [done](bool ok, const QString &plain, const QString &error) {
            if (ok)
                done(true, plain, QString());
            else
                done(false, QString(),
                     u"Le mot de passe n'a pas pu être lu dans le trousseau du bureau : "_s + error);
        });
}

void IdentityStore::saveIdentity(const TSavedIdentity &identity, bool storePassword,
                                 const QString &plainPassword, QObject *context, SaveDone done)
{
    // Read before writing, since the write below may drop the marker that tells whether a keyring
    // entry exists.
    const bool wasInKeyring = load(identity.Alias).PasswordInKeyring;
    if (!storePassword || !m_vault) {
        const bool ok =
            write(identity, storePassword ? PasswordPlace::Cipher : PasswordPlace::None, plainPassword);
        // A password that is no longer saved leaves the keyring too.
        if (ok && wasInKeyring && m_vault)
            m_vault->removePassword(keyringKey(identity.Alias), context, [](bool, const QString &) {});
        done(ok);
        return;
    }
    // The keyring first; ID.qel says where the password is only once the keyring has it.
    m_vault->writePassword(
        keyringKey(identity.Alias), plainPassword, context,
        [this, identity, plainPassword, done](bool ok, const QString &) {
            // A failed keyring write falls back to the enciphered key, so the password stays saved
            // either way. If context is destroyed first, the vault drops this callback and the
            // section is not written.
            done(write(identity, ok ? PasswordPlace::Keyring : PasswordPlace::Cipher, plainPassword));
        });
}

bool IdentityStore::removeIdentity(const QString &alias)
{
    // Read before erasing the section, which holds the marker.
    const bool inKeyring = load(alias).PasswordInKeyring;
    const bool ok = remove(alias);
    if (ok && inKeyring && m_vault)
        m_vault->removePassword(keyringKey(alias), nullptr, [](bool, const QString &) {});
    return ok;
}

bool IdentityStore::remove(const QString &alias)
{
    IniFile ini(fileName());
    // Erasing an alias that is absent changes nothing and still counts as success.
    const bool ok = ini.eraseSection(alias);
    m_lastError = ok ? QString() : ini.lastError();
    return ok;
}

QString IdentityStore::itemHtml(const TSavedIdentity &id)
{
    // The alias sits in a font tag inside the only "<b>" element, which aliasFromItem relies on to
    // get it back.
    return u"<b><font color=\"#0080C0\">"_s + escaped(id.Alias) + u"</font></b><br>"_s +
           u"<li>pseudo: <font color=\"#FF0000\">"_s + escaped(id.Pseudo) + u"</font></li>"_s +
           u"<li>age : <font color=\"#FF0000\">"_s + escaped(id.Age) + u"</font>"_s +
           u" - sexe : <font color=\"#FF0000\">"_s + escaped(id.Sexe) + u"</font></li>"_s +
           u"<li>ville : <font color=\"#FF0000\">"_s + escaped(id.Ville) + u"</font></li>"_s +
           u"<li>salon : <font color=\"#FF0000\">"_s + escaped(id.Salon) + u"</font></li>"_s;
}

QString IdentityStore::aliasFromItem(const QString &html)
{
    const qsizetype start = html.indexOf(u"<b>"_s);
    if (start < 0)
        return {};
    const qsizetype end = html.indexOf(u"</b>"_s, start + 3);
    if (end < 0)
        return {};
    QString inner = html.mid(start + 3, end - start - 3);
    // The colour of the alias is markup of the item, not part of the name.
    if (inner.startsWith(u"<font"_s)) {
        // For an item of itemHtml, the text after the tag's '>' up to "</font>" is the escaped
        // alias. An alias containing '>' is stored as "&gt;", so the first '>' is the tag's own.
        const qsizetype close = inner.indexOf(u'>');
        inner = inner.mid(close + 1);
        if (inner.endsWith(u"</font>"_s))
            inner.chop(7);
    }
    return unescaped(inner);
}

int IdentityStore::sexIndex(const QString &text)
{
    if (text == u"Homme"_s)
        return 0;
    if (text == u"Femme"_s)
        return 1;
    // Any other text, an empty one included, maps to 2, which sexText turns into "Inconnu".
    return 2;
}

QString IdentityStore::sexText(int index)
{
    switch (index) {
    case 0:
        return u"Homme"_s;
    case 1:
        return u"Femme"_s;
    default:
        return u"Inconnu"_s;
    }
}
