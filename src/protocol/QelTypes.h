#pragma once

#include <QMetaType>

// State of the session: which step of the login it is in, or the chat itself.
enum TQelState : int {
    QelSNil = 0,       // idle or failed
    QelJsessionID = 1, // login request
    QelLoginPage = 2,  // second login request
    QelSPageChat = 3,  // chat configuration page
    QelSValidChat = 4, // chat validation page
    QelSTempID = 5,    // temporary identifier page
    QelSChat = 6,      // chat connection
};

// Kind of a progress or diagnostic text (colour of the debug console).
enum TQelDebug : int {
    QelDStandard = 0,
    QelDOK = 1,
    QelDWarning = 2,
    QelDConnex = 3,
    QelDChat = 4,
    QelDError = 5,
};

// Kind of a failure of the session.
enum TQelError : int {
    QelEUnknown = 0,
    QelENoServeur = 1,
    QelEBadPass = 2,
    QelE3 = 3,
    QelE4 = 4,
    QelEMS = 5,
    QelEIBadState = 6,
    QelEBadTextPseudo = 7,
    QelEBadTextAlias = 8,
    QelEBadTextPass = 9,
    QelEBadTextServeur = 10,
};

// Proxy kinds. They are stored only: every connection is made directly.
enum TQelProxyVersion : int {
    QelProxyNone = 0,
    QelProxySocks4 = 1,
    QelProxySocks4A = 2,
    QelProxySocks5 = 3,
};

Q_DECLARE_METATYPE(TQelState)
Q_DECLARE_METATYPE(TQelDebug)
Q_DECLARE_METATYPE(TQelError)
Q_DECLARE_METATYPE(TQelProxyVersion)
