/*
 * Turns a socket error kind into a French text for the user, with a fixed text for each known kind
 * and a numbered text for any other.
 */
#include "SocketErrorText.h"

using namespace Qt::StringLiterals;

QString SocketErrorText::french(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return u"Connexion refusée par le serveur"_s;
    case QAbstractSocket::RemoteHostClosedError:
        return u"Le serveur a fermé la connexion"_s;
    case QAbstractSocket::HostNotFoundError:
        return u"Serveur introuvable"_s;
    case QAbstractSocket::SocketAccessError:
        return u"Accès au réseau refusé"_s;
    case QAbstractSocket::SocketResourceError:
        return u"Ressources réseau épuisées"_s;
    case QAbstractSocket::SocketTimeoutError:
        return u"Le serveur ne répond pas"_s;
    case QAbstractSocket::NetworkError:
        return u"Erreur du réseau"_s;
    // All six proxy failures share one text, so the user is not told which proxy problem occurred.
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionClosedError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
    case QAbstractSocket::ProxyNotFoundError:
    case QAbstractSocket::ProxyProtocolError:
    case QAbstractSocket::ProxyAuthenticationRequiredError:
        return u"Erreur du proxy"_s;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        return u"Erreur de la connexion sécurisée"_s;
    case QAbstractSocket::TemporaryError:
        return u"Erreur passagère du réseau"_s;
    // Kinds not listed above (for example AddressInUseError or UnknownSocketError) land here.
    // Their enum value is shown so they can still be told apart, so UnknownSocketError (-1) reads
    // "Erreur de connexion (-1)".
    default:
        return u"Erreur de connexion (%1)"_s.arg(int(error));
    }
}
