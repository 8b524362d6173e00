/*
 * Keeps the buddy lists of an AccountStore in a tab-separated file under the state folder and
 * reads them back. An empty folder makes both load and save succeed without doing anything, so
 * callers need not check enabled() first. save() rewrites the whole file from the accounts that
 * have buddies. load() only adds, and leaves names it does not know to AccountStore::addBuddy.
 */
#include "ServerState.h"

#include "AccountStore.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

ServerState::ServerState(const QString &folder)
    : m_folder(folder)
{
}

QString ServerState::buddiesPath() const
{
    return m_folder + u"/buddies.tsv"_s;
}

bool ServerState::load(AccountStore *accounts, QString *error) const
{
    if (!enabled())
        return true;
    QFile file(buddiesPath());
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"cannot read "_s + buddiesPath() + u": "_s + file.errorString();
        return false;
    }
    // Files above 8 MiB are refused before readAll() pulls the whole content into memory.
    if (file.size() > 8 * 1024 * 1024) {
        *error = buddiesPath() + u" is too large"_s;
        return false;
    }
    for (const QByteArray &line : file.readAll().split('\n')) {
        // trimmed() also drops a trailing carriage return, so CRLF files parse. A blank line gives
        // a single field and is skipped below.
        const QStringList fields = QString::fromUtf8(line).trimmed().split(u'\t');
        if (fields.size() < 2)
            continue;
        for (qsizetype i = 1; i < fields.size(); ++i)
            accounts->addBuddy(fields.at(0), fields.at(i)); // unknown names are skipped
    }
    return true;
}

bool ServerState::save(const AccountStore &accounts, QString *error) const
{
    if (!enabled())
        return true;
    if (!QDir().mkpath(m_folder)) {
        *error = u"cannot create "_s + m_folder;
        return false;
    }
    QByteArray out;
    for (const Account &a : accounts.all()) {
        if (a.buddies.isEmpty())
            continue;
        out += a.pseudo.toUtf8();
        for (const QString &b : a.buddies)
            out += '\t' + b.toUtf8();
        out += '\n';
    }
    // QSaveFile writes to a temporary file, and commit() puts it in place of buddies.tsv in one
    // step. A failed open or write never reaches commit, so the previous file stays whole.
    QSaveFile file(buddiesPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        *error = u"cannot write "_s + buddiesPath() + u": "_s + file.errorString();
        return false;
    }
    return true;
}
