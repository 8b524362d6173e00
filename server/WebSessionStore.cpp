/*
 * Keeps web sessions keyed by a random IDENTIFIANT, and single-use temporary ids keyed by their
 * own token, in two hashes each capped at 20000 entries. Session expiry slides: each find()
 * refreshes lastUse, and a session idle for more than twelve hours is dropped on lookup or by
 * prune(). prune() runs only when a hash is full, so expired entries can stay until then.
 */
#include "WebSessionStore.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace {
constexpr qint64 kSessionIdleMs = 12LL * 3600 * 1000;
constexpr int kMaxSessions = 20000;
constexpr int kMaxTemps = 20000;
} // namespace

WebSessionStore::WebSessionStore(Clock clock, qint64 tempIdLifetimeMs)
    : m_clock(std::move(clock))
    , m_tempLifetime(tempIdLifetimeMs)
{
}

qint64 WebSessionStore::now() const
{
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

QByteArray WebSessionStore::randomToken(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator *gen = QRandomGenerator::system();
    for (char &c : raw)
        c = static_cast<char>(gen->bounded(256));
    // Hex encoding doubles the length: 16 random bytes give a 32-character IDENTIFIANT, 12 give a
    // 24-character JSESSIONID, and 10 give a 20-character temp id.
    return raw.toHex().toUpper();
}

void WebSessionStore::prune()
{
    const qint64 t = now();
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        if (t - it->lastUse > kSessionIdleMs)
            it = m_sessions.erase(it);
        else
            ++it;
    }
    for (auto it = m_temps.begin(); it != m_temps.end();) {
        if (t >= it->expires)
            it = m_temps.erase(it);
        else
            ++it;
    }
}

QByteArray WebSessionStore::open(const QString &account)
{
    if (m_sessions.size() >= kMaxSessions)
        prune();
    if (m_sessions.size() >= kMaxSessions) {
        // Still full: forget the least recently used session.
        auto oldest = m_sessions.begin();
        // A linear scan for the smallest lastUse. It is reached only when all 20000 sessions were
        // used within the last twelve hours.
        for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it) {
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        }
        m_sessions.erase(oldest);
    }
    Session s;
    s.account = account;
    s.identifiant = randomToken(16);
    s.jsessionId = randomToken(12);
    s.lastUse = now();
    s.profile.account = account;
    m_sessions.insert(s.identifiant, s);
    return s.identifiant;
}

WebSessionStore::Session *WebSessionStore::find(const QByteArray &identifiant)
{
    if (identifiant.isEmpty())
        return nullptr;
    auto it = m_sessions.find(identifiant);
    if (it == m_sessions.end())
        return nullptr;
    const qint64 t = now();
    if (t - it->lastUse > kSessionIdleMs) {
        m_sessions.erase(it);
        return nullptr;
    }
    it->lastUse = t;
    // The pointer is usable only until the hash next inserts or erases, since QHash may move its
    // values then.
    return &it.value();
}

QByteArray WebSessionStore::renewJSession(Session *session)
{
    session->jsessionId = randomToken(12);
    return session->jsessionId;
}

QByteArray WebSessionStore::issueTempId(const Session &session)
{
    if (m_temps.size() >= kMaxTemps)
        prune();
    if (m_temps.size() >= kMaxTemps)
        m_temps.erase(m_temps.begin());
    const QByteArray id = randomToken(10);
    m_temps.insert(id, {session.profile, now() + m_tempLifetime});
    return id;
}

std::optional<ChatProfile> WebSessionStore::redeemTempId(const QByteArray &tempId)
{
    auto it = m_temps.find(tempId);
    if (it == m_temps.end())
        return std::nullopt;
    const Temp temp = it.value();
    // The id is erased before the expiry check, so it is spent even when it proves expired, and a
    // second redeem always fails.
    m_temps.erase(it);
    if (now() >= temp.expires)
        return std::nullopt;
    return temp.profile;
}
