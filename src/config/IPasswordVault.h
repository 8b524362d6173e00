#pragma once

#include <QString>

#include <functional>

class QObject;

// Where saved passwords can be kept outside ID.qel: the desktop's keyring. Every request is
// asynchronous and ends in exactly one call of its callback, on the thread that asked, never
// before the request returns; the callback is dropped when the context object is destroyed first
// (a null context: the callback always runs).
class IPasswordVault
{
public:
    virtual ~IPasswordVault() = default;

    using ReadDone = std::function<void(bool ok, const QString &password, const QString &error)>;
    using Done = std::function<void(bool ok, const QString &error)>;

    virtual void readPassword(const QString &key, QObject *context, ReadDone done) = 0;
    virtual void writePassword(const QString &key, const QString &password, QObject *context, Done done) = 0;
    virtual void removePassword(const QString &key, QObject *context, Done done) = 0;
};
