#pragma once

#include <QString>
#include <QStringList>

#include <array>

// Hosts and ports of the chat service and of the maker's web server. They are settings (section
// "Serveurs" of config.qel, except the login host and ports which live in "Connexion"); the
// defaults point at the local service orbelia-server on this machine.
struct TServiceHosts {
    QString AdrAuth;      // authentication host (Referer of the first login request)
    QString AdrServices;  // services host (profile and buddy pages)
    QString AdrWeb;       // main web host
    QString CookieDomain; // domain of the service's cookies
    QString MailDomain;   // domain of the mail service
    QString AdrEditeur;   // maker's web server (update information, news, skins)
    int PortEditeur = 0;
};

// The one configuration record, loaded at start-up and after each save of the preferences; the
// preferences dialog saves it back whole (ConfigStore::SaveConfig).
struct TConfig {
    bool Show = false;
    qint32 DefColor = 0;
    qint32 DefTaille = 1;
    QString Police;
    QString Image;
    qint32 TimeOccupe = 31;
    bool AfficheFiltre = true;
    bool Revenge = true;
    bool DoNothing = false;
    bool ListPerm = true;
    bool AfficheHeure = true;
    bool AfficheLog = true;
    bool EnregistreLog = true;
    bool EnregistreLogSalons = true; // room lines kept in logs/salons
    bool AfficheMSN = true;
    bool AfficheORBE = true;
    // Messages a conversation view holds ([General] MaxLignesVue): older ones leave the view and
    // come back page by page when the user scrolls to the top; exports and printing keep them all.
    qint32 MaxLignesVue = DefaultLignesVue;
    static constexpr qint32 DefaultLignesVue = 5000;
    static constexpr qint32 MinLignesVue = 100;
    static constexpr qint32 MaxLignesVueLimit = 100000;
    // Desktop notifications, one switch per kind, and the spell check of the input lines.
    bool NotifPrive = true;   // private messages
    bool NotifMention = true; // the user's alias in a room message
    bool NotifAmis = true;    // a friend of the notify list arrives
    bool NotifMail = true;    // unread mail
    bool Orthographe = true;  // misspelt words underlined in the room and private input lines
    // Words or patterns (* any letters, ? one) that make a room line a mention, like the user's
    // alias; separated by ";" or "," ([General] MotsSurlignes).
    QString MotsSurlignes;
    QString AdrIDV2;          // max 255
    QString PortID;           // max 5
    QString AdrChat;          // max 255
    QString PortChat;         // max 5
    QString ProxyVersion;     // max 2
    QString ProxyHTTPAdr;     // max 255
    QString ProxyHTTPPort;    // max 5
    QString ProxyTCPAdr;      // max 255
    QString ProxyTCPPort;     // max 5
    QString ProxyIDName;      // max 255
    QString ProxyIDPass;      // max 255
    std::array<QString, 9> F; // F1..F9, max 255 each
    qint32 Mode = 0;          // presence mode: 0 normal, 1 no new private, 2 busy, 3 answering machine
    qint32 RepType = 0;
    QString RepMsgGeneral;
    QString RepMsgAmis;
    QString RepMsgPerso;
    QStringList RepPerso;

    TServiceHosts Hosts;
};
