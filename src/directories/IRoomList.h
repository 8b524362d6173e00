#pragma once

#include <QStringList>

// What the command dispatcher asks of the room list window.
class IRoomList
{
public:
    virtual ~IRoomList() = default;
    // 90 and 94: the whole parameter list, groups of five fields.
    virtual void FillRoomList(const QStringList &params) = 0;
    // The favourite rooms of the data folder, loaded when the session windows open.
    virtual void LoadFavourites() = 0;
};
