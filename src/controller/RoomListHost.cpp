/*
 * Adapts the main window for the room list window. Calls go to the main window, its chat session
 * or its command dispatcher. Quick notes come from one QuickNotes built at construction over the
 * data folder.
 */
#include "RoomListHost.h"

#include "TCaramail.h"
#include "TMDITab.h"
#include "Tform_main.h"

RoomListHost::RoomListHost(Tform_main &main)
    : m_main(main)
    , m_notes(main.DataFolder())
{
}

void RoomListHost::WriteLn(const QString &line)
{
    m_main.Caramail()->WriteLn(line);
}

int RoomListHost::JoinRoom(const QString &room, const QString &kind)
{
    return m_main.JoinRoom(room, kind);
}

QString RoomListHost::forcedRoom() const
{
    return m_main.Dispatcher().forcedRoom();
}

void RoomListHost::setForcedRoom(const QString &room)
{
    m_main.Dispatcher().forceRoom(room);
}

QString RoomListHost::defaultRoom() const
{
    return m_main.Dispatcher().defaultRoom();
}

void RoomListHost::showRoomWindow()
{
    m_main.showRoomWindow();
}

QString RoomListHost::dataFolder() const
{
    return m_main.DataFolder();
}
