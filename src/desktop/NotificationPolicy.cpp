/*
 * Decides whether an event becomes a desktop notification and builds its text. shouldNotify()
 * checks the kind's switch first and then the program's context; body() shortens the event text
 * with firstWords(); escapeMarkup() prepares plain text for a service that reads markup; the key
 * helpers build the conversation strings by which DesktopNotifier groups notifications.
 */
#include "NotificationPolicy.h"

#include "TConfig.h"

using namespace Qt::StringLiterals;

TNotifySwitches TNotifySwitches::fromConfig(const TConfig &config)
{
    // Aggregate order follows the declaration: prive, mention, amis, mail.
    return TNotifySwitches{config.NotifPrive, config.NotifMention, config.NotifAmis, config.NotifMail};
}

bool NotificationPolicy::shouldNotify(const TNotifyEvent &event, const TNotifyContext &context,
                                      const TNotifySwitches &switches)
{
    bool on = false;
    switch (event.kind) {
    case TNotifyKind::PrivateMessage:
        on = switches.prive;
        break;
    case TNotifyKind::Mention:
        on = switches.mention;
        break;
    case TNotifyKind::FriendArrival:
        on = switches.amis;
        break;
    case TNotifyKind::UnreadMail:
        on = switches.mail;
        break;
    }
    if (!on || context.mainWindowActive)
        return false;
    // An empty key never matches, so an event without a conversation is not suppressed by this
    // check even when currentConversation is "" as well.
    if (!event.conversation.isEmpty() && event.conversation == context.currentConversation)
        return false;
    // Mail is exempt; for the other kinds a sender equal to the alias in any case, "Bob" against
    // "bob", is dropped.
    if (event.kind != TNotifyKind::UnreadMail && !context.ownAlias.isEmpty() &&
        event.sender.compare(context.ownAlias, Qt::CaseInsensitive) == 0)
        return false;
    return true;
}

QString NotificationPolicy::firstWords(const QString &text, int maxWords, int maxChars)
{
    // simplified() folds runs of blanks and line breaks into single spaces, so "a\n\n  b" gives
    // the words a and b.
    const QStringList words = text.simplified().split(u' ', Qt::SkipEmptyParts);
    QString out;
    bool cut = false;
    int count = 0;
    for (const QString &word : words) {
        // Checked before taking a word, so exactly maxWords words give no ellipsis; only a
        // remaining word sets cut.
        if (count == maxWords) {
            cut = true;
            break;
        }
        // The room left after the separating space. With maxChars 10 and out "hello", room is
        // 10-5-1 = 4, "world" is cut to "worl", and the result "hello worl…" has 11 characters:
        // the ellipsis comes on top of maxChars.
        const qsizetype room = maxChars - out.size() - (out.isEmpty() ? 0 : 1);
        if (room <= 0) {
            cut = true;
            break;
        }
        if (!out.isEmpty())
            out += u' ';
        if (word.size() > room) {
            out += word.left(room);
            cut = true;
            break;
        }
        out += word;
        ++count;
    }
    if (cut)
        out += u'\u2026';
    return out;
}

QString NotificationPolicy::escapeMarkup(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Only &, < and > are replaced; quotes pass unchanged.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += u"&amp;"_s;
            break;
        case u'<':
            out += u"&lt;"_s;
            break;
        case u'>':
            out += u"&gt;"_s;
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString NotificationPolicy::body(const TNotifyEvent &event)
{
    switch (event.kind) {
    case TNotifyKind::FriendArrival:
        // Only a friend arrival has a fallback phrase; the other kinds go through firstWords()
        // even when empty, which gives "".
        return event.text.isEmpty() ? friendArrivalText() : firstWords(event.text);
    case TNotifyKind::PrivateMessage:
    case TNotifyKind::Mention:
    case TNotifyKind::UnreadMail:
        break;
    }
    return firstWords(event.text);
}

QString NotificationPolicy::friendArrivalText()
{
    return u"vient de se connecter"_s;
}

QString NotificationPolicy::unreadMailText(int count)
{
    // Zero and negative counts read as one new mail.
    if (count <= 1)
        return u"Vous avez un nouveau mail"_s;
    return u"Vous avez %1 nouveaux mails"_s.arg(count);
}

QString NotificationPolicy::privateKey(const QString &alias)
{
    return u"prive:"_s + alias;
}

QString NotificationPolicy::roomKey(const QString &room)
{
    return u"salon:"_s + room;
}

QString NotificationPolicy::friendKey(const QString &alias)
{
    return u"amis:"_s + alias;
}

QString NotificationPolicy::mailKey()
{
    return u"mail"_s;
}
