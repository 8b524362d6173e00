/*
 * Turns the command line into a ServerOptions value and supplies the usage, help and version
 * texts. parse walks the arguments once; each option either sets a flag or takes the next argument
 * through local helpers that check its range, and the first bad argument stops parsing with
 * nullopt and a French error text. Fields not given keep the defaults of ServerOptions, and a
 * repeated option keeps its last value.
 */
#include "ServerOptions.h"

using namespace Qt::StringLiterals;

namespace {

// Accepts only a whole decimal number between min and max inclusive; on failure out is left
// untouched, so the field keeps its earlier value.
bool readInt(const QString &text, int min, int max, int *out)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < min || value > max)
        return false;
    *out = value;
    return true;
}

} // namespace

QString ServerOptions::usage()
{
    // The usage text ends with a newline and opens the help text, so help repeats it before the
    // option list.
    return u"Usage : orbelia-server [--host NOM] [--listen ADRESSE] [--http-port PORT] [--chat-port PORT]\n"
           u"                       [--maker-port PORT] [--accounts FICHIER] [--state-dir DOSSIER] [--bots "
           u"N]\n"
           u"                       [--seed S] [--bot-tick MS] [--log-level error|warning|info|debug] "
           u"[--down]\n"
           u"                       [--room-capacity N] [--ping-interval MS] [--no-room-delay MS]\n"
           u"                       [--rate-burst N] [--rate-per-second N] [--control-stdin] [--help]\n"
           u"                       [--version]\n"_s;
}

QString ServerOptions::help()
{
    return usage() +
           u"Service de chat local pour le client Orbelia : pages web de connexion et du compte, chat\n"
           u"et site de l'éditeur, dans un seul processus.\n"
           u"\n"
           u"Options :\n"
           u"  --host NOM             nom d'hôte écrit dans les pages (127.0.0.1)\n"
           u"  --listen ADRESSE       adresse d'écoute des trois ports (127.0.0.1 ; 0.0.0.0 pour un réseau)\n"
           u"  --http-port PORT       port des pages web (18080)\n"
           u"  --chat-port PORT       port du chat (6666)\n"
           u"  --maker-port PORT      port du site de l'éditeur (18081)\n"
           u"  --accounts FICHIER     fichier des comptes (par défaut : demo, alice et bob)\n"
           u"  --state-dir DOSSIER    garde les amis ajoutés sur les pages web (buddies.tsv) et les\n"
           u"                         identifiants de chat déjà donnés (identifiers)\n"
           u"  --bots N               nombre de personnes simulées, de 0 à 1000 (12)\n"
           u"  --seed S               graine du hasard des personnes simulées (1)\n"
           u"  --bot-tick MS          rythme des personnes simulées (1500)\n"
           u"  --down                 la page de validation du chat dit le service indisponible\n"
           u"  --room-capacity N      membres par instance de salon (50)\n"
           u"  --ping-interval MS     période du ping ; deux pings sans réponse terminent la session "
           u"(60000)\n"
           u"  --no-room-delay MS     délai avant le code 500 pour qui n'est dans aucun salon (10000)\n"
           u"  --rate-burst N         lignes qu'un client peut envoyer d'un coup (40)\n"
           u"  --rate-per-second N    lignes rendues à un client chaque seconde (10)\n"
           u"  --log-level NIVEAU     error, warning, info (par défaut) ou debug\n"
           u"  --control-stdin        commandes de l'opérateur sur l'entrée standard (send, kick,\n"
           u"                         refuse, ban, unban) ; sa fin arrête le service\n"
           u"  -h, --help             affiche cette aide et quitte\n"
           u"  --version              affiche la version et quitte\n"
           u"\n"
           u"Le port 0 laisse le système choisir un port libre ; les ports choisis sont écrits sur une\n"
           u"ligne au démarrage. Voir la page de manuel orbelia-server(1).\n"_s;
}

QString ServerOptions::versionText(const QString &version)
{
    // The version comes from the caller, and the Qt version from the library the process runs
    // with.
    return u"orbelia-server %1\nService de chat local d'Orbelia, avec Qt %2.\n"_s.arg(
        version, QString::fromLatin1(qVersion()));
}

