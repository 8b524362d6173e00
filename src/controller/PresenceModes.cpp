/*
 * Applies the presence modes. It writes the mode number and busy flags into the dispatcher and
 * sends the matching commands through it. Entering busy saves the session identity's status once
 * and sends a busy status. Leaving for any other mode calls restoreStatus, which sends the saved
 * status back only when it differs from the current one, then forgets it. SessionEnded resets the
 * same state, and the idle minutes, without sending anything. The filter toggles only flip local
 * flags that filters() exposes.
 */
#include "PresenceModes.h"

#include "ChatCommands.h"
#include "CommandDispatcher.h"
#include "ISessionPort.h"
#include "TChatIdentity.h"

using namespace Qt::StringLiterals;

PresenceModes::PresenceModes(CommandDispatcher &dispatcher, ISessionPort &session)
    : m_dispatcher(dispatcher)
    , m_session(session)
{
}

void PresenceModes::restoreStatus()
{
    // Only a status that was saved comes back: with nothing saved, the user's own status stays
    // (sending the empty saved text would wipe it).
    const bool saved = m_statusSaved || !m_dispatcher.SavedStatus.isEmpty();
    // Either the flag or a non-empty saved text counts as saved. For example, with "en ligne"
    // saved and the current status a busy one, the setStatus line goes; if the two are equal,
    // nothing is sent.
    if (saved && m_session.Identity().Status() != m_dispatcher.SavedStatus)
        m_dispatcher.SendLine(ChatCommands::setStatus(m_dispatcher.SavedStatus));
    // Cleared whether or not a line went, so the next Busy saves the status afresh.
    m_dispatcher.SavedStatus.clear();
    m_statusSaved = false;
}

void PresenceModes::Normal()
{
    m_dispatcher.PresenceMode = 0;
    m_dispatcher.Busy = false;
    m_dispatcher.AutoBusy = false;
    restoreStatus();
    m_dispatcher.SendLine(ChatCommands::privateMode(ChatCommands::PrivateMode::Normal));
}

void PresenceModes::NoNewPrivates(const QStringList &openIdentifiers)
{
    m_dispatcher.PresenceMode = 1;
    m_dispatcher.Busy = false;
    m_dispatcher.AutoBusy = false;
    restoreStatus();
    m_dispatcher.SendLine(ChatCommands::privateMode(ChatCommands::PrivateMode::NoNewPrivates));
    m_dispatcher.SendLine(ChatCommands::keepPrivates(openIdentifiers));
}

void PresenceModes::Busy(const QString &reason)
{
    const QString trimmed = reason.trimmed();
    m_dispatcher.PresenceMode = 2;
    m_dispatcher.Busy = true;
    m_dispatcher.AutoBusy = false;
    m_dispatcher.SendLine(ChatCommands::privateMode(ChatCommands::PrivateMode::Busy));
    // Busy again from busy keeps the status saved the first time.
    if (!m_statusSaved) {
        // Saved before busyStatus is sent, so the status captured is the one the user had.
        m_dispatcher.SavedStatus = m_session.Identity().Status();
        m_statusSaved = true;
    }
    m_dispatcher.SendLine(ChatCommands::busyStatus(trimmed));
    m_dispatcher.BusyReason = trimmed;
}

void PresenceModes::AnsweringMachine()
{
    m_dispatcher.PresenceMode = 3;
    m_dispatcher.Busy = false;
    m_dispatcher.AutoBusy = false;
    restoreStatus();
    m_dispatcher.SendLine(ChatCommands::privateMode(ChatCommands::PrivateMode::Normal));
}

void PresenceModes::SessionEnded()
{
    m_dispatcher.PresenceMode = 0;
    m_dispatcher.Busy = false;
    m_dispatcher.AutoBusy = false;
    // Only a session end resets the idle minutes; the mode handlers leave them alone.
    m_dispatcher.IdleMinutes = 0;
    m_dispatcher.SavedStatus.clear();
    m_dispatcher.BusyReason.clear();
    m_statusSaved = false;
}

void PresenceModes::toggleMen()
{
    m_filters.men = !m_filters.men;
}

void PresenceModes::toggleWomen()
{
    m_filters.women = !m_filters.women;
    // Turning women on turns unknown off; turning it off leaves unknown as it was.
    if (m_filters.women)
        m_filters.unknown = false;
}

void PresenceModes::toggleUnknown()
{
    m_filters.unknown = !m_filters.unknown;
    // The mirror rule: unknown on clears women.
    if (m_filters.unknown)
        m_filters.women = false;
}
