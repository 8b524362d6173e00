#pragma once

#include <QString>

// One friend of the account, as the service reports it.
struct TAmis {
    QString Complement; // at most 32 characters
    QString Couleur;    // at most 5 (only filled when parsed from an item)
    QString Pseudo;     // at most 32
    QString Ident;      // at most 20; "null" when not connected; empty until details arrive
    QString Age;        // at most 5
    QString Ville;      // at most 25
    QString Sexe;       // at most 2: "0" female, "1" male, "-1" undisclosed
    QString Salon;      // at most 80; kept, never shown
    QString EtatTexte;  // the friend's status text
};
