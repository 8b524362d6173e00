#pragma once

#include "IPasswordVault.h"

#include <QString>

// The desktop's keyring (the Secret Service of the session bus, through QtKeychain) as the place of
// saved passwords. Never falls back to a file of its own: without a keyring every request fails,
// and the caller keeps the password its own way.
class KeychainVault : public IPasswordVault
{
public:
    static constexpr const char16_t *ServiceName = u"Orbelia";

    explicit KeychainVault(QString service = QString::fromUtf16(ServiceName));

    void readPassword(const QString &key, QObject *context, ReadDone done) override;
    void writePassword(const QString &key, const QString &password, QObject *context, Done done) override;
    void removePassword(const QString &key, QObject *context, Done done) override;

private:
    QString m_service;
};
