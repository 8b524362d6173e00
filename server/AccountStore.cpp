/*
 * Keeps the accounts in a hash keyed by the folded, trimmed name, filled by builtIn or by parsing
 * INI-style text in fromText; fromFile only adds opening the file and a size cap. Lookups, adds,
 * buddies and bans all go through the same key function, so names that fold alike are one account
 * and a later add replaces the earlier one. Password checks always end in constantTimeEquals,
 * whether the name is unknown, the account stores a salted SHA-256 string or a clear password.
 */
#include "AccountStore.h"

#include "CodePage.h"
#include "TextUtils.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Every lookup and insertion trims and folds the name the same way, so surrounding spaces never
// make a different account.
QString key(const QString &name)
{
    return TextUtils::foldText(name.trimmed());
}

// Runs over the longer array, padding the shorter with zero bytes, and ORs every difference
// instead of stopping early; a length mismatch alone sets diff to 1, so "ab" against "ab\0" is
// still unequal.
bool constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    const qsizetype n = qMax(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a.at(i)) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b.at(i)) : 0;
        diff |= static_cast<unsigned char>(x ^ y);
    }
    return diff == 0;
}

// Trims each comma-separated item, drops empty ones and any later item equal to an earlier one
// ignoring case, keeping the first spelling: " Bob, bob ,,alice" gives Bob and alice.
QStringList splitList(const QString &value)
{
    QStringList out;
    for (const QString &item : value.split(u',')) {
        const QString t = item.trimmed();
        if (!t.isEmpty() && !out.contains(t, Qt::CaseInsensitive))
            out.append(t);
    }
    return out;
}

// Only 1, true, yes or oui in any case count as set; any other text, an empty one included, gives
// false.
bool flag(const QString &value)
{
    const QString v = value.trimmed().toLower();
    return v == "1"_L1 || v == "true"_L1 || v == "yes"_L1 || v == "oui"_L1;
}

// Names end up in chat lines and pages: no tabs, line breaks or control characters.
QString cleanName(const QString &text, int max)
{
    QString out;
    for (const QChar ch : text) {
        if (ch.unicode() >= 0x20 && ch != u'\x7f')
            out.append(ch);
    }
    // Control characters are dropped first, then the rest is trimmed, then cut to max characters.
    return out.trimmed().left(max);
}

} // namespace

AccountStore AccountStore::builtIn()
{
    AccountStore store;
    store.add({u"demo"_s,
               u"demo"_s,
               {},
               {u"demo"_s},
               u"30"_s,
               u'M',
               u"Paris"_s,
               {u"alice"_s, u"bob"_s},
               false,
               false});
    store.add({u"alice"_s,
               u"alice"_s,
               {},
               {u"alice"_s, u"lili"_s},
               u"25"_s,
               u'F',
               u"Lyon"_s,
               {u"bob"_s, u"demo"_s},
               false,
               false});
    store.add({u"bob"_s,
               u"bob"_s,
               {},
               {u"bob"_s, u"bobby"_s},
               u"34"_s,
               u'M',
               u"Marseille"_s,
               {u"alice"_s, u"demo"_s},
               false,
               false});
    return store;
}

// error must point to a string, since every failure here and in fromText writes to it; files over
// 16 MiB are refused before reading.
std::optional<AccountStore> AccountStore::fromFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"cannot read the accounts file "_s + path + u": "_s + file.errorString();
        return std::nullopt;
    }
    if (file.size() > 16 * 1024 * 1024) {
        *error = u"accounts file too large: "_s + path;
        return std::nullopt;
    }
    return fromText(file.readAll(), error);
}

std::optional<AccountStore> AccountStore::fromText(const QByteArray &bytes, QString *error)
{
    // One invalid UTF-8 sequence makes the whole file be read again as Windows-1252, so a single
    // encoding applies to all of it.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = CodePage::fromWindows1252(bytes);
    else
        text = CodePage::normalized(text);

    AccountStore store;
    Account current;
    bool inSection = false;
    // Runs when a new header starts and once at the end; a section whose cleaned name is empty,
    // such as "[]", is dropped with all its keys.
    auto flush = [&] {
        if (inSection && !current.pseudo.isEmpty())
            store.add(current);
    };
    int lineNo = 0;
    // Trimming each line also removes the '\r' of a CRLF ending.
    for (QString line : text.split(u'\n')) {
        ++lineNo;
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']')) {
                *error = u"line %1: malformed section"_s.arg(lineNo);
                return std::nullopt;
            }
            flush();
            current = Account();
            current.pseudo = cleanName(line.mid(1, line.size() - 2), 32);
            inSection = true;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // A key line needs text before '=' and a header above it; "=x" or a key before the first
        // header fails the whole file.
        if (eq <= 0 || !inSection) {
            *error = u"line %1: expected key=value inside a section"_s.arg(lineNo);
            return std::nullopt;
        }
        const QString name = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (name == "password"_L1) {
            current.password = value;
        } else if (name == "passwordhash"_L1) {
            current.passwordHash = value;
        } else if (name == "aliases"_L1) {
            // A later aliases line replaces the earlier list; duplicates are removed before
            // cleaning.
            current.aliases.clear();
            for (const QString &a : splitList(value))
                current.aliases.append(cleanName(a, 32));
        } else if (name == "age"_L1) {
            current.age = cleanName(value, 5);
        } else if (name == "sex"_L1) {
            const QString v = value.toUpper();
            // H counts as M; anything but M, H or F, empty included, gives X.
            current.sex = v == "M"_L1 || v == "H"_L1 ? u'M' : v == "F"_L1 ? u'F' : u'X';
        } else if (name == "city"_L1) {
            current.city = cleanName(value, 25);
        } else if (name == "buddies"_L1) {
            current.buddies = splitList(value);
        } else if (name == "moderator"_L1) {
            current.moderator = flag(value);
        } else if (name == "banned"_L1) {
            current.banned = flag(value);
        } else if (name == "mails"_L1) {
            // Non-integer text keeps the default of 1; otherwise 99 gives 50 and -3 gives 0.
            bool ok = false;
            const int n = value.toInt(&ok);
            if (ok)
                current.mails = std::clamp(n, 0, 50);
        }
        // unknown keys are ignored: newer files stay readable
    }
    // The last section has no following header, so it is stored here.
    flush();
    if (store.size() == 0) {
        *error = u"no account in the accounts file"_s;
        return std::nullopt;
    }
    return store;
}

