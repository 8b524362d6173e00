/*
 * Copies the connection dialog's values and the configuration's server settings into the chat
 * identity and the TCaramail session. Small rules apply along the way: a default start room, port
 * text checked to be a number in range, and a sex choice that only counts in range.
 */
#include "ConnexSettings.h"

#include "TCaramail.h"
#include "TChatIdentity.h"

using namespace Qt::StringLiterals;

QString ConnexSettings::startRoom(const QString &typed)
{
    if (typed.isEmpty())
        return u"france"_s;
    // "*" means no start room. Any other text is kept exactly as typed, spaces included.
    if (typed == u"*"_s)
        return {};
    return typed;
}

int ConnexSettings::portNumber(const QString &text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    // Ports must be in 1..65535. " 6667 " gives 6667, while "0", "70000" or "abc" give 0.
    return ok && port > 0 && port <= 65535 ? port : 0;
}

void ConnexSettings::fillIdentity(const TConnexForm &form, TChatIdentity &identity)
{
    identity.setPseudo(form.Pseudo);
    identity.setAlias(form.Alias);
    identity.setPass(form.Pass);
    identity.setAge(form.Age);
    // An index outside 0..2, such as the -1 of no choice, keeps the identity's previous sex.
    if (form.SexIndex >= 0 && form.SexIndex <= 2)
        identity.setSexe(static_cast<quint8>(form.SexIndex));
    identity.setVille(form.Ville);
    identity.setSalon(startRoom(form.Salon));
    identity.setStatus(form.Status);
    // Checking Amis gives invisible 0, and unchecking it gives 1.
    identity.setInvisible(form.Amis ? 0 : 1);
}

bool ConnexSettings::missingCredentials(const TChatIdentity &identity)
{
    return identity.Pass().trimmed().isEmpty() || identity.Pseudo().trimmed().isEmpty();
}

void ConnexSettings::applyServers(const TConfig &config, TCaramail &session)
{
    session.setLoginHost(config.AdrIDV2);
    session.setAuthHost(config.Hosts.AdrAuth);
    // The login host and the identification address both come from AdrIDV2.
    session.setIDAddress(config.AdrIDV2);
    session.setIDPort(portNumber(config.PortID));
    session.setChatAddress(config.AdrChat);
    session.setChatPort(portNumber(config.PortChat));
}
