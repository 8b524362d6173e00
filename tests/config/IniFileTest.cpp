/*
 * Tests IniFile against a fresh temporary folder for each test: defaults for absent files,
 * sections and keys, case-insensitive names, Windows-1252 output with CRLF line ends, number and
 * boolean parsing, length and listing limits, escaping of hostile names, reading of hand-edited
 * files, refused writes, and batches. Each test builds the file either through IniFile's writers
 * or as raw bytes with testsupport::writeFile. It then checks the result through IniFile's readers
 * or through the exact bytes from testsupport::readFile. Error reports go through a static handler
 * set with IniFile::setErrorHandler, which a test resets to null before leaving.
 */
#include "IniFile.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Each test gets its own QTemporaryDir, which is deleted with the fixture, so no test sees
// another's files.
class IniFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // Without an argument this names one file inside the test's folder; tests that need a second
    // file pass their own name.
    QString path(const QString &name = u"test.qel"_s) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(IniFileTest, MissingFileSectionAndKeyGiveTheDefault)
{
    // Reading from an absent file must not create it; the first write at the end of the test is
    // what brings it into being.
    IniFile ini(path());
    EXPECT_EQ(ini.readString(u"S"_s, u"k"_s, u"def"_s), u"def"_s);
    EXPECT_EQ(ini.readInteger(u"S"_s, u"k"_s, 7), 7);
    EXPECT_TRUE(ini.readSections().isEmpty());
    ASSERT_TRUE(ini.writeString(u"S"_s, u"k"_s, u"v"_s));
    // Once the file exists, an unknown key in a known section and an unknown section both still
    // fall back to the given default.
    EXPECT_EQ(ini.readString(u"S"_s, u"other"_s, u"d"_s), u"d"_s);
    EXPECT_EQ(ini.readString(u"T"_s, u"k"_s, u"d"_s), u"d"_s);
}

TEST_F(IniFileTest, NamesCompareWithoutCaseAndFileIsWindows1252WithCrLf)
{
    IniFile ini(path());
    // The second write differs from the first only by case, so it replaces the value rather than
    // adding an entry.
    ASSERT_TRUE(ini.writeString(u"General"_s, u"Police"_s, u"Comic Sans"_s));
    ASSERT_TRUE(ini.writeString(u"GENERAL"_s, u"police"_s, u"Été"_s));
    EXPECT_EQ(ini.readString(u"general"_s, u"POLICE"_s, QString()), u"Été"_s);
    // The stored spelling stays "[General]" and "Police" from the first write, while the value
    // comes from the second. Accented letters take one byte each and every line ends in CR LF.
    EXPECT_EQ(testsupport::readFile(path()), QByteArray("[General]\r\nPolice=\xC9t\xE9\r\n"));
}

TEST_F(IniFileTest, IntegersBooleansAndHexadecimal)
{
    ASSERT_TRUE(testsupport::writeFile(path(),
                                       "[G]\r\nhex=0x1E\r\nbad=abc\r\nzx=0x\r\nneg=-4\r\nbig=99999999999\r\n"
                                       "b=2\r\nf=1.5\r\n"));
    IniFile ini(path());
    // "0x1E" is read as hexadecimal, giving 30 rather than the default 31.
    EXPECT_EQ(ini.readInteger(u"G"_s, u"hex"_s, 31), 30);
    EXPECT_EQ(ini.readInteger(u"G"_s, u"bad"_s, 31), 31);
    // A bare "0x" prefix with no digits counts as unreadable, so the default 5 comes back.
    EXPECT_EQ(ini.readInteger(u"G"_s, u"zx"_s, 5), 5);
    EXPECT_EQ(ini.readInteger(u"G"_s, u"neg"_s, 0), -4);
    // 99999999999 does not fit a 32-bit int, so the default is returned instead of a wrapped
    // value.
    EXPECT_EQ(ini.readInteger(u"G"_s, u"big"_s, 1), 1);
    // Any nonzero integer reads as true; here "2" does. An unparsable value such as "abc" gives
    // the default.
    EXPECT_TRUE(ini.readBool(u"G"_s, u"b"_s, false));
    EXPECT_FALSE(ini.readBool(u"G"_s, u"bad"_s, false));
    EXPECT_DOUBLE_EQ(ini.readFloat(u"G"_s, u"f"_s, 20.0), 1.5);
    EXPECT_DOUBLE_EQ(ini.readFloat(u"G"_s, u"bad"_s, 20.0), 20.0);
    ASSERT_TRUE(ini.writeBool(u"G"_s, u"b"_s, true));
    // writeBool stores true as the text "1".
    EXPECT_EQ(ini.readString(u"G"_s, u"b"_s, QString()), u"1"_s);
}

