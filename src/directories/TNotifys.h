#pragma once

#include <QString>

// One nickname of the notify list and what the last poll found about it.
struct TNotifys {
    QString Pseudo;    // as stored in NOTIFY.qel
    QString Couleur;   // at most 5
    QString Bulle;     // at most 255
    QString Ident;     // at most 20
    QString Age;       // at most 5
    QString Sexe;      // at most 7
    QString Ville;     // at most 255
    QString Salon;     // at most 255
    QString Etat;      // at most 20: "Occupé(e)", "Pas de PV" or empty
    QString Connexion; // "_Connected" or "_NotConnected"

    bool connected() const { return Connexion == QStringLiteral("_Connected"); }
};
