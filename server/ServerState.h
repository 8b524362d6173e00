#pragma once

#include <QString>

class AccountStore;

// What the service keeps between runs in its state folder (--state-dir): the buddies added through
// the web pages. One line per account, fields separated by tabs (names hold no control characters):
//   account<TAB>buddy<TAB>buddy...
class ServerState
{
public:
    explicit ServerState(const QString &folder);

    bool enabled() const { return !m_folder.isEmpty(); }
    QString buddiesPath() const;
    // Adds the saved buddies to the accounts; a missing file is no error.
    bool load(AccountStore *accounts, QString *error) const;
    // Writes every account's buddies, atomically.
    bool save(const AccountStore &accounts, QString *error) const;

private:
    QString m_folder;
};
