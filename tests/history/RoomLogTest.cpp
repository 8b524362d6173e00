/*
 * Tests RoomLog, which appends room messages to one log file per room under logs/salons in a data
 * folder, and LogFiles, which maps log paths, keys and names to one another. The fixture gives
 * RoomLog a clock that returns m_now and the French locale, so written lines are predictable, and
 * tests move m_now between appends. The tests cover when session lines are written, flattening of
 * line breaks, queued lines written by one flush, a failed write, the off switch, and hostile room
 * names whose file must stay inside the rooms folder and be recognised again as a room log.
 */
#include "TestSupport.h"

#include <LogFiles.h>
#include <RoomLog.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class RoomLogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_log.setLocale(QLocale(QLocale::French, QLocale::France));
        // The lambda reads m_now at each call, so later changes to m_now reach lines already set
        // up to be written.
        m_log.setClock([this] { return m_now; });
    }
    // RoomLog and LogFiles take the data folder as a prefix ending in a slash.
    QString data() const { return m_dir.path() + u'/'; }
    QString rooms() const { return QDir::cleanPath(m_dir.filePath(u"logs/salons"_s)); }
    // Every file under the temporary folder.
    QStringList allFiles() const
    {
        QStringList files;
        // Hidden and System are included so files whose names start with a dot are counted too.
        QDirIterator it(m_dir.path(), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files += QFileInfo(it.next()).absoluteFilePath();
        return files;
    }

    QTemporaryDir m_dir;
    QDateTime m_now{QDate(2024, 6, 3), QTime(20, 15)};
    // Declared after m_dir so that data() reads a temporary folder that already exists: members
    // are built in declaration order.
    RoomLog m_log{data()};
};

// A session line comes before the first line of a run and again when the day changes: 20:15:05 on
// the same day adds none, 00:00:03 on 4 June adds one. The comparison is on raw bytes, so encoding
// and the CRLF line ends are checked too.
TEST_F(RoomLogTest, WritesASessionLineOncePerRunAndDay)
{
    ASSERT_TRUE(m_log.append(u"Accueil"_s, u"bob"_s, u"salut"_s));
    m_now = m_now.addSecs(5);
    ASSERT_TRUE(m_log.append(u"Accueil"_s, u"Élodie"_s, u"ça va ?"_s));
    m_now = QDateTime(QDate(2024, 6, 4), QTime(0, 0, 3));
    ASSERT_TRUE(m_log.append(u"Accueil"_s, u"bob"_s, u"minuit"_s));
    EXPECT_EQ(testsupport::readFile(rooms() + u"/Accueil.log"_s),
              QByteArray("** Session d\xE9marr\xE9"
                         "e le 03/06/2024 \xE0 20:15:00 **\r\n"
                         "[20:15:00] bob> salut\r\n"
                         "[20:15:05] \xC9lodie> \xE7"
                         "a va ?\r\n"
                         "** Session d\xE9marr\xE9"
                         "e le 04/06/2024 \xE0 00:00:03 **\r\n"
                         "[00:00:03] bob> minuit\r\n"));
    // A new run starts a new session in an existing log.
    RoomLog again(data());
    again.setClock([this] { return m_now; });
    again.setLocale(QLocale(QLocale::French, QLocale::France));
    ASSERT_TRUE(again.append(u"Accueil"_s, u"bob"_s, u"re"_s));
    EXPECT_TRUE(testsupport::readFile(rooms() + u"/Accueil.log"_s)
                    .endsWith("** Session d\xE9marr\xE9"
                              "e le 04/06/2024 \xE0 00:00:03 **\r\n"
                              "[00:00:03] bob> re\r\n"));
}

TEST_F(RoomLogTest, OneMessageIsOneLine)
{
    // CR and LF in nick or text each become a space, so "b\r\nob" becomes "b  ob" and the fake
    // session text stays inside the message line, where a reader cannot take it for a real session
    // line.
    ASSERT_TRUE(
        m_log.append(u"Accueil"_s, u"b\r\nob"_s, u"un\r\n** Session démarrée le 01/01/2000 à 00:00 **"_s));
    const QList<QByteArray> lines = testsupport::readFile(rooms() + u"/Accueil.log"_s).split('\n');
    ASSERT_EQ(lines.size(), 3); // the session line, the message, and the empty rest after the last end
    EXPECT_TRUE(lines[1].startsWith("[20:15:00] b  ob> un  ** Session"));
}

TEST_F(RoomLogTest, QueuedLinesAreWrittenInOrderByOneFlush)
{
    // Each queued line keeps the clock time at which it was queued: "trois" is stamped 20:15:01,
    // even though both files are written later by one flush.
    m_log.queue(u"Accueil"_s, u"bob"_s, u"un"_s);
    m_log.queue(u"Paris"_s, u"zoé"_s, u"deux"_s);
    m_now = m_now.addSecs(1);
    m_log.queue(u"Accueil"_s, u"bob"_s, u"trois"_s);
    EXPECT_TRUE(m_log.hasPending());
    // Queuing alone creates no file.
    EXPECT_TRUE(allFiles().isEmpty());
    ASSERT_TRUE(m_log.flush());
    EXPECT_FALSE(m_log.hasPending());
    EXPECT_EQ(testsupport::readFile(rooms() + u"/Accueil.log"_s),
              QByteArray("** Session d\xE9marr\xE9"
                         "e le 03/06/2024 \xE0 20:15:00 **\r\n"
                         "[20:15:00] bob> un\r\n"
                         "[20:15:01] bob> trois\r\n"));
    EXPECT_TRUE(testsupport::readFile(rooms() + u"/Paris.log"_s).endsWith("[20:15:00] zo\xE9> deux\r\n"));
    // A flush with nothing pending still succeeds and adds nothing: the file keeps its 3 lines.
    EXPECT_TRUE(m_log.flush()); // nothing left: nothing written again
    EXPECT_EQ(testsupport::readFile(rooms() + u"/Accueil.log"_s).count('\n'), 3);
}

