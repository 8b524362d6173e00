#pragma once

#include <QString>

// What the room list window and its search results need of the main window. The main window
// implements it; tests use a fake.
class IRoomListHost
{
public:
    virtual ~IRoomListHost() = default;

    // Writes a line straight to the session (the room list requests bypass the send cache).
    virtual void WriteLn(const QString &line) = 0;
    // Joins a room: flag "0" public, "1" private (through the send cache).
    virtual int JoinRoom(const QString &room, const QString &kind) = 0;
    // The room whose entry is being forced; empty when none.
    virtual QString forcedRoom() const = 0;
    virtual void setForcedRoom(const QString &room) = 0;
    // The program's own meeting room ("france" until the update information names another).
    virtual QString defaultRoom() const = 0;
    // Selects the room window's tab and shows the room window.
    virtual void showRoomWindow() = 0;
    virtual QString dataFolder() const = 0;
};
