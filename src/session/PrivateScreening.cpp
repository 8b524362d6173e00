/*
 * Decides whether a new private conversation may open by running its first message through ordered
 * checks: own identifier and client notices, anti-spam patterns, the ignore list, the ban list,
 * then the filters by sex. A refusing check may log a line to the protection window and send an
 * automatic reply through the dispatcher. Spam and bans also change the ignore list as they pass.
 */
#include "PrivateScreening.h"

#include "ChatCommands.h"
#include "CommandDispatcher.h"
#include "ISessionPort.h"
#include "ProtectionState.h"
#include "TChatIdentity.h"
#include "TConfig.h"
#include "TextUtils.h"

using namespace Qt::StringLiterals;

PrivateScreening::PrivateScreening(CommandDispatcher &dispatcher, ISessionPort &session,
                                   ProtectionState &protection)
    : m_dispatcher(dispatcher)
    , m_session(session)
    , m_protection(protection)
{
}

bool PrivateScreening::Screen(const QString &ident, const QString &alias, bool userOpened,
                              const QString &text, const QString &sexe, const TFilters &filters)
{
    const TChatIdentity &me = m_session.Identity();
    // 1. One's own identifier, and the notices clients exchange among themselves.
    if (ident == me.ChatID() || text.contains(u"::XZV.::"_s) ||
        text.contains(u"!rapJ'utilise OrbeliaTchat"_s))
        return false;
    // The stamp is built once for every log line; message drops the four style digits so the logs
    // show only the text.
    const QString stamp = u"["_s + m_dispatcher.currentTime() + u"] "_s;
    const QString message = text.mid(4);

    // 2. Anti-spam patterns.
    bool spam = false;
    for (const QString &pattern : m_protection.antiSpamList()) {
        if (TextUtils::WildMatchNoCase(text, pattern)) {
            spam = true;
            break;
        }
    }
    if (spam) {
        m_dispatcher.logProtection(stamp + u"Anti-Spam : Ignore de "_s + alias, LogStyle, false);
        // ToggleIgnore flips the state, so it is called only when the alias is not ignored yet;
        // otherwise spam would lift an ignore.
        if (!m_protection.IsIgnored(alias))
            m_protection.ToggleIgnore(alias);
    }
    // 3. Ignored people.
    if (m_protection.IsIgnored(alias))
        return false;
    // 4. Banned people get one answer, then are ignored.
    if (m_protection.IsBanned(alias)) {
        m_dispatcher.logProtection(stamp + u"Auto-Ignore de "_s + alias + u", Texte: "_s + message, LogStyle, true);
        m_dispatcher.SendLine(ChatCommands::privateAutoReply(
            ident, u"[AUTO-REPLY] - BANNED! - "_s + me.Alias() +
                       u" ne souhaite pas recevoir vos messages, vous êtes sur la liste Auto-Ignore"_s));
        // The ban answer goes once: step 3 returned already for an ignored alias, so this toggle
        // ignores it, and later messages stop silently there.
        m_protection.ToggleIgnore(alias);
        return false;
    }
    // 5. Spam of someone who could not be ignored (one's own pseudo) still opens nothing.
    if (spam)
        return false;
    // 6. Filters by sex, for new conversations the user did not open.
    if (!userOpened && !m_dispatcher.hasConversation(ident, alias)) {
        // Filters apply only to someone with no conversation yet who was not opened by the user.
        // Example: sexe "1" with the men filter on refuses; a code other than "1", "0" or "-1"
        // passes every filter.
        const bool filtered = (sexe == u"1"_s && filters.men) || (sexe == u"0"_s && filters.women) ||
                              (sexe == u"-1"_s && filters.unknown);
        if (filtered) {
            // A message that itself contains the refusal text used below is not logged.
            if (m_dispatcher.config().AfficheFiltre && !text.contains(u"n'accepte pas les privés."_s))
                m_dispatcher.logProtection(stamp + u"FILTRAGE de "_s + alias + u", Texte: "_s + message, LogStyle,
                                           false);
            // mayAnswerFilter() decides whether this alias gets the reply; the conversation is
            // refused either way.
            if (m_dispatcher.mayAnswerFilter(alias))
                m_dispatcher.SendLine(ChatCommands::privateAutoReply(
                    ident, u"[AUTO-REPLY] "_s + me.Alias() + u" n'accepte pas les privés."_s));
            return false;
        }
    }
    return true;
}