TEST_F(RoomLogTest, AnUnwritableFolderIsReportedAndTheSessionLineComesAgain)
{
    // A file where the logs folder should be: nothing can be written under it.
    ASSERT_TRUE(testsupport::writeFile(m_dir.filePath(u"logs"_s), "x"));
    // A file named logs stands where the folder must be created, so the append fails and reports
    // false.
    EXPECT_FALSE(m_log.append(u"Accueil"_s, u"bob"_s, u"perdu"_s));
    ASSERT_TRUE(QFile::remove(m_dir.filePath(u"logs"_s)));
    ASSERT_TRUE(m_log.append(u"Accueil"_s, u"bob"_s, u"retrouve"_s));
    // The failed write does not count as having written the session line, so the first write that
    // succeeds starts with one.
    EXPECT_TRUE(testsupport::readFile(rooms() + u"/Accueil.log"_s).startsWith("** Session"));
}

TEST_F(RoomLogTest, WritesNothingWhenSwitchedOff)
{
    m_log.setEnabled(false);
    // While switched off, append reports success yet no file is created.
    EXPECT_TRUE(m_log.append(u"Accueil"_s, u"bob"_s, u"salut"_s));
    EXPECT_TRUE(allFiles().isEmpty());
}

class HostileRoomName : public testing::TestWithParam<QString>
{
};

TEST_P(HostileRoomName, StaysInsideTheRoomsFolder)
{
    QTemporaryDir dir;
    RoomLog log(dir.path() + u'/');
    const QString room = GetParam();
    // Whatever the name, exactly one file must appear, directly inside logs/salons, ending in
    // .log, and at the path that log.path gives for that room.
    ASSERT_TRUE(log.append(room, u"bob"_s, u"salut"_s));
    const QString rooms = QDir::cleanPath(dir.filePath(u"logs/salons"_s));
    QStringList files;
    QDirIterator it(dir.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files += QFileInfo(it.next()).absoluteFilePath();
    ASSERT_EQ(files.size(), 1);
    const QFileInfo written(files.first());
    EXPECT_EQ(QDir::cleanPath(written.absolutePath()), rooms);
    EXPECT_EQ(written.absoluteFilePath(), QFileInfo(log.path(room)).absoluteFilePath());
    EXPECT_TRUE(written.fileName().endsWith(u".log"_s));
    // The log is known again as this room's.
    const auto described = LogFiles::describe(dir.path() + u'/', written.absoluteFilePath());
    ASSERT_TRUE(described.has_value());
    EXPECT_EQ(described->kind, TConversationKind::Room);
    const QList<TLogFile> listed = LogFiles::list(dir.path() + u'/');
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().kind, TConversationKind::Room);
    // A name cut for its length, or holding what reads as a substitute, is not read back exactly.
    if (room.size() < 100 && !room.contains(u'%')) {
        EXPECT_EQ(listed.first().name, room);
    }
}

// Names with parent and root parts, both kinds of slash, empty and dot names, the folder's own
// name, control characters, an embedded NUL, a leading dot, percent escapes, an overlong name and
// plain punctuation.
INSTANTIATE_TEST_SUITE_P(Names, HostileRoomName,
                         testing::Values(u".."_s, u"../../etc/passwd"_s, u"/etc/passwd"_s, u"..\\..\\x"_s,
                                         u"a/b"_s, QString(), u"."_s, u"salons"_s, u"a\nb\r"_s,
                                         QString(u"nul" + QString(QChar(0)) + u"x"), u".cache"_s, u"%2E%2E"_s,
                                         QString(300, u'é'), u"Ciné & Théâtre"_s, u"[Amis]=1"_s));

TEST(LogFiles, KeysNeverLeaveTheLogsFolder)
{
    QTemporaryDir dir;
    const QString data = dir.path() + u'/';
    // Keys are relative to the logs folder; any ".." is refused, even one that would still land
    // inside it, and so is any file not ending in .log.
    EXPECT_FALSE(LogFiles::pathOfKey(data, u"../config.qel"_s).has_value());
    EXPECT_FALSE(LogFiles::pathOfKey(data, u"salons/../../config.qel"_s).has_value());
    EXPECT_FALSE(LogFiles::pathOfKey(data, u"salons/../bob.log"_s).has_value());
    EXPECT_FALSE(LogFiles::pathOfKey(data, u"bob.txt"_s).has_value());
    EXPECT_EQ(LogFiles::pathOfKey(data, u"bob.log"_s), QDir::cleanPath(dir.filePath(u"logs/bob.log"_s)));
    EXPECT_FALSE(LogFiles::describe(data, dir.filePath(u"config.qel"_s)).has_value());
    // describe accepts only files inside the data folder's logs folder; a file one level deeper
    // than logs/salons is refused, as is one elsewhere on disk.
    EXPECT_FALSE(LogFiles::describe(data, dir.filePath(u"logs/salons/x/y.log"_s)).has_value());
    EXPECT_FALSE(LogFiles::describe(data, u"/tmp/bob.log"_s).has_value());
    EXPECT_EQ(LogFiles::nameFromFileName(u"a%2Fb.log"_s), u"a/b"_s);
    // A lone '%' gives an empty name, while a '%' that is not followed by an escape, as in 50%, is
    // kept as it is.
    EXPECT_EQ(LogFiles::nameFromFileName(u"%.log"_s), QString());
    EXPECT_EQ(LogFiles::nameFromFileName(u"50%.log"_s), u"50%"_s);
}

} // namespace
