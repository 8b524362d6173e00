#pragma once

#include <QString>

// A room item of the room list in parsed form.
struct TSalonInfos {
    QString Salon;      // field 1: the room key as the service sent it, used to join
    QString NomAffiche; // display name (France#0 -> "France", France#2 -> "France 2")
    QString Marque;     // field 4, at most 255 characters; "null" marks the waiting item
    QString Createur;   // field 5, at most 255 characters
    QString Nombre;     // field 6, at most 3 characters

    bool isWaiting() const { return Marque == QStringLiteral("null"); }
};