std::optional<ServerOptions> ServerOptions::parse(const QStringList &args, QString *error)
{
    ServerOptions o;
    // i is also advanced inside value, so an option's argument is never read again as an option.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Takes the next argument as the value whatever it looks like, so "--host --down" makes
        // "--down" the host name; at the end of the list the option is reported as missing its
        // value.
        auto value = [&](QString *out) {
            if (i + 1 >= args.size()) {
                *error = u"valeur manquante après "_s + arg;
                return false;
            }
            *out = args.at(++i);
            return true;
        };
        // Ports accept 0 to 65535; 0 lets the system pick a free port, as the help text says.
        auto port = [&](quint16 *out) {
            QString text;
            int v = 0;
            if (!value(&text))
                return false;
            if (!readInt(text, 0, 65535, &v)) {
                *error = u"port incorrect pour "_s + arg + u" : "_s + text;
                return false;
            }
            *out = static_cast<quint16>(v);
            return true;
        };
        auto number = [&](int *out, int min, int max) {
            QString text;
            if (!value(&text))
                return false;
            if (!readInt(text, min, max, out)) {
                *error = u"nombre incorrect pour "_s + arg + u" : "_s + text;
                return false;
            }
            return true;
        };
        QString text;
        if (arg == "--host"_L1) {
            if (!value(&o.host))
                return std::nullopt;
            // An empty host, or one containing a slash, double quote, blank, hash or semicolon, is
            // refused.
            if (o.host.isEmpty() || o.host.contains(u'/') || o.host.contains(u'"') || o.host.contains(u' ') ||
                o.host.contains(u'#') || o.host.contains(u';')) {
                *error = u"nom d'hôte incorrect : "_s + o.host;
                return std::nullopt;
            }
        } else if (arg == "--listen"_L1) {
            if (!value(&text))
                return std::nullopt;
            // setAddress accepts IPv4 or IPv6 address literals only, not host names.
            if (!o.listen.setAddress(text)) {
                *error = u"adresse d'écoute incorrecte : "_s + text;
                return std::nullopt;
            }
        } else if (arg == "--http-port"_L1) {
            if (!port(&o.httpPort))
                return std::nullopt;
        } else if (arg == "--chat-port"_L1) {
            if (!port(&o.chatPort))
                return std::nullopt;
        } else if (arg == "--maker-port"_L1) {
            if (!port(&o.makerPort))
                return std::nullopt;
        } else if (arg == "--accounts"_L1) {
            // Paths are taken as given; nothing here checks that they exist.
            if (!value(&o.accountsFile))
                return std::nullopt;
        } else if (arg == "--state-dir"_L1) {
            if (!value(&o.stateDir))
                return std::nullopt;
        } else if (arg == "--bots"_L1) {
            if (!number(&o.bots, 0, 1000))
                return std::nullopt;
        } else if (arg == "--seed"_L1) {
            if (!value(&text))
                return std::nullopt;
            bool ok = false;
            // toUInt accepts 0 to 4294967295; a negative or larger number fails.
            o.seed = text.toUInt(&ok);
            if (!ok) {
                *error = u"graine incorrecte : "_s + text;
                return std::nullopt;
            }
        } else if (arg == "--log-level"_L1) {
            if (!value(&text))
                return std::nullopt;
            static const QStringList levels = {u"error"_s, u"warning"_s, u"info"_s, u"debug"_s};
            // The index in this list equals the ServerLog::Level value, e.g. warning gives 1; case
            // is ignored, so DEBUG gives 3, and an unknown word gives -1.
            o.logLevel = int(levels.indexOf(text.toLower()));
            if (o.logLevel < 0) {
                *error = u"niveau de journal incorrect : "_s + text;
                return std::nullopt;
            }
        } else if (arg == "--down"_L1) {
            // Flags take no value, so the next argument is read as an option.
            o.down = true;
        } else if (arg == "--room-capacity"_L1) {
            if (!number(&o.roomCapacity, 1, 10000))
                return std::nullopt;
        } else if (arg == "--ping-interval"_L1) {
            // The ping period has a 10 ms floor while the no-room delay may be 0; both are capped
            // at one hour.
            if (!number(&o.pingIntervalMs, 10, 3600000))
                return std::nullopt;
        } else if (arg == "--no-room-delay"_L1) {
            if (!number(&o.noRoomDelayMs, 0, 3600000))
                return std::nullopt;
        } else if (arg == "--rate-burst"_L1) {
            // Both rate limits must be at least 1.
            if (!number(&o.lineRateBurst, 1, 100000))
                return std::nullopt;
        } else if (arg == "--rate-per-second"_L1) {
            if (!number(&o.lineRatePerSecond, 1, 100000))
                return std::nullopt;
        } else if (arg == "--bot-tick"_L1) {
            if (!number(&o.botTickMs, 10, 3600000))
                return std::nullopt;
        } else if (arg == "--control-stdin"_L1) {
            o.controlStdin = true;
        } else if (arg == "--help"_L1 || arg == "-h"_L1) {
            // Help and version only set flags: parsing goes on, so a bad later argument still
            // fails.
            o.showHelp = true;
        } else if (arg == "--version"_L1) {
            o.showVersion = true;
        } else {
            *error = u"argument inconnu : "_s + arg;
            // An unlisted argument, such as a stray value, ends parsing here.
            return std::nullopt;
        }
    }
    return o;
}
