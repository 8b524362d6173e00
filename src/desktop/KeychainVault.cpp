#include "KeychainVault.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <qt6keychain/keychain.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Starts a job (it deletes itself once finished). The handler reads the job when it ends and gives
// back the callback to run, which always runs later from the event loop (some jobs end inside
// start()), and only while the context lives.
template <typename Job, typename Handler> void run(Job *job, QObject *context, Handler handler)
{
    job->setAutoDelete(true);
    // A keyring that cannot be reached must fail, never write the password somewhere in clear.
    job->setInsecureFallback(false);
    const bool guarded = context != nullptr;
    QPointer<QObject> guard(context);
    QObject::connect(job, &QKeychain::Job::finished, job, [job, guarded, guard, handler](QKeychain::Job *) {
        std::function<void()> callback = handler(job);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guarded, guard, callback] {
                if (!guarded || guard)
                    callback();
            },
            Qt::QueuedConnection);
    });
    job->start();
}

QString errorText(const QKeychain::Job *job)
{
    return job->errorString().isEmpty() ? u"erreur %1"_s.arg(int(job->error())) : job->errorString();
}

} // namespace

KeychainVault::KeychainVault(QString service)
    : m_service(std::move(service))
{
}

void KeychainVault::readPassword(const QString &key, QObject *context, ReadDone done)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    run(job, context, [done](QKeychain::ReadPasswordJob *j) -> std::function<void()> {
        if (j->error() == QKeychain::NoError)
            return [done, text = j->textData()] { done(true, text, QString()); };
        return [done, error = errorText(j)] { done(false, QString(), error); };
    });
}

void KeychainVault::writePassword(const QString &key, const QString &password, QObject *context, Done done)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(password);
    run(job, context, [done](QKeychain::WritePasswordJob *j) -> std::function<void()> {
        const bool ok = j->error() == QKeychain::NoError;
        return [done, ok, error = ok ? QString() : errorText(j)] { done(ok, error); };
    });
}

void KeychainVault::removePassword(const QString &key, QObject *context, Done done)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    run(job, context, [done](QKeychain::DeletePasswordJob *j) -> std::function<void()> {
        // An entry that is not there is as removed as it gets.
        const bool ok = j->error() == QKeychain::NoError || j->error() == QKeychain::EntryNotFound;
        return [done, ok, error = ok ? QString() : errorText(j)] { done(ok, error); };
    });
}
