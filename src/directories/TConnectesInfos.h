#pragma once

#include <QString>

// One person of the user search's results, parsed from a list item.
struct TConnectesInfos {
    QString Pseudo;
    QString Couleur; // at most 5 characters
    QString Ident;   // at most 20
    QString Age;     // at most 5
    QString Ville;   // at most 255
    QString Sexe;    // at most 7
    QString Salon;   // at most 255
    QString Etat;    // "Occupé(e)", "Pas de PV" or empty
};
