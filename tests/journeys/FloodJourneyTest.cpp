// A hostile service: after a normal login the real orbelia-server, driven from its console, sends the
// program lines no ordinary service sends (a room line of 500,000 characters of wave text, thousands
// of members and rooms, a line of megabytes, broken UTF-8, broken groups, floods of picture codes,
// markup). After each of them the program answers a ping within two seconds, keeps redrawing, shows
// what it was sent as text, writes nothing outside its data folder and keeps its files.

#include "ConversationModel.h"
#include "JourneyFixture.h"
#include "LocalServer.h"
#include "ProgramUnderTest.h"
#include "RenderLimits.h"
#include "TCaramail.h"
#include "TestSupport.h"
#include "Tform_connectes.h"
#include "Tform_main.h"
#include "Tform_salon.h"
#include "Tform_salons.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>
#include <map>
#include <memory>

#include <time.h>

using namespace Qt::StringLiterals;

namespace {

// How soon after the end of a hostile answer the program must answer a ping, in time of the
// program's thread (the program runs in this process, on this thread): the machine is shared, so the
// wall clock says as much about the other programs as about this one; it is reported beside.
constexpr qint64 kPingAnswerMs = 2000 * UiWatchdog::Slowdown;

qint64 threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

struct PingAnswer {
    qint64 cpuMs = -1;
    qint64 wallMs = -1;
};

const QByteArray kFloodAccounts = "[demo]\npassword=demo\nage=30\nsex=M\ncity=Paris\n";

// A room line of the hostile peer "Pirate" (identifier 9990) with that styled text.
QByteArray roomLine(const QByteArray &text)
{
    return "70\t9990\t0\tPirate\t" + text + '\n';
}

QByteArray repeated(const QByteArray &unit, qsizetype size)
{
    QByteArray out;
    out.reserve(size + unit.size());
    while (out.size() < size)
        out += unit;
    out.truncate(size);
    return out;
}

struct HostileCase {
    const char *name;
    QByteArray bytes;
};

std::vector<HostileCase> hostileCases()
{
    std::vector<HostileCase> cases;
    cases.push_back({"a room line of 500,000 characters of wave text",
                     roomLine("0303" + repeated("abcdefghij", 500000))});

    QByteArray members = "85\t0\t9990\t0\tPirate\t0\t30\t1\tParis\t\t0";
    for (int i = 0; i < 5000; ++i)
        members += "\t" + QByteArray::number(10000 + i) + "\t0\tm" + QByteArray::number(i) + "\t0\t" +
                   QByteArray::number(18 + i % 50) + '\t' + QByteArray::number(i % 3 - 1) + "\tVille\tx\t0";
    cases.push_back({"a list of 5,000 members", members + '\n'});

    QByteArray rooms = "90";
    for (int i = 0; i < 10000; ++i)
        rooms +=
            "\tSalon" + QByteArray::number(i) + "#1\tP\tcreateur\t" + QByteArray::number(i % 200) + "\t0";
    cases.push_back({"a list of 10,000 rooms", rooms + '\n'});

    cases.push_back({"a line of 2 MB without tabs", "70" + repeated("x", 2 * 1024 * 1024) + '\n'});

    cases.push_back({"invalid UTF-8",
                     roomLine("0100caf\xc3\x28 \xff\xfe \xed\xa0\x80 \xf4\x90\x80\x80 \xc0\xaf fin") +
                         "85\t0\t\xff\xfe\t\x80\t\xc3\t\xe2\x82\t\xf0\x9f\t\xf8\x88\x80\x80\x80\t0\t0\t0\n" +
                         "90\t\xff#1\tP\t\xc3\tx\t0\n" + "199\t\xed\xbf\xbf\n" +
                         "77\tinfo coup\xc3\xa9"
                         "e \xe2\x82\n"});

    cases.push_back({"malformed groups",
                     "85\t0\t1\t2\n85\t1\n85\t0\tnull\t0\tfantome\t0\t0\t0\t\t\t0\n85\n"
                     "90\tSalon\n94\tA#1\tP\n56\t56:-2:-2\tx\n58\tx\n56\t56:1\t1\t2\t3\n"
                     "330\n330\tabc\tdef\n332\t0\t1\n332\t1\t\t\t\n332\t-1\t1\t2\t3\t4\t5\t6\t7\t8\t9\n"
                     "70\n70\t1\n72\t1\t2\n82\t1\n\t\t\t\n\n\n999999999999\tx\n-1\t\n"});

    QByteArray pictures = roomLine("0311" + repeated(":) :-)5#dc #03 @119 :01: x", 500000));
    for (int i = 0; i < 1000; ++i)
        pictures += roomLine("0311" + repeated("@" + QByteArray::number(100 + i % 50) + " :) ", 2000));
    cases.push_back({"a flood of picture codes", pictures});

    cases.push_back({"markup", "199\t<img src=x><b>x\n" + roomLine("0100<img src=x><b>gras</b> &amp;") +
                                   "77\t<b>info</b><img src=x>\n"});
    return cases;
}

// Files (path, size, time of change) under a folder, those under `skip` left out.
std::map<QString, QString> filesUnder(const QString &folder, const QString &skip)
{
    std::map<QString, QString> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (!skip.isEmpty() && info.absoluteFilePath().startsWith(skip + u'/'))
            continue;
        files[info.absoluteFilePath()] =
            QString::number(info.size()) + u' ' + info.lastModified().toString(Qt::ISODateWithMs);
    }
    return files;
}

