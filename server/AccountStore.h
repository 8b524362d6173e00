#pragma once

#include "Account.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The accounts of the service: read from an INI file (one section per account) or the built-in demo
// set. Passwords are compared in constant time and never logged.
//
//   [alice]
//   password=alice          (or passwordhash=sha256:SALT:HEX)
//   aliases=alice,lili
//   age=25
//   sex=F                   (M, F or X)
//   city=Paris
//   buddies=bob,demo
//   moderator=0
//   banned=0
class AccountStore
{
public:
    // The built-in set: demo/demo, alice/alice, bob/bob, buddies of one another.
    static AccountStore builtIn();
    // Reads an accounts file (UTF-8, or Windows-1252 when not valid UTF-8). nullopt + error on failure.
    static std::optional<AccountStore> fromFile(const QString &path, QString *error);
    static std::optional<AccountStore> fromText(const QByteArray &bytes, QString *error);

    void add(const Account &account);
    QList<Account> all() const { return m_accounts.values(); }
    int size() const { return int(m_accounts.size()); }

    // The account of that name (case-insensitive), or nullptr.
    const Account *find(const QString &pseudo) const;
    // The account whose name or one of whose aliases is that nickname (case-insensitive).
    const Account *findByNickname(const QString &nickname) const;
    // The account when the name and password match; nullptr otherwise.
    const Account *authenticate(const QString &pseudo, const QString &password) const;
    // Adds a buddy to an account (no duplicates); false when either is unknown.
    bool addBuddy(const QString &pseudo, const QString &buddy);
    // Bans or clears an account (its next chat session is refused with 13); false when unknown.
    bool setBanned(const QString &pseudo, bool banned);
    // Whether a chat nickname may be used by that account: not the name or alias of another account.
    bool nicknameAllowed(const QString &pseudo, const QString &nickname) const;

    static QString hashPassword(const QString &salt, const QString &password);

private:
    QHash<QString, Account> m_accounts; // key: folded pseudo
};