void AccountStore::add(const Account &account)
{
    // An empty alias list gets the account's own name, so the list is never empty after add.
    Account a = account;
    if (a.aliases.isEmpty())
        a.aliases.append(a.pseudo);
    m_accounts.insert(key(a.pseudo), a);
}

const Account *AccountStore::find(const QString &pseudo) const
{
    // The pointer points into the hash, so an add may move the entry it points to.
    const auto it = m_accounts.constFind(key(pseudo));
    return it == m_accounts.constEnd() ? nullptr : &it.value();
}

const Account *AccountStore::findByNickname(const QString &nickname) const
{
    // An account name wins over aliases; otherwise all aliases are scanned, and an alias shared by
    // two accounts returns whichever comes first in hash order.
    if (const Account *a = find(nickname))
        return a;
    const QString k = key(nickname);
    for (const Account &a : m_accounts) {
        for (const QString &alias : a.aliases) {
            if (key(alias) == k)
                return &a;
        }
    }
    return nullptr;
}

QString AccountStore::hashPassword(const QString &salt, const QString &password)
{
    // Salt then password are encoded as Windows-1252 and hashed; the digest becomes lowercase hex,
    // so salt "s1" gives "sha256:s1:" plus 64 hex digits.
    const QByteArray digest =
        QCryptographicHash::hash(CodePage::toWindows1252(salt + password), QCryptographicHash::Sha256);
    return u"sha256:"_s + salt + u':' + QString::fromLatin1(digest.toHex());
}

const Account *AccountStore::authenticate(const QString &pseudo, const QString &password) const
{
    const Account *a = find(pseudo);
    // Compare against something even for an unknown name, so timing tells nothing.
    const QByteArray given = CodePage::toWindows1252(password);
    if (!a) {
        // The result is discarded; the comparison runs only so an unknown name costs about as much
        // as a wrong password.
        constantTimeEquals(given, QByteArrayLiteral("no-such-account-password"));
        return nullptr;
    }
    if (!a->passwordHash.isEmpty()) {
        // The stored string must split into exactly three parts with "sha256" first, so a salt
        // containing ':' cannot log in; the rebuilt string is compared whole, so stored hex must
        // be lowercase. The clear password is not consulted here.
        const QStringList parts = a->passwordHash.split(u':');
        if (parts.size() != 3 || parts.at(0) != "sha256"_L1)
            return nullptr;
        const QString expected = hashPassword(parts.at(1), password);
        return constantTimeEquals(expected.toLatin1(), a->passwordHash.toLatin1()) ? a : nullptr;
    }
    if (a->password.isEmpty())
        return nullptr; // an account without a password cannot log in
    return constantTimeEquals(given, CodePage::toWindows1252(a->password)) ? a : nullptr;
}

bool AccountStore::addBuddy(const QString &pseudo, const QString &buddy)
{
    auto it = m_accounts.find(key(pseudo));
    const Account *b = find(buddy);
    // Fails for an unknown account, unknown buddy or the account itself; the buddy's stored name
    // is added, and an existing buddy still returns true.
    if (it == m_accounts.end() || !b || key(b->pseudo) == it.key())
        return false;
    if (!it->buddies.contains(b->pseudo, Qt::CaseInsensitive))
        it->buddies.append(b->pseudo);
    return true;
}

bool AccountStore::setBanned(const QString &pseudo, bool banned)
{
    auto it = m_accounts.find(key(pseudo));
    if (it == m_accounts.end())
        return false;
    it->banned = banned;
    return true;
}

bool AccountStore::nicknameAllowed(const QString &pseudo, const QString &nickname) const
{
    const Account *owner = findByNickname(nickname);
    // An unowned nickname is allowed, an owned one only to its owner: with the built-in set, bob
    // asking for "lili" is refused, alice is allowed.
    return !owner || key(owner->pseudo) == key(pseudo);
}