TEST_F(IniFileTest, ValuesAreCutAt2047Characters)
{
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString(u"S"_s, u"k"_s, QString(3000, u'x')));
    // Writing 3000 characters succeeds, but only the first 2047 come back.
    EXPECT_EQ(ini.readString(u"S"_s, u"k"_s, QString()).size(), 2047);
}

TEST_F(IniFileTest, EmptyValueIsWrittenAsKeyAndEquals)
{
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString(u"S"_s, u"k"_s, QString()));
    // An empty value still gives a key line ending in '=', so the key exists.
    EXPECT_EQ(testsupport::readFile(path()), QByteArray("[S]\r\nk=\r\n"));
    EXPECT_TRUE(ini.valueExists(u"S"_s, u"k"_s));
    // An existing key with an empty value returns that empty value, not the default "d".
    EXPECT_EQ(ini.readString(u"S"_s, u"k"_s, u"d"_s), QString());
}

TEST_F(IniFileTest, ListingsEraseAndDelete)
{
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString(u"A"_s, u"one"_s, u"1"_s));
    ASSERT_TRUE(ini.writeString(u"B"_s, u"x"_s, u"y"_s));
    ASSERT_TRUE(ini.writeString(u"A"_s, u"two"_s, u"2"_s));
    // Sections and keys are listed in the order they were first written. Key "two" joins "A" even
    // though "B" was created in between.
    EXPECT_EQ(ini.readSections(), (QStringList{u"A"_s, u"B"_s}));
    // The section name given to readSection is matched without regard to case.
    EXPECT_EQ(ini.readSection(u"a"_s), (QStringList{u"one"_s, u"two"_s}));
    EXPECT_EQ(ini.readSectionValues(u"A"_s), (QStringList{u"one=1"_s, u"two=2"_s}));
    ASSERT_TRUE(ini.deleteKey(u"A"_s, u"one"_s));
    EXPECT_EQ(ini.readSection(u"A"_s), QStringList{u"two"_s});
    ASSERT_TRUE(ini.eraseSection(u"A"_s));
    // Erasing "A" must leave section "B" and its key intact.
    EXPECT_FALSE(ini.sectionExists(u"A"_s));
    EXPECT_EQ(ini.readString(u"B"_s, u"x"_s, QString()), u"y"_s);
}

TEST_F(IniFileTest, ListingStopsAt16384BytesOfNames)
{
    QByteArray content("[S]\r\n");
    for (int i = 0; i < 2000; ++i)
        content += "key" + QByteArray::number(10000 + i) + "=v\r\n"; // 8 characters + 1 zero byte each
    ASSERT_TRUE(testsupport::writeFile(path(), content));
    const QStringList keys = IniFile(path()).readSection(u"S"_s);
    // 2000 names of 9 bytes each would need 18000 bytes. Only 16384 / 9 = 1820 whole names fit, so
    // the listing stops there.
    EXPECT_EQ(keys.size(), 16384 / 9);
}