class FloodJourney : public JourneyFixture
{
protected:
    // No bots and no pings of the server's own: the only pings are the test's.
    FloodJourney()
        : JourneyFixture(kFloodAccounts, {u"--bots"_s, u"0"_s, u"--log-level"_s, u"debug"_s, u"--ping-interval"_s,
                                     u"3600000"_s})
    {
    }

    // The interface keeps redrawing: it has its turn between chunks of received bytes, but one
    // line (500,000 characters of wave text, a list of 10,000 rooms) is handled in one piece and
    // the machine is shared, so the bound here is the ping's, not the everyday one.
    qint64 longestGapAllowed() const override { return kPingAnswerMs; }

    // Sends the bytes as they are followed by a ping, in one write; the time until the program
    // answered the ping (cpuMs -1: no answer at all).
    PingAnswer sendAndPing(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_scratch.path() + u"/hostile.bin"_s;
        if (!testsupport::writeFile(path, bytes + "667\n"))
            return {};
        const int answered = m_server.countMatches(u"ping answered by demo"_s);
        const int sent = m_server.countMatches(u"sent \\d+ bytes to demo"_s);
        m_program->watchdog().setStage(name);
        QElapsedTimer timer;
        timer.start();
        const qint64 cpuStart = threadCpuMs();
        m_server.control(u"sendfile demo "_s + path);
        if (!QTest::qWaitFor([&] { return m_server.countMatches(u"ping answered by demo"_s) > answered; },
                             kWait))
            return {};
        const PingAnswer answer{threadCpuMs() - cpuStart, timer.elapsed()};
        EXPECT_GT(m_server.countMatches(u"sent \\d+ bytes to demo"_s), sent) << m_server.log().toStdString();
        return answer;
    }

    QTemporaryDir m_scratch; // the hostile lines, before the server sends them
};

