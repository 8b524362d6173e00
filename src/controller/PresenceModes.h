#pragma once

#include "PrivateScreening.h"

#include <QString>
#include <QStringList>

class CommandDispatcher;
class ISessionPort;

// The presence modes of the "Privés" menu and its filters. The handlers run after their item was
// checked; the main window skips them when the item was checked already. The state lives in the
// dispatcher (PresenceMode, Busy, SavedStatus, BusyReason) since it re-applies the mode after a
// reconnection.
class PresenceModes
{
public:
    PresenceModes(CommandDispatcher &dispatcher, ISessionPort &session);

    // "Fonctionnement Normal": mode 0, the saved status back, "26\t0".
    void Normal();
    // "Pas de nouveau privé": mode 1, the saved status back, "26\t2", then the open conversations
    // kept with "19\t0\t" and each identifier followed by a tab (the line goes even with none).
    void NoNewPrivates(const QStringList &openIdentifiers);
    // "Occupé(e)": mode 2 with the reason typed (trimmed; empty when the box was cancelled).
    void Busy(const QString &reason);
    // "Répondeur": mode 3, the saved status back, "26\t0".
    void AnsweringMachine();

    // The session ended (the user's disconnect, or the server's): back to the normal mode with no
    // status saved, so that the next session starts afresh.
    void SessionEnded();

    // The filters: the men filter is on its own; the women and unknown filters clear each other
    // when checked, as the menu groups them.
    const PrivateScreening::TFilters &filters() const { return m_filters; }
    void toggleMen();
    void toggleWomen();
    void toggleUnknown();

private:
    void restoreStatus();

    CommandDispatcher &m_dispatcher;
    ISessionPort &m_session;
    PrivateScreening::TFilters m_filters;
    bool m_statusSaved = false;
};
