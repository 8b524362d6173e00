#pragma once

#include <QString>

// One member of the current room. Texts are cut to their widths when they are set from a member
// list line: Ident 20, Moderateur 1, Pseudo 32, Couleur 5, Age 5, Sexe 2, Ville 25, Extra 40.
struct TMembreInfo {
    QString Ident;      // "null" marks a member who has left
    QString Moderateur; // "1" for a moderator of the room
    QString Pseudo;
    QString Couleur; // "bleu", "rose", "vert", "oran" or "gris"
    QString Age;
    QString Sexe; // "1" man, "0" woman, "-1" unknown; "-2" in the empty record of a failed search
    QString Ville;
    QString Extra;
    QString Bulle; // hover text
    QString Etat;  // "0" ordinary, "1" busy (status code 64), "2" ignored

    // The record answered when a search finds nobody.
    static TMembreInfo notFound()
    {
        TMembreInfo m;
        m.Sexe = QStringLiteral("-2");
        return m;
    }
    bool isFound() const { return Sexe != QStringLiteral("-2"); }
};
