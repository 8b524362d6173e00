#pragma once

#include <QString>

class CommandDispatcher;
class ISessionPort;
class ProtectionState;

// The screening every new private conversation passes before its window opens: client notices,
// anti-spam patterns, ignores, bans and the filters by sex, with their automatic answers.
class PrivateScreening
{
public:
    // The "Filtrer les privés" check marks.
    struct TFilters {
        bool men = false;     // "Pas de PV des Hommes"
        bool women = false;   // "Pas de PV des Femmes"
        bool unknown = false; // "Pas de PV des Inconnus"
    };

    PrivateScreening(CommandDispatcher &dispatcher, ISessionPort &session, ProtectionState &protection);

    // Whether the conversation may open. Answers and logs what the steps ask on the way. text is
    // the first message with its four style digits (empty for a conversation the user opened);
    // sexe is the profile's code ("1" man, "0" woman, "-1" unknown).
    bool Screen(const QString &ident, const QString &alias, bool userOpened, const QString &text,
                const QString &sexe, const TFilters &filters);

    // The log style of the protection lists window for the screening's lines.
    static constexpr int LogStyle = 32;

private:
    CommandDispatcher &m_dispatcher;
    ISessionPort &m_session;
    ProtectionState &m_protection;
};
