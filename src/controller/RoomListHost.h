#pragma once

#include "IRoomListHost.h"
#include "QuickNotes.h"

class Tform_main;

// The main window as the room list window and its search results see it.
class RoomListHost : public IRoomListHost
{
public:
    explicit RoomListHost(Tform_main &main);

    void WriteLn(const QString &line) override;
    int JoinRoom(const QString &room, const QString &kind) override;
    QString forcedRoom() const override;
    void setForcedRoom(const QString &room) override;
    QString defaultRoom() const override;
    void showRoomWindow() override;
    QString dataFolder() const override;
    const IQuickNoteSource *quickNotes() const override { return &m_notes; }

private:
    Tform_main &m_main;
    QuickNotes m_notes;
};
