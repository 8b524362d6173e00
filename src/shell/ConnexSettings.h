#pragma once

#include "TConfig.h"

#include <QString>

class TCaramail;
class TChatIdentity;

// What the connection dialog holds when the user connects.
struct TConnexForm {
    QString Pseudo;
    QString Alias;
    QString Pass;
    QString Age;
    int SexIndex = -1; // -1: no choice
    QString Ville;
    QString Salon; // the room edit as typed
    QString Status;
    bool Amis = true; // friends are told of the arrival
};

// Copies the connection dialog's values and the configuration into the session.
class ConnexSettings
{
public:
    // The start room of a typed room: "france" when empty, none for "*", else the text.
    static QString startRoom(const QString &typed);
    // A port setting as a number; 0 when it is not one.
    static int portNumber(const QString &text);

    // Fills the identity; no sex choice leaves the previous value.
    static void fillIdentity(const TConnexForm &form, TChatIdentity &identity);
    // Whether the pseudo or the password is empty once spaces are trimmed.
    static bool missingCredentials(const TChatIdentity &identity);
    // The server settings of the configuration: login host and ports, chat host, authentication host.
    static void applyServers(const TConfig &config, TCaramail &session);
};
