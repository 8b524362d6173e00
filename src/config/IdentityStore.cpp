#include "IdentityStore.h"

#include "DataFolder.h"
#include "IniFile.h"

using namespace Qt::StringLiterals;

namespace {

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
    id.Pseudo = ini.readString(alias, u"pseudo"_s, QString()).left(32);
    id.Age = ini.readString(alias, u"age"_s, QString()).left(5);
    id.Sexe = ini.readString(alias, u"sexe"_s, u"Inconnu"_s).left(7);
    id.Ville = ini.readString(alias, u"ville"_s, QString()).left(25);
    id.Salon = ini.readString(alias, u"salon"_s, QString()).left(48);
    id.Status = ini.readString(alias, u"status"_s, u"en ligne"_s).left(80);
    id.HasPassword = ini.valueExists(alias, u"password"_s);
    id.PasswordHex = id.HasPassword ? ini.readString(alias, u"password"_s, QString()) : QString();
    id.Amis = ini.readBool(alias, u"Amis"_s, true);
    return id;
}

bool IdentityStore::password(const TSavedIdentity &identity, QString &plain, QString *error) const
{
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
    // One atomic write: the identity is saved whole or not at all.
    IniFile::Batch batch;
    const QString &s = identity.Alias;
    batch.writeString(s, u"pseudo"_s, identity.Pseudo.left(32));
    batch.writeString(s, u"age"_s, identity.Age.left(5));
    batch.writeString(s, u"sexe"_s, identity.Sexe.left(7));
    batch.writeString(s, u"ville"_s, identity.Ville.left(25));
    batch.writeString(s, u"salon"_s, identity.Salon.left(48));
    batch.writeString(s, u"status"_s, identity.Status.left(80));
    if (storePassword)
        batch.writeString(s, u"password"_s, m_cipher.encipher(plainPassword));
    else
        batch.deleteKey(s, u"password"_s);
    batch.writeBool(s, u"Amis"_s, identity.Amis);
    IniFile ini(fileName());
    const bool ok = ini.apply(batch);
    m_lastError = ok ? QString() : ini.lastError();
    return ok;
}

bool IdentityStore::remove(const QString &alias)
{
    IniFile ini(fileName());
    const bool ok = ini.eraseSection(alias);
    m_lastError = ok ? QString() : ini.lastError();
    return ok;
}

QString IdentityStore::itemHtml(const TSavedIdentity &id)
{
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
