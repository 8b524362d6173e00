#pragma once

#include <QString>

// The current target of the text-file sender, set when a room or private tab is selected.
struct TcurrentSend {
    QString Name; // room name or correspondent's nickname
    QString Type; // "Salon" or "Privé"
    QString ID;   // "0" for the room, the correspondent's identifier otherwise
};
