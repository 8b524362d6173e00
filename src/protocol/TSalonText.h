#pragma once

#include <QString>

// One room message kept while the member list of a newly entered room is loading.
struct TSalonText {
    QString Pseudo;     // 32
    QString Indicateur; // 1, the second field of the room message
    QString Ident;      // 20
    QString Texte;
    // A line said before the user entered (470), which the service replays on entering.
    bool Replayed = false;
};
