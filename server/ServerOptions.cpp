#include "ServerOptions.h"

using namespace Qt::StringLiterals;

namespace {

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
    return u"usage: orbelia-server [--host NAME] [--listen ADDR] [--http-port P] [--chat-port P]\n"
           u"                      [--maker-port P] [--accounts FILE] [--state-dir DIR] [--bots N]\n"
           u"                      [--seed S] [--log-level error|warning|info|debug] [--down]\n"
           u"                      [--room-capacity N] [--ping-interval MS] [--no-room-delay MS]\n"
           u"                      [--rate-burst N] [--rate-per-second N] [--bot-tick MS]\n"
           u"                      [--control-stdin]\n"
           u"Port 0 picks a free port; the chosen ports are printed on one line at start.\n"_s;
}

std::optional<ServerOptions> ServerOptions::parse(const QStringList &args, QString *error)
{
    ServerOptions o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        auto value = [&](QString *out) {
            if (i + 1 >= args.size()) {
                *error = u"missing value after "_s + arg;
                return false;
            }
            *out = args.at(++i);
            return true;
        };
        auto port = [&](quint16 *out) {
            QString text;
            int v = 0;
            if (!value(&text))
                return false;
            if (!readInt(text, 0, 65535, &v)) {
                *error = u"bad port for "_s + arg + u": "_s + text;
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
                *error = u"bad number for "_s + arg + u": "_s + text;
                return false;
            }
            return true;
        };
        QString text;
        if (arg == "--host"_L1) {
            if (!value(&o.host))
                return std::nullopt;
            if (o.host.isEmpty() || o.host.contains(u'/') || o.host.contains(u'"') || o.host.contains(u' ') ||
                o.host.contains(u'#') || o.host.contains(u';')) {
                *error = u"bad host name: "_s + o.host;
                return std::nullopt;
            }
        } else if (arg == "--listen"_L1) {
            if (!value(&text))
                return std::nullopt;
            if (!o.listen.setAddress(text)) {
                *error = u"bad listen address: "_s + text;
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
            o.seed = text.toUInt(&ok);
            if (!ok) {
                *error = u"bad seed: "_s + text;
                return std::nullopt;
            }
        } else if (arg == "--log-level"_L1) {
            if (!value(&text))
                return std::nullopt;
            static const QStringList levels = {u"error"_s, u"warning"_s, u"info"_s, u"debug"_s};
            o.logLevel = int(levels.indexOf(text.toLower()));
            if (o.logLevel < 0) {
                *error = u"bad log level: "_s + text;
                return std::nullopt;
            }
        } else if (arg == "--down"_L1) {
            o.down = true;
        } else if (arg == "--room-capacity"_L1) {
            if (!number(&o.roomCapacity, 1, 10000))
                return std::nullopt;
        } else if (arg == "--ping-interval"_L1) {
            if (!number(&o.pingIntervalMs, 10, 3600000))
                return std::nullopt;
        } else if (arg == "--no-room-delay"_L1) {
            if (!number(&o.noRoomDelayMs, 0, 3600000))
                return std::nullopt;
        } else if (arg == "--rate-burst"_L1) {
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
            *error = QString();
            return std::nullopt;
        } else {
            *error = u"unknown argument: "_s + arg;
            return std::nullopt;
        }
    }
    return o;
}
