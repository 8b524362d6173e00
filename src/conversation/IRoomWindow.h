#pragma once

#include "TMembreInfo.h"
#include "TSalonText.h"

#include <QString>
#include <QStringList>

// How the room window follows the session. Tform_salon implements it; tests of the session can
// substitute a recorder.
class IRoomWindow
{
public:
    virtual ~IRoomWindow() = default;

    // Restores the colour and size choices kept for the current room and focuses the input.
    virtual void LoadRoomStyle() = 0;
    // Entering a room: records its name, empties the member list, the queue and the view, sets the
    // caption and restores the room's choices (LoadRoomStyle); the dispatcher then asks for the
    // members.
    virtual void EnterRoom(const QString &roomName) = 0;
    // The room entered last ("" before any).
    virtual QString roomName() const = 0;

    // 70: one room message (text with its four style digits).
    virtual void ShowRoomMessage(const QString &ident, const QString &text, const QString &alias) = 0;
    // Someone entered or left the room: a notice with the time, when "Afficher entrées/sorties du
    // salon" is checked.
    virtual void ShowMemberArrived(const QString &alias) = 0;
    virtual void ShowMemberLeft(const QString &alias) = 0;
    // 70 and 470 while the member list loads.
    virtual void QueueRoomText(const TSalonText &message) = 0;
    // Shows the queued messages in order, then empties the queue (also when showing fails).
    virtual void FlushPendingMessages() = 0;

    // Forced entry: caption "Attendez SVP" and the line "Mode FORCER - Patientez SVP....  " in
    // style 1.
    virtual void ShowForcedEntryWait() = 0;

    // The unread-mention mark, read and cleared by the tab strip.
    virtual bool mentionMark() const = 0;
    virtual void setMentionMark(bool on) = 0;
};
