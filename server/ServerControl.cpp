/*
 * Reads operator commands from standard input without blocking the event loop: a socket notifier
 * calls readInput whenever data arrive, readInput cuts the buffered bytes into lines, and execute
 * splits each line into a verb and its argument and acts on the hub or the account store. Each
 * command's answer goes to the info log, and the end of the input emits inputClosed.
 */
#include "ServerControl.h"

#include "AccountStore.h"
#include "ChatHub.h"
#include "ServerLog.h"

#include <QFile>
#include <QSocketNotifier>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// A partial line longer than this is thrown away without being run.
constexpr qsizetype kMaxCommand = 64 * 1024;
// What one "sendfile" may send: a few hostile lines of the largest size a client accepts.
constexpr qint64 kMaxFile = 64 * 1024 * 1024;
} // namespace

ServerControl::ServerControl(ChatHub &hub, AccountStore &accounts, QObject *parent)
    : QObject(parent)
    , m_hub(hub)
    , m_accounts(accounts)
{
}

void ServerControl::listen()
{
    // A second call keeps the first notifier.
    if (m_notifier)
        return;
    m_notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ServerControl::readInput);
}

void ServerControl::readInput()
{
    char buffer[4096];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // Zero is the end of the input and a negative value is a read error; both stop the notifier
    // and end the console.
    if (n <= 0) {
        m_notifier->setEnabled(false);
        emit inputClosed();
        return;
    }
    m_pending.append(buffer, n);
    qsizetype lf;
    while ((lf = m_pending.indexOf('\n')) >= 0) {
        // The bytes before the newline are decoded as UTF-8 and trimmed, so the CR of CRLF input
        // is dropped and blank lines are skipped.
        const QString command = QString::fromUtf8(m_pending.left(lf)).trimmed();
        m_pending.remove(0, lf + 1);
        if (!command.isEmpty())
            ServerLog::info(u"control"_s, execute(command));
    }
    // Only the tail after the last newline stays here, and past 64 KiB it is cleared.
    if (m_pending.size() > kMaxCommand)
        m_pending.clear();
}

QString ServerControl::execute(const QString &command)
{
    const qsizetype blank = command.indexOf(u' ');
    // With no blank, left(-1) returns the whole command as the verb and rest stays empty.
    const QString verb = command.left(blank);
    const QString rest = blank < 0 ? QString() : command.mid(blank + 1);
    if (verb == u"send"_s) {
        const qsizetype end = rest.indexOf(u' ');
        // An end of 0 is an empty nickname, and -1 is a nickname with no code after it.
        if (end <= 0)
            return u"send: NICK CODE [FIELD...] expected"_s;
        const QString alias = rest.left(end);
        const QString line = rest.mid(end + 1);
        // "send bob X a b" sends code X with the fields a and b; a single tab anywhere switches
        // the split to tabs only, which keeps blanks inside fields.
        QStringList parts = line.contains(u'\t') ? line.split(u'\t') : line.split(u' ');
        ChatLine chat{parts.takeFirst(), parts};
        return m_hub.sendTo(alias, chat) ? u"sent %1 to %2"_s.arg(chat.command, alias)
                                         : u"send: nobody uses the nickname "_s + alias;
    }
    if (verb == u"sendfile"_s) {
        const qsizetype end = rest.indexOf(u' ');
        if (end <= 0)
            return u"sendfile: NICK PATH expected"_s;
        const QString alias = rest.left(end);
        QFile file(rest.mid(end + 1));
        // The size is checked before opening, so a larger file is refused unread; a missing file
        // has size 0 and fails at open.
        if (file.size() > kMaxFile || !file.open(QIODevice::ReadOnly))
            return u"sendfile: cannot read "_s + file.fileName();
        const QByteArray bytes = file.readAll();
        return m_hub.sendBytesTo(alias, bytes) ? u"sent %1 bytes to %2"_s.arg(bytes.size()).arg(alias)
                                               : u"sendfile: nobody uses the nickname "_s + alias;
    }
    if (verb == u"kick"_s || verb == u"refuse"_s) {
        const ChatCodes::FromServer code =
            verb == u"kick"_s ? ChatCodes::FromServer::ConnectionError : ChatCodes::FromServer::AccessRefused;
        return m_hub.endSession(rest, code)
                   ? u"%1: session of %2 ended with %3"_s.arg(verb, rest, ChatCodes::text(code))
                   : verb + u": nobody uses the nickname "_s + rest;
    }
    // A line of the operator's own in the log (a mark between two steps of a test, by hand or not).
    if (verb == u"mark"_s)
        return u"mark: "_s + rest;
    if (verb == u"drop"_s) {
        return m_hub.dropConnection(rest) ? u"drop: connection of %1 closed"_s.arg(rest)
                                          : u"drop: nobody uses the nickname "_s + rest;
    }
    if (verb == u"ban"_s || verb == u"unban"_s) {
        return m_accounts.setBanned(rest, verb == u"ban"_s) ? verb + u": "_s + rest
                                                            : verb + u": unknown account "_s + rest;
    }
    return u"unknown command: "_s + verb;
}
