#include "ProtectionState.h"

#include "ChatCommands.h"
#include "CommandDispatcher.h"
#include "IProtectionLists.h"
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
    return alias.isEmpty() || alias == me.Pseudo() || alias == me.Alias();
}

bool ProtectionState::IsIgnored(const QString &alias) const
{
    return !isOwn(alias) && m_dispatcher.ignoreList().contains(alias);
}

bool ProtectionState::IsBanned(const QString &alias) const
{
    if (isOwn(alias))
        return false;
    IProtectionLists *lists = listsWindow();
    return lists && lists->bannedList().contains(alias);
}

void ProtectionState::Ignore(const QString &alias)
{
    if (isOwn(alias))
        return;
    if (m_dispatcher.setIgnored(alias, true))
        emit m_dispatcher.ignoresChanged();
}

void ProtectionState::Unignore(const QString &alias)
{
    if (isOwn(alias))
        return;
    if (m_dispatcher.setIgnored(alias, false))
        emit m_dispatcher.ignoresChanged();
}

void ProtectionState::ToggleIgnore(const QString &alias)
{
    if (isOwn(alias))
        return;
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
    LineListFile bans = LineListFile::inDataFolder(u"BANS.qel"_s);
    if (!bans.load())
        return false; // an unreadable file is never overwritten
    const bool changed =
        add ? bans.addUnique(alias, Qt::CaseInsensitive) : bans.remove(alias, Qt::CaseSensitive) > 0;
    if (!changed || !bans.save())
        return false;
    if (IProtectionLists *lists = listsWindow())
        lists->setBannedList(bans.entries());
    return true;
}

void ProtectionState::ToggleBan(const QString &alias)
{
    if (isOwn(alias))
        return;
    if (IsBanned(alias)) {
        Unignore(alias);
        m_dispatcher.SendLine(ChatCommands::stopIgnoring(alias));
        changeBans(alias, false);
    } else {
        Ignore(alias);
        m_dispatcher.SendLine(ChatCommands::ignore(alias));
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
    if (!IsIgnored(alias))
        ToggleIgnore(alias);
}

void ProtectionState::AddToNotify(const QString &alias)
{
    if (!alias.trimmed().isEmpty())
        m_dispatcher.addToNotifyList(alias);
}

QStringList ProtectionState::IgnoreList() const
{
    return m_dispatcher.ignoreList();
}
