#pragma once

#include "ChatProfile.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

// Web sessions of logged-in accounts (the IDENTIFIANT cookie) and the single-use temporary
// identifiers that open a chat connection. The clock is injectable so expiry is testable.
class WebSessionStore
{
public:
    using Clock = std::function<qint64()>; // milliseconds

    struct Session {
        QString account;
        QByteArray identifiant;
        QByteArray jsessionId;
        ChatProfile profile;
        bool validated = false; // the validation page was posted
        qint64 lastUse = 0;
    };

    explicit WebSessionStore(Clock clock = {}, qint64 tempIdLifetimeMs = 60000);

    // Opens a session for an account and returns its IDENTIFIANT.
    QByteArray open(const QString &account);
    // The session of an IDENTIFIANT value, or nullptr (also when it expired).
    Session *find(const QByteArray &identifiant);
    // A fresh JSESSIONID for the session.
    QByteArray renewJSession(Session *session);

    // A temporary identifier for the session's chat profile: single use, valid tempIdLifetime.
    QByteArray issueTempId(const Session &session);
    // The profile of a temporary identifier, consumed; nullopt when unknown, used or expired.
    std::optional<ChatProfile> redeemTempId(const QByteArray &tempId);

    int sessionCount() const { return int(m_sessions.size()); }
    static QByteArray randomToken(int bytes);

private:
    qint64 now() const;
    void prune();

    Clock m_clock;
    qint64 m_tempLifetime;
    QHash<QByteArray, Session> m_sessions;
    struct Temp {
        ChatProfile profile;
        qint64 expires;
    };
    QHash<QByteArray, Temp> m_temps;
};
