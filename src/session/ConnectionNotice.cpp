/*
 * Tracks whether a lost chat connection is being restored, and emits changed only when that flag
 * actually flips, through set.
 */
#include "ConnectionNotice.h"

using namespace Qt::StringLiterals;

QString ConnectionNotice::lostText()
{
    return u"Connexion perdue : reconnexion en cours…"_s;
}

void ConnectionNotice::connectionLost()
{
    set(true);
}

void ConnectionNotice::roomJoined()
{
    set(false);
}

void ConnectionNotice::sessionEnded()
{
    set(false);
}

void ConnectionNotice::set(bool restoring)
{
    if (m_restoring == restoring)
        return;
    m_restoring = restoring;
    emit changed(restoring);
}
