// Load test of orbelia-server: many chat connections join rooms and exchange room and private
// messages for a while, on loopback only. Reports lost messages and delivery latency; exits with 1
// when a message between connected users was lost, a client was dropped or the server died.
//
//   orbelia-server-load [--clients 500] [--seconds 60] [--room-size 50] [--server PATH]

#include "ServerTestClient.h"
#include "TestPaths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Per-connection state. The index fixes both the room (index / roomSize) and the send slot (index
// % 20). The seq value numbers each sent message, so "index:seq" is unique across the run. The
// framer cuts the byte stream into lines. joined makes sure only the first join reply is counted,
// and dropped is set by the disconnected signal.
struct Client {
    int index = 0;
    int room = 0;
    QString id;
    QTcpSocket *socket = nullptr;
    ChatLineFramer framer{8192};
    bool joined = false;
    bool dropped = false;
    int seq = 0;
};

// Delivery count for one sent message. A room message expects one copy per member of the sender's
// room, the sender included, because roomCounts counts every client placed there. A private
// message expects exactly one.
struct Expectation {
    int expected = 0;
    int received = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int clients = 500;
    int seconds = 60;
    int roomSize = 50;
    QString binary = testpaths::built(QStringLiteral("server/orbelia-server"));
    const QStringList args = app.arguments();
    // Arguments are read as flag/value pairs, and the loop condition guarantees that a value
    // exists. An unknown flag is skipped together with its value. A trailing flag with no value is
    // ignored. Values are clamped: --clients 5000 gives 2000, and a non-number reads as 0, which
    // becomes the minimum.
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--clients"_L1)
            clients = qBound(2, args[i + 1].toInt(), 2000);
        else if (args[i] == "--seconds"_L1)
            seconds = qBound(1, args[i + 1].toInt(), 600);
        else if (args[i] == "--room-size"_L1)
            roomSize = qBound(2, args[i + 1].toInt(), 500);
        else if (args[i] == "--server"_L1)
            binary = args[i + 1];
    }

    ServerProcess server;
    QString error;
    // No bots and a room capacity equal to roomSize, so each room holds exactly one group of test
    // clients and the expected delivery counts are exact.
    if (!server.start({u"--bots"_s, u"0"_s, u"--room-capacity"_s, QString::number(roomSize), u"--log-level"_s,
                       u"warning"_s},
                      &error)) {
        std::fprintf(stderr, "cannot start the server: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("server on chat port %u; logging in %d clients...\n", server.chatPort, clients);
    std::fflush(stdout);

    QElapsedTimer clock;
    clock.start();
    std::vector<Client> all(static_cast<size_t>(clients));
    QList<QByteArray> temps;
    // All logins go through HTTP one after another, before any chat connection is opened. They
    // share one account with distinct nicknames. Any failed login ends the run with 1.
    for (int i = 0; i < clients; ++i) {
        const QByteArray nick = "charge" + QByteArray::number(i);
        const QByteArray temp = loginForTempId(server.httpPort, "demo", "demo", nick);
        if (temp.isEmpty()) {
            std::fprintf(stderr, "login %d failed\n", i);
            return 1;
        }
        temps.append(temp);
    }
    std::printf("%d logins in %.1f s\n", clients, double(clock.elapsed()) / 1000.0);

    QHash<QString, Expectation> roomMessages; // "sender:seq" -> deliveries
    QHash<QString, Expectation> privates; // "sender:seq" -> target got 72 (expected 1) ; echo counted apart
    int echoes = 0;
    int privatesSent = 0;
    std::vector<qint64> latencies;
    // Upper estimate of the samples: about one room message per client per second, each delivered
    // to up to roomSize members.
    latencies.reserve(size_t(clients) * size_t(seconds) * size_t(roomSize));
    int identities = 0;
    int joins = 0;
    bool sending = false;
    QHash<QString, int> indexOfId;

    auto handle = [&](Client &c, const ChatLine &line) {
        if (line.command == "0"_L1) {
            c.id = line.params.value(0);
            indexOfId.insert(c.id, c.index);
            ++identities;
        } else if (line.command == "40"_L1) {
            if (!c.joined) {
                c.joined = true;
                ++joins;
                c.socket->write("85\n"); // as the client does after entering a room
            }
        } else if (line.command == "667"_L1) {
            c.socket->write("667\n");
        } else if (line.command == "70"_L1 || line.command == "72"_L1) {
            // text: "0101" + kind ":" sender ":" seq ":" time
            const QStringList parts = line.params.value(3).mid(4).split(u':');
            // Lines whose text does not split into four fields are ignored. For example,
            // "0101r:12:3:4500000" becomes "r:12:3:4500000" after mid(4), which splits into r, 12,
            // 3 and 4500000, giving the key "12:3".
            if (parts.size() != 4)
                return;
            const QString key = parts[1] + u':' + parts[2];
            QHash<QString, Expectation> &table = line.command == "70"_L1 ? roomMessages : privates;
            auto it = table.find(key);
            if (it != table.end())
                ++it->received;
            // The send time was written by this same process from the same clock, in microseconds,
            // so the difference is the delivery latency. A line whose key is in neither table
            // still adds a sample.
            latencies.push_back(clock.nsecsElapsed() / 1000 - parts[3].toLongLong());
        } else if (line.command == "73"_L1) {
            ++echoes;
        }
    };

    // All connections are started without waiting for each other. The vector is never resized
    // after this, so the references to its elements captured by the lambdas stay valid. Events are
    // processed every 50 clients so connections can progress meanwhile.
    for (int i = 0; i < clients; ++i) {
        Client &c = all[size_t(i)];
        c.index = i;
        c.room = i / roomSize;
        c.socket = new QTcpSocket(&app);
        QObject::connect(c.socket, &QTcpSocket::readyRead, &app, [&c, &handle] {
            for (const QByteArray &raw : c.framer.feed(c.socket->readAll())) {
                if (auto line = ChatLineCodec::decode(raw))
                    handle(c, *line);
            }
        });
        QObject::connect(c.socket, &QTcpSocket::disconnected, &app, [&c] { c.dropped = true; });
        QObject::connect(c.socket, &QTcpSocket::connected, &app,
                         [&c, temp = temps[i]] { c.socket->write("0\t0\t" + temp + "\n"); });
        c.socket->connectToHost(u"127.0.0.1"_s, server.chatPort);
        if (i % 50 == 49)
            QCoreApplication::processEvents();
    }
    QElapsedTimer wait;
    wait.start();
    // The wait timer is not restarted, so the 60000 ms limit of the join phase below is counted
    // from here too. A missing identity is fatal, but an incomplete join only shows in the printed
    // count.
    while (identities < clients && wait.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (identities < clients) {
        std::fprintf(stderr, "only %d of %d identities\n", identities, clients);
        return 1;
    }
    for (Client &c : all)
        c.socket->write("40\tCharge" + QByteArray::number(c.room) + "\t0\n");
    while (joins < clients && wait.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Let the entrance notices settle before counting.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::printf("%d connected and joined %d rooms; exchanging for %d s\n", joins,
                (clients + roomSize - 1) / roomSize, seconds);
    std::fflush(stdout);

    // Room count is a ceiling division: 120 clients with rooms of 50 give 3 rooms holding 50, 50
    // and 20.
    QList<int> roomCounts((clients + roomSize - 1) / roomSize, 0);
    for (const Client &c : all)
        ++roomCounts[c.room];

    // A fixed seed makes the private targets repeat from run to run.
    QRandomGenerator rng(42);
    sending = true;
    int roomSent = 0;
    QTimer tick;
    tick.setInterval(50);
    int tickNo = 0;
    // Twenty 50 ms ticks make one second, and each tick only clients whose index % 20 equals
    // tickNo % 20 speak. Each expectation is inserted before the write, so an early delivery
    // already finds its key.
    QObject::connect(&tick, &QTimer::timeout, &app, [&] {
        if (!sending)
            return;
        ++tickNo;
        // Each client speaks once a second in its room: one twentieth of them per 50 ms tick.
        for (Client &c : all) {
            if (c.dropped || c.index % 20 != tickNo % 20)
                continue;
            const qint64 now = clock.nsecsElapsed() / 1000;
            ++c.seq;
            const QString key = QString::number(c.index) + u':' + QString::number(c.seq);
            roomMessages.insert(key, {roomCounts[c.room], 0});
            c.socket->write("70\t0101r:" + key.toLatin1() + ':' + QByteArray::number(now) + '\n');
            ++roomSent;
            // And every fifth second, one private to someone anywhere.
            if (c.seq % 5 == 0) {
                // Any client can be drawn. Drawing itself or a dropped client sends no private
                // this time.
                const Client &t = all[rng.bounded(quint32(clients))];
                if (t.index == c.index || t.dropped)
                    continue;
                ++c.seq;
                const QString pkey = QString::number(c.index) + u':' + QString::number(c.seq);
                privates.insert(pkey, {1, 0});
                c.socket->write("72\t" + t.id.toLatin1() + "\t0101p:" + pkey.toLatin1() + ':' +
                                QByteArray::number(now) + '\n');
                ++privatesSent;
            }
        }
    });
    tick.start();
    QElapsedTimer run;
    run.start();
    while (run.elapsed() < qint64(seconds) * 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    sending = false;
    tick.stop();

    // Sums the shortfall of every message. qMax keeps extra copies of one message from hiding
    // losses of another.
    auto missing = [&] {
        qint64 lost = 0;
        for (const Expectation &e : std::as_const(roomMessages))
            lost += qMax(0, e.expected - e.received);
        for (const Expectation &e : std::as_const(privates))
            lost += qMax(0, e.expected - e.received);
        return lost;
    };
    QElapsedTimer drain;
    drain.start();
    // Gives late deliveries up to 10 s to arrive, stopping early once nothing is missing.
    while (missing() > 0 && drain.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    int dropped = 0;
    for (const Client &c : all)
        dropped += c.dropped ? 1 : 0;
    // Read before stop(), so it reports whether the server survived the exchange itself.
    const bool serverAlive = server.process.state() == QProcess::Running;
    qint64 expectedDeliveries = 0;
    for (const Expectation &e : std::as_const(roomMessages))
        expectedDeliveries += e.expected;
    std::sort(latencies.begin(), latencies.end());
    auto pct = [&](double p) {
        if (latencies.empty())
            return 0.0;
        // Index is floor((n-1)*p) into the sorted samples: with 101 samples, p = 0.95 picks index
        // 95 and p = 1.0 picks the maximum. Dividing by 1000 turns microseconds into milliseconds.
        return double(latencies[size_t(double(latencies.size() - 1) * p)]) / 1000.0;
    };
    const qint64 lost = missing();
    std::printf("clients %d, rooms of %d, %d s\n", clients, roomSize, seconds);
    std::printf("room messages sent %d, deliveries expected %lld, private messages %d, echoes %d\n", roomSent,
                expectedDeliveries, privatesSent, echoes);
    std::printf("lost deliveries %lld, clients dropped %d, server %s\n", lost, dropped,
                serverAlive ? "running" : "DIED");
    std::printf("delivery latency ms: median %.2f, p95 %.2f, p99 %.2f, max %.2f (%zu samples)\n", pct(0.5),
                pct(0.95), pct(0.99), pct(1.0), latencies.size());
    std::fflush(stdout);

    // Client sockets are aborted immediately, without flushing, before the server is told to stop.
    for (Client &c : all)
        c.socket->abort();
    server.stop();
    // The run only counts as clean when the process exited normally with code 0.
    const bool cleanExit =
        server.process.exitStatus() == QProcess::NormalExit && server.process.exitCode() == 0;
    std::printf("server exit %s\n", cleanExit ? "clean" : "NOT CLEAN");
    // The whole run is reported as a single test: 1 passed and 0 failed, or the reverse.
    std::printf("%d passed, %d failed\n", (lost == 0 && dropped == 0 && serverAlive && cleanExit) ? 1 : 0,
                (lost == 0 && dropped == 0 && serverAlive && cleanExit) ? 0 : 1);
    return lost == 0 && dropped == 0 && serverAlive && cleanExit ? 0 : 1;
}