TEST_F(IniFileTest, HostileNamesNeverChangeOtherEntries)
{
    IniFile ini(path());
    // Twelve names that each contain a bracket, '=', a line break, a NUL, a leading ';', a percent
    // sign, blanks, a tab, a character outside the code page, or nothing at all.
    const QStringList hostile = {
        u"a]b"_s,      u"[Other]"_s,  u"x=y"_s,  u"line\r\nbreak"_s, u"nul\u0000in"_s, QString(),
        u" padded "_s, u";comment"_s, u"100%"_s, u"%41"_s,           u"tab\tin"_s,     u"中"_s,
    };
    ASSERT_TRUE(ini.writeString(u"Other"_s, u"key"_s, u"kept"_s));
    for (const QString &name : hostile) {
        // Each hostile name is used both as a key and inside a section name, in two separate
        // sections.
        ASSERT_TRUE(ini.writeString(u"PV_"_s + name, name, u"v:"_s + name.left(3)));
        ASSERT_TRUE(ini.writeString(u"Notes"_s, name, u"note"_s));
    }
    // Every entry reads back under its own name, and nothing else changed.
    for (const QString &name : hostile) {
        const QString expectedName = name == u"中"_s ? u"?"_s : name; // outside the code page
        EXPECT_EQ(ini.readString(u"PV_"_s + name, name, u"missing"_s),
                  u"v:"_s + name.left(3).replace(u"中"_s, u"?"_s))
            << name.toStdString();
        // The name as listed must match what was written, so escaping must be reversed on listing
        // as well as on lookup.
        EXPECT_TRUE(ini.readSection(u"Notes"_s).contains(expectedName)) << name.toStdString();
    }
    EXPECT_EQ(ini.readString(u"Other"_s, u"key"_s, QString()), u"kept"_s);
    EXPECT_EQ(ini.readSection(u"Other"_s), QStringList{u"key"_s});
    // All twelve names stay distinct in "Notes". For example "%41" must not collapse into another
    // name once escaped.
    EXPECT_EQ(ini.readSection(u"Notes"_s).size(), hostile.size());

    // Ordinary names, accents and blanks inside included, are stored exactly as they are.
    EXPECT_EQ(IniFile::encodeName(u"Jean-Marc 38"_s), u"Jean-Marc 38"_s);
    EXPECT_EQ(IniFile::encodeName(u"Salon_Café"_s), u"Salon_Café"_s);
    // Only characters that could break the file layout are percent-encoded; ']' becomes "%5D".
    // decodeName reverses it.
    EXPECT_EQ(IniFile::encodeName(u"a]b"_s), u"a%5Db"_s);
    EXPECT_EQ(IniFile::decodeName(u"a%5Db"_s), u"a]b"_s);
}

TEST_F(IniFileTest, LineBreaksInValuesDoNotAddEntries)
{
    IniFile ini(path());
    // The value holds CR LF and a line shaped like a section header. None of it may start a new
    // line in the file.
    ASSERT_TRUE(ini.writeString(u"S"_s, u"k"_s, u"a\r\n[Evil]\r\nx=1"_s));
    EXPECT_EQ(ini.readSections(), QStringList{u"S"_s});
    EXPECT_EQ(ini.readSection(u"S"_s), QStringList{u"k"_s});
}

TEST_F(IniFileTest, HandEditedFilesAreRead)
{
    // LF-only line ends, a ';' comment, blanks inside the brackets and around '=' and the key, a
    // line without '=', and no final line end are all accepted.
    ASSERT_TRUE(testsupport::writeFile(
        path(), "; comment\n[ General ]\n  Police = Arial \nnoequals\n\n[Other]\nk=v"));
    IniFile ini(path());
    EXPECT_EQ(ini.readString(u"General"_s, u"Police"_s, QString()), u"Arial"_s);
    EXPECT_EQ(ini.readString(u"Other"_s, u"k"_s, QString()), u"v"_s);
    ASSERT_TRUE(ini.writeString(u"General"_s, u"New"_s, u"1"_s));
    // The new key is added after the existing "Police" in "General", and section "Other" is kept
    // as it was.
    EXPECT_EQ(ini.readSection(u"General"_s), (QStringList{u"Police"_s, u"New"_s}));
    EXPECT_EQ(ini.readString(u"Other"_s, u"k"_s, QString()), u"v"_s);
}

