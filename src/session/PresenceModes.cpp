#include "PresenceModes.h"

#include "ChatCommands.h"
#include "IChatOutput.h"
#include "ISessionPort.h"
#include "TChatIdentity.h"

PresenceModes::PresenceModes(IChatOutput &output, ISessionPort &session, QObject *parent)
    : QObject(parent)
    , m_output(output)
    , m_session(session)
{
}

void PresenceModes::setMode(Mode mode, bool automatic)
{
    const bool change = mode != m_mode || automatic != m_automatic;
    m_mode = mode;
    m_automatic = automatic;
    if (change)
        emit changed();
}

void PresenceModes::saveStatus()
{
    // Saved, even when empty: an empty status is one to give back too (else the away or busy text
    // would stay on the service).
    m_savedStatus = m_session.Identity().Status();
    m_statusSaved = true;
}

void PresenceModes::restoreStatus()
{
    // Only a status that was saved comes back: with nothing saved, the user's own status stays
    // (sending the empty saved text would wipe it).
    const bool saved = m_statusSaved || !m_savedStatus.isEmpty();
    if (saved && m_session.Identity().Status() != m_savedStatus)
        m_output.SendLine(ChatCommands::setStatus(m_savedStatus));
    m_savedStatus.clear();
    m_statusSaved = false;
}

void PresenceModes::enter(Mode mode, Origin origin, const QString &reason, const QStringList &keptIdentifiers)
{
    switch (origin) {
    case Origin::User:
        if (mode == m_mode)
            return;
        break;
    case Origin::Idle:
        // Busy of its own: the status saved, the away status; any activity ends it.
        setMode(Mode::Busy, true);
        m_output.SendLine(ChatCommands::privateMode(ChatCommands::PrivateMode::Busy));
        saveStatus();
        m_output.SendLine(ChatCommands::awayStatus());
        return;
    case Origin::Reconnection:
        if (m_mode != mode)
            return;
        switch (mode) {
        case Mode::Normal:
            return;
        case Mode::Busy:
            // Busy again with the reason kept; the status the new session shows is the one to save.
            m_output.SendLine(ChatCommands::privateMode(ChatCommands::PrivateMode::Busy));
            saveStatus();
            m_output.SendLine(ChatCommands::busyStatus(m_busyReason));
            return;
        case Mode::NoNewPrivates:
        case Mode::AnsweringMachine:
            // The normal mode first, then the mode again, as a user going through the menu would.
            enter(Mode::Normal);
            enter(mode, Origin::User, reason, keptIdentifiers);
            return;
        }
        return;
    }
    switch (mode) {
    case Mode::Normal:
    case Mode::AnsweringMachine:
        setMode(mode, false);
        restoreStatus();
        m_output.SendLine(ChatCommands::privateMode(ChatCommands::PrivateMode::Normal));
        break;
    case Mode::NoNewPrivates:
        setMode(mode, false);
        restoreStatus();
        m_output.SendLine(ChatCommands::privateMode(ChatCommands::PrivateMode::NoNewPrivates));
        m_output.SendLine(ChatCommands::keepPrivates(keptIdentifiers));
        break;
    case Mode::Busy: {
        const QString trimmed = reason.trimmed();
        setMode(mode, false);
        m_output.SendLine(ChatCommands::privateMode(ChatCommands::PrivateMode::Busy));
        // Busy again from busy (the user's or the idle timer's) keeps the status saved the first
        // time.
        if (!m_statusSaved)
            saveStatus();
        m_output.SendLine(ChatCommands::busyStatus(trimmed));
        m_busyReason = trimmed;
        break;
    }
    }
}

void PresenceModes::idleMinute(int limit)
{
    if (isBusy()) {
        m_idleMinutes = 0;
        return;
    }
    ++m_idleMinutes;
    if (m_idleMinutes == limit)
        enter(Mode::Busy, Origin::Idle);
}

bool PresenceModes::userActive()
{
    m_idleMinutes = 0;
    if (!m_automatic)
        return false;
    restoreStatus();
    m_output.SendLine(ChatCommands::privateMode(ChatCommands::PrivateMode::Normal));
    setMode(Mode::Normal, false);
    return true;
}

void PresenceModes::sessionEnded()
{
    m_idleMinutes = 0;
    m_savedStatus.clear();
    m_busyReason.clear();
    m_statusSaved = false;
    setMode(Mode::Normal, false);
}

void PresenceModes::toggleMen()
{
    m_filters.men = !m_filters.men;
    emit changed();
}

void PresenceModes::toggleWomen()
{
    m_filters.women = !m_filters.women;
    if (m_filters.women)
        m_filters.unknown = false;
    emit changed();
}

void PresenceModes::toggleUnknown()
{
    m_filters.unknown = !m_filters.unknown;
    if (m_filters.unknown)
        m_filters.women = false;
    emit changed();
}