TEST_F(FloodJourney, EveryHostileAnswerLeavesTheProgramAnsweringPings)
{
    // The windows the answers reach are open: the room list, the user search.
    m_program->pressKeys(Qt::Key_L, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(main().SessionWindow(TChildKind::RoomList) != nullptr, kWait);
    m_program->pressKeys(Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(main().SessionWindow(TChildKind::UserSearch) != nullptr, kWait);
    auto *search = qobject_cast<Tform_connectes *>(main().SessionWindow(TChildKind::UserSearch));
    ASSERT_NE(search, nullptr);

    const std::map<QString, QString> outsideBefore = filesUnder(m_dir.path(), m_data);
    const std::map<QString, QString> cwdBefore = filesUnder(QDir::currentPath(), {});
    const QByteArray configBefore = testsupport::readFile(m_data + u"/config.qel"_s);
    const QByteArray identitiesBefore = testsupport::readFile(m_data + u"/ID.qel"_s);
    ASSERT_FALSE(configBefore.isEmpty());

    QStringList modals;
    m_program->setModalInspector([&](QWidget *w) {
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            EXPECT_EQ(box->textFormat(), Qt::PlainText) << box->text().toStdString();
            modals << box->text();
        }
    });

    Tform_salon *room = m_program->room();
    ASSERT_NE(room, nullptr);
    for (const HostileCase &c : hostileCases()) {
        const PingAnswer ms = sendAndPing(QString::fromLatin1(c.name), c.bytes);
        EXPECT_GE(ms.cpuMs, 0) << c.name << ": no answer to the ping";
        EXPECT_LT(ms.cpuMs, kPingAnswerMs) << c.name << ": the ping waited too long";
        std::cout << "[ flood    ] " << c.name << " (" << c.bytes.size() << " bytes): ping answered after "
                  << ms.cpuMs << " ms of the program's time (" << ms.wallMs << " ms on the clock)"
                  << std::endl;
        const QString view = ProgramUnderTest::viewText(room);
        const QString last = view.section(u'\n', -1);
        EXPECT_LE(last.size(), RenderLimits::MaxShownCharacters + 100)
            << c.name << ": a message shows its limit";
        if (QByteArray(c.name).startsWith("a room line")) {
            // The wave line shows cut, with its mark.
            EXPECT_TRUE(last.contains(u"Pirate>"_s) && last.endsWith(RenderLimits::CutMark()))
                << last.left(200).toStdString();
        }
        if (QByteArray(c.name) == "markup") {
            // Markup shows as the characters it is made of, in the conversation and in the count.
            EXPECT_TRUE(view.contains(u"<img src=x><b>gras</b> &amp;"_s)) << view.right(300).toStdString();
            auto *count = search->findChild<QLabel *>(u"lbl_nb_connectes"_s);
            ASSERT_NE(count, nullptr);
            EXPECT_EQ(count->textFormat(), Qt::PlainText);
            EXPECT_EQ(count->text(), u"<img src=x><b>x"_s);
        }
    }

    // The whole flood again, back to back, and one ping at its end.
    QByteArray all;
    for (const HostileCase &c : hostileCases())
        all += c.bytes;
    const PingAnswer ms = sendAndPing(u"the whole flood"_s, all);
    EXPECT_GE(ms.cpuMs, 0) << "the whole flood: no answer to the ping";
    EXPECT_LT(ms.cpuMs, kPingAnswerMs) << "the whole flood: the ping waited too long";
    std::cout << "[ flood    ] the whole flood (" << all.size() << " bytes): ping answered after " << ms.cpuMs
              << " ms of the program's time (" << ms.wallMs << " ms on the clock)" << std::endl;

    // Still logged in, in the room.
    EXPECT_EQ(main().Caramail()->State(), QelSChat);
    EXPECT_EQ(m_program->room(), room);

    // The member header and the status bar say what they were sent as text.
    EXPECT_EQ(room->findChild<QLabel *>(u"panel_header_membres"_s)->textFormat(), Qt::PlainText);
    for (const QLabel *panel : main().statusBar()->findChildren<QLabel *>())
        EXPECT_EQ(panel->textFormat(), Qt::PlainText) << panel->text().toStdString();
    auto *rooms = qobject_cast<Tform_salons *>(main().SessionWindow(TChildKind::RoomList));
    ASSERT_NE(rooms, nullptr);
    EXPECT_EQ(rooms->findChild<QLabel *>(u"lbl_nb_salons"_s)->textFormat(), Qt::PlainText);

    // Nothing written outside the data folder, and the files of the data folder are whole.
    EXPECT_EQ(filesUnder(m_dir.path(), m_data), outsideBefore);
    EXPECT_EQ(filesUnder(QDir::currentPath(), {}), cwdBefore);
    EXPECT_EQ(testsupport::readFile(m_data + u"/config.qel"_s), configBefore);
    EXPECT_EQ(testsupport::readFile(m_data + u"/ID.qel"_s), identitiesBefore);
    QDirIterator it(m_data, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        EXPECT_TRUE(QFileInfo(path).canonicalFilePath().startsWith(QFileInfo(m_data).canonicalFilePath()))
            << path.toStdString();
    }
    std::cout << "[ flood    ] message boxes: " << modals.size() << std::endl;
}

} // namespace