namespace {

// Root may write anywhere: run the write as an unprivileged user so the folder's permissions hold.
// Returns the child's exit status (or the function's result when not root).
int runUnprivileged(const std::function<int()> &body)
{
    // Without root, the folder permissions already stop the write, so the body runs in this
    // process.
    if (geteuid() != 0)
        return body();
    const pid_t pid = fork();
    if (pid == 0) {
        // The group is dropped before the user: once the user id is no longer root, setgid would
        // be refused.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(99);
        // _exit ends the child without running atexit handlers or flushing stdio buffers it
        // inherited from the parent.
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that did not exit normally, for example one killed by a signal, is reported as 98.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

} // namespace

TEST_F(IniFileTest, RefusedWriteNamesTheFileAndKeepsTheOldContent)
{
    const QString folder = m_dir.filePath(u"ro"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + u"/config.qel"_s;
    ASSERT_TRUE(testsupport::writeFile(file, "[General]\r\nPolice=Arial\r\n"));
    const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto enterable = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // The test's root folder is made enterable by everyone, so an unprivileged child can reach
    // "ro". The owner keeps write access for cleanup.
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), readable | enterable | QFileDevice::WriteOwner));
    // With no write bit on the folder, a new file can neither be created nor renamed there.
    ASSERT_TRUE(QFile::setPermissions(folder, readable | enterable));
    ASSERT_TRUE(QFile::setPermissions(file, readable));

    // 0: refused, reported and named; 1: the write went through; 2: wrong or missing report.
    const int outcome = runUnprivileged([&] {
        QString reportedFile;
        // The handler captures a local by reference. It is reset at the next step, before that
        // local goes out of scope.
        IniFile::setErrorHandler([&](const QString &f, const QString &) { reportedFile = f; });
        IniFile ini(file);
        const bool written = ini.writeString(u"General"_s, u"Police"_s, u"Verdana"_s);
        IniFile::setErrorHandler(nullptr);
        if (written)
            return 1;
        // Both the returned message and the file passed to the handler must name the refused file.
        return (ini.lastError().contains(file) && reportedFile == file) ? 0 : 2;
    });
    // Write access is given back so QTemporaryDir can delete the folder and the file when the
    // fixture ends.
    QFile::setPermissions(folder, readable | enterable | QFileDevice::WriteOwner);
    QFile::setPermissions(file, readable | QFileDevice::WriteOwner);

    EXPECT_EQ(outcome, 0);
    // The refused write must leave the original bytes untouched.
    EXPECT_EQ(testsupport::readFile(file), QByteArray("[General]\r\nPolice=Arial\r\n"));
}

TEST_F(IniFileTest, BatchAppliesItsChangesInOrderInOneReplaceOfTheFile)
{
    // The file starts with sections A and C. A contains keys k and z.
    ASSERT_TRUE(testsupport::writeFile(path(), "[A]\r\nk=old\r\nz=1\r\n\r\n[C]\r\nc=1\r\n"));
    IniFile ini(path());
    IniFile::Batch batch;
    batch.writeString(u"A"_s, u"k"_s, u"new"_s);
    batch.deleteKey(u"A"_s, u"z"_s);
    batch.writeInteger(u"B"_s, u"n"_s, 7);
    // C is erased and then created again by the next step. It therefore lands after B, which the
    // batch created earlier, as the expected bytes show.
    batch.eraseSection(u"C"_s);
    batch.writeBool(u"C"_s, u"back"_s, true);
    // Later steps see the results of earlier ones, so k ends as "newer".
    batch.writeString(u"A"_s, u"k"_s, u"newer"_s);
    ASSERT_TRUE(ini.apply(batch));
    EXPECT_EQ(testsupport::readFile(path()),
              QByteArray("[A]\r\nk=newer\r\n\r\n[B]\r\nn=7\r\n\r\n[C]\r\nback=1\r\n"));
    // A successful apply leaves no error text behind.
    EXPECT_TRUE(ini.lastError().isEmpty());
}

TEST_F(IniFileTest, BatchThatChangesNothingWritesNothing)
{
    IniFile ini(path());
    IniFile::Batch batch;
    batch.deleteKey(u"A"_s, u"k"_s);
    batch.eraseSection(u"B"_s);
    EXPECT_TRUE(ini.apply(batch));
    // Applying an empty batch also succeeds.
    EXPECT_TRUE(ini.apply(IniFile::Batch()));
    // Deleting from or erasing something that does not exist changes nothing, so the file is never
    // created.
    EXPECT_FALSE(QFile::exists(path()));
}
