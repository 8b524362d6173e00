/*
 * Holds the ignores of this run in memory and mirrors the ban file and the anti-spam file of the
 * data folder, answering the windows' checks against them and applying their changes. The toggles
 * change the local lists and send the matching ignore or stop-ignoring command through the
 * dispatcher. Ban changes go through changeBans, which reads the file again, edits it, saves it
 * and only then replaces m_bans. Ignore changes emit ignoresChanged, and list changes end in
 * listsChanged. Ignore, the toggles and AddBan refuse the user's own names and the empty alias.
 */
#include "ProtectionState.h"

#include "ChatCommands.h"
#include "CommandDispatcher.h"
#include "DataFolder.h"
#include "ISessionPort.h"
#include "LineListFile.h"
#include "TChatIdentity.h"

using namespace Qt::StringLiterals;

ProtectionState::ProtectionState(CommandDispatcher &dispatcher, ISessionPort &session)
    : m_dispatcher(dispatcher)
    , m_session(session)
{
}

bool ProtectionState::isOwn(const QString &alias) const
{
    const TChatIdentity &me = m_session.Identity();
    // An empty alias counts as own, so it can never be ignored or banned. The comparison is exact,
    // so case matters.
    return alias.isEmpty() || alias == me.Pseudo() || alias == me.Alias();
}

bool ProtectionState::IsIgnored(const QString &alias) const
{
    // isOwn is checked first, so an entry that has since become one of the user's own names no
    // longer counts as ignored.
    return !isOwn(alias) && m_ignored.contains(alias);
}

bool ProtectionState::IsBanned(const QString &alias) const
{
    if (isOwn(alias))
        return false;
    return m_bans.contains(alias);
}

bool ProtectionState::Ignore(const QString &alias)
{
    // A duplicate add returns false without a signal, so listeners only hear of real changes.
    if (isOwn(alias) || m_ignored.contains(alias))
        return false;
    m_ignored.append(alias);
    emit m_dispatcher.ignoresChanged();
    return true;
}

bool ProtectionState::Unignore(const QString &alias)
{
    // removeAll drops every copy of the alias. Zero removed means nothing changed, and no signal
    // is sent.
    if (isOwn(alias) || m_ignored.removeAll(alias) == 0)
        return false;
    emit m_dispatcher.ignoresChanged();
    return true;
}

void ProtectionState::ToggleIgnore(const QString &alias)
{
    if (isOwn(alias))
        return;
    // IsIgnored was just checked, so the Ignore or Unignore below always changes the list before
    // the command goes out.
    if (IsIgnored(alias)) {
        Unignore(alias);
        m_dispatcher.SendLine(ChatCommands::stopIgnoring(alias));
    } else {
        Ignore(alias);
        m_dispatcher.SendLine(ChatCommands::ignore(alias));
    }
}

bool ProtectionState::changeBans(const QString &alias, bool add)
{
    // The file is read fresh for each change, so an edit made to it since LoadLists is kept rather
    // than overwritten by m_bans.
    LineListFile bans(files().bansFile());
    if (!bans.load())
        return false; // an unreadable file is never overwritten
    const bool changed =
        add ? bans.addUnique(alias, Qt::CaseInsensitive) : bans.remove(alias, Qt::CaseSensitive) > 0;
    // If nothing changed or the save failed, m_bans stays as it was and no signal goes out.
    if (!changed || !bans.save())
        return false;
    m_bans = bans.entries();
    listsChanged();
    return true;
}

void ProtectionState::ToggleBan(const QString &alias)
{
    if (isOwn(alias))
        return;
    if (IsBanned(alias)) {
        // The unignore and its command happen whether or not the ban file change below succeeds.
        Unignore(alias);
        m_dispatcher.SendLine(ChatCommands::stopIgnoring(alias));
        changeBans(alias, false);
    } else {
        Ignore(alias);
        m_dispatcher.SendLine(ChatCommands::ignore(alias));
        // The statistic counts only when the file really gained the entry. The ignore and its
        // command go out either way.
        if (changeBans(alias, true))
            m_dispatcher.countStatistic(u"NbrGiveBan"_s);
    }
}

void ProtectionState::AddBan(const QString &alias)
{
    if (isOwn(alias) || !LineListFile::isValidEntry(alias))
        return;
    if (!changeBans(alias, true))
        return;
    m_dispatcher.countStatistic(u"NbrGiveBan"_s);
    // Goes through ToggleIgnore so the ignore command is sent, and only when the alias is not
    // already ignored.
    if (!IsIgnored(alias))
        ToggleIgnore(alias);
}

void ProtectionState::AddToNotify(const QString &alias)
{
    // A whitespace-only alias is refused, but a non-empty alias is passed on untrimmed.
    if (!alias.trimmed().isEmpty())
        m_dispatcher.addToNotifyList(alias);
}

ProtectionListFiles ProtectionState::files()
{
    // A new object is built on each call, so a changed data folder path takes effect at the next
    // use.
    return ProtectionListFiles(DataFolder::path());
}

void ProtectionState::listsChanged()
{
    emit m_dispatcher.protectionListsChanged();
}

void ProtectionState::LoadLists()
{
    const ProtectionListFiles lists = files();
    m_bans = lists.LoadBans();
    m_antiSpam = lists.LoadAntiSpam();
    listsChanged();
}

QString ProtectionState::RemoveBan(int row)
{
    ProtectionListFiles lists = files();
    // The list object edits m_bans in place and writes the file. Its error text replaces the
    // previous one, so a later success clears an earlier error.
    const QString removed = lists.RemoveBan(m_bans, row);
    m_listError = lists.lastError();
    // The signal goes out even for a bad row.
    listsChanged();
    // Lifting a ban also lifts the ignore and sends the stop-ignoring command. The empty result of
    // a bad row skips this.
    if (!removed.isEmpty() && IsIgnored(removed))
        ToggleIgnore(removed);
    return removed;
}

bool ProtectionState::AddSpamWord(const QString &word)
{
    ProtectionListFiles lists = files();
    const bool added = lists.AddSpamWord(m_antiSpam, word);
    m_listError = lists.lastError();
    // The error is recorded either way, but only an added word signals a change.
    if (added)
        listsChanged();
    return added;
}

QString ProtectionState::RemoveSpamWord(int row)
{
    ProtectionListFiles lists = files();
    const QString removed = lists.RemoveSpamWord(m_antiSpam, row);
    m_listError = lists.lastError();
    listsChanged();
    return removed;
}
