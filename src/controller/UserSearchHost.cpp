/*
 * Adapts the main window to what the user search window asks of it. Almost every method forwards
 * to the routine of the same name on Tform_main, which is held by reference, so an instance must
 * not outlive that window. Quick notes work differently: each call builds a new QuickNotes on the
 * data folder, so every question reads the notes file afresh and nothing is kept between calls.
 */
#include "UserSearchHost.h"

#include "QuickNoteDialog.h"
#include "QuickNotes.h"
#include "Tform_amis.h"
#include "Tform_main.h"
#include "UiMessages.h"

UserSearchHost::UserSearchHost(Tform_main &main)
    : m_main(main)
{
}

void UserSearchHost::SendLine(const QString &line)
{
    m_main.SendLine(line);
}

void UserSearchHost::Debug(const QString &text, TQelDebug kind)
{
    m_main.CaramailDebug(text, kind);
}

QString UserSearchHost::dataFolder() const
{
    return m_main.DataFolder();
}

bool UserSearchHost::IsIgnored(const QString &alias) const
{
    return m_main.IsIgnored(alias);
}

bool UserSearchHost::IsBanned(const QString &alias) const
{
    return m_main.IsBanned(alias);
}

void UserSearchHost::ToggleIgnore(const QString &alias)
{
    m_main.ToggleIgnore(alias);
}

void UserSearchHost::ToggleBan(const QString &alias)
{
    m_main.ToggleBan(alias);
}

bool UserSearchHost::HasQuickNote(const QString &alias) const
{
    return QuickNotes(m_main.DataFolder()).HasQuickNote(alias);
}

void UserSearchHost::EditQuickNote(const QString &alias)
{
    QuickNotes notes(m_main.DataFolder());
    // The dialog edits the notes object built just above, which is dropped once the dialog
    // returns.
    QuickNoteDialog::EditQuickNote(&m_main, notes, alias);
}

void UserSearchHost::DeleteQuickNote(const QString &alias)
{
    QuickNotes notes(m_main.DataFolder());
    // A failed delete shows the store's last error over the main window; a successful one shows
    // nothing.
    if (!notes.DeleteQuickNote(alias))
        UiMessages::error(&m_main, notes.lastError());
}

bool UserSearchHost::notifyPollPreparing() const
{
    // This is null when the friends window is not open or is not a Tform_amis, and the answer is
    // then false.
    const auto *friends = qobject_cast<const Tform_amis *>(m_main.SessionWindow(TChildKind::Friends));
    return friends && friends->notifyPollState() == 1;
}

bool UserSearchHost::FindPrivateWindow(const QString &ident, const QString &pseudo)
{
    return m_main.FindPrivateWindow(ident, pseudo);
}

void UserSearchHost::OpenPrivateByMe(const QString &ident, const QString &pseudo, const QString &ville,
                                     const QString &sexe, const QString &age)
{
    m_main.OpenPrivateByMe(ident, pseudo, ville, sexe, age);
}

void UserSearchHost::JoinRoomAndShow(const QString &room)
{
    // Joins with the kind "0", then shows the room window.
    m_main.JoinRoom(room, QStringLiteral("0"));
    m_main.showRoomWindow();
}

void UserSearchHost::OpenMailCompose(const QString &pseudo)
{
    m_main.OpenMailCompose(pseudo);
}

void UserSearchHost::OpenProfilePage(const QString &pseudo)
{
    m_main.OpenProfilePage(pseudo);
}
