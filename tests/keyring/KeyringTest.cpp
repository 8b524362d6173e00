/*
 * Runs IdentityStore and KeychainVault against a real gnome-keyring-daemon, shared by every test
 * through SecretService::shared(), which each SetUp calls first. The daemon and its private bus
 * are created on the first call and torn down when that function-local static is destroyed at
 * program exit. Each test gets a fresh temporary data folder and store. saveAndWait, readStored
 * and readKeyring turn the callbacks into blocking waits, and the tests then check both the
 * identity file and the keyring entry itself.
 */
#include "IdentityStore.h"
#include "IniFile.h"
#include "KeychainVault.h"
#include "PrivateSessionBus.h"
#include "TestSupport.h"

#include <QDBusConnectionInterface>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int kWaitMs = 20000;

// A real Secret Service for the whole test program: gnome-keyring-daemon on a private session bus,
// its login keyring created and unlocked with a test password, its files in a temporary home. The
// keyring library talks to the session bus of the process, so the bus is set up before any request.
class SecretService
{
public:
    static SecretService &shared()
    {
        // Built on first use only, so a run that selects no keyring test never starts the daemon.
        static SecretService service;
        return service;
    }
    bool ready() const { return m_ready; }
    QString error() const { return m_error; }

private:
    SecretService()
    {
        // On either failure the object stays not ready, and every test stops in SetUp.
        if (!m_home.isValid() || !m_bus.start(&m_error))
            return;
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
        // The keyring library picks its backend from the desktop: a GNOME-like one uses the
        // Secret Service.
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        // Unset so that, in this process, XDG_CURRENT_DESKTOP is left as the only desktop hint.
        qunsetenv("KDE_FULL_SESSION");
        qunsetenv("DESKTOP_SESSION");

        // The daemon starts from the bus's environment and gets a home and XDG folders inside the
        // temporary directory, so its keyring files stay there.
        QProcessEnvironment env = m_bus.environment();
        env.insert(u"HOME"_s, m_home.path());
        env.insert(u"XDG_DATA_HOME"_s, m_home.filePath(u"data"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, m_home.filePath(u"config"_s));
        env.insert(u"XDG_CACHE_HOME"_s, m_home.filePath(u"cache"_s));
        env.insert(u"XDG_RUNTIME_DIR"_s, m_home.filePath(u"run"_s));
        // The runtime folder is created and then limited to owner-only permissions, 0700.
        QDir(m_home.path()).mkpath(u"run"_s);
        QFile::setPermissions(m_home.filePath(u"run"_s),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_daemon.setProcessEnvironment(env);
        m_daemon.setProgram(u"gnome-keyring-daemon"_s);
        // --foreground keeps the daemon as this QProcess's child so its state can be watched;
        // --unlock makes it read the login keyring's password from standard input.
        m_daemon.setArguments({u"--foreground"_s, u"--unlock"_s, u"--components=secrets"_s});
        PrivateSessionBus::endWithParent(m_daemon);
        m_daemon.start();
        if (!m_daemon.waitForStarted(kWaitMs)) {
            m_error = u"gnome-keyring-daemon does not start: "_s + m_daemon.errorString();
            return;
        }
        // The test password is written and standard input is closed, which ends the input that
        // --unlock reads.
        m_daemon.write("orbelia-test");
        m_daemon.closeWriteChannel();
        QDBusConnection probe = m_bus.connect(u"probe"_s);
        // Polls until the secrets name appears on the bus or the daemon exits, and counts as ready
        // only if the daemon is still running afterwards. For example, a daemon that exits at once
        // ends the wait early with true, the Running check then gives false, and its standard
        // error becomes the message.
        m_ready =
            QTest::qWaitFor(
                [&] {
                    return probe.interface()->isServiceRegistered(u"org.freedesktop.secrets"_s).value() ||
                           m_daemon.state() == QProcess::NotRunning;
                },
                kWaitMs) &&
            m_daemon.state() == QProcess::Running;
        if (!m_ready)
            m_error =
                u"no Secret Service on the bus: "_s + QString::fromUtf8(m_daemon.readAllStandardError());
    }
    // Asks the daemon to stop, kills it if it has not finished within 5 seconds, then waits again
    // for it to end.
    ~SecretService()
    {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000))
            m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }

    QTemporaryDir m_home;
    PrivateSessionBus m_bus;
    QProcess m_daemon;
    bool m_ready = false;
    QString m_error;
};

// One answer to a password read: whether it succeeded, the plain password, and the error text.
struct ReadResult {
    bool ok = false;
    QString password;
    QString error;
};

class KeyringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SecretService &service = SecretService::shared();
        ASSERT_TRUE(service.ready()) << service.error().toStdString();
        ASSERT_TRUE(m_dir.isValid());
        m_store.setVault(&m_vault);
    }
    TSavedIdentity identity(const QString &alias) const
    {
        TSavedIdentity id;
        id.Alias = alias;
        // Pseudo and Ville are filled so the tests can check that other fields are still written
        // beside the keyring marker.
        id.Pseudo = u"compte_"_s + alias;
        id.Ville = u"Lyon"_s;
        return id;
    }
    bool saveAndWait(IdentityStore &store, const TSavedIdentity &id, bool storePassword,
                     const QString &password)
    {
        std::optional<bool> result;
        store.saveIdentity(id, storePassword, password, &m_context, [&](bool ok) { result = ok; });
        // True only if the callback came within kWaitMs and reported success; on a time-out the &&
        // stops before *result is read.
        return QTest::qWaitFor([&] { return result.has_value(); }, kWaitMs) && *result;
    }
    std::optional<ReadResult> readStored(IdentityStore &store, const QString &alias)
    {
        std::optional<ReadResult> result;
        store.readPassword(store.load(alias), &m_context,
                           [&](bool ok, const QString &plain, const QString &error) {
                               result = ReadResult{ok, plain, error};
                           });
        (void)QTest::qWaitFor([&] { return result.has_value(); }, kWaitMs); // the caller checks the result
        // nullopt when no answer came in time.
        return result;
    }
    // Reads the vault directly under a given key, bypassing the identity file and its marker, to
    // see what the keyring itself holds.
    std::optional<ReadResult> readKeyring(const QString &key)
    {
        std::optional<ReadResult> result;
        m_vault.readPassword(key, &m_context, [&](bool ok, const QString &plain, const QString &error) {
            result = ReadResult{ok, plain, error};
        });
        (void)QTest::qWaitFor([&] { return result.has_value(); }, kWaitMs); // the caller checks the result
        return result;
    }
    IniFile ini() const { return IniFile(m_store.fileName()); }

    QTemporaryDir m_dir;
    KeychainVault m_vault;
    IdentityStore m_store{m_dir.path(), PasswordCipher()};
    QObject m_context;
};

TEST_F(KeyringTest, ASavedPasswordGoesToTheKeyringAndIdQelKeepsNone)
{
    // The password mixes accented letters, a space, & and <, to show that it comes back from the
    // keyring unchanged.
    ASSERT_TRUE(saveAndWait(m_store, identity(u"Zoé"_s), true, u"s3cr3t ét&<"_s));
    // An older reader finds no password key: for it, no password is saved.
    EXPECT_FALSE(ini().valueExists(u"Zoé"_s, u"password"_s));
    EXPECT_EQ(ini().readString(u"Zoé"_s, u"trousseau"_s, QString()), u"1"_s);
    // Checked on the raw bytes, so the password is found under no key of the file.
    EXPECT_FALSE(testsupport::readFile(m_store.fileName()).contains("s3cr3t"));
    EXPECT_EQ(ini().readString(u"Zoé"_s, u"ville"_s, QString()), u"Lyon"_s);

    const auto stored = readKeyring(m_store.keyringKey(u"Zoé"_s));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->ok) << stored->error.toStdString();
    EXPECT_EQ(stored->password, u"s3cr3t ét&<"_s);

    // Another run of the program reads it back through the marker.
    IdentityStore again(m_dir.path(), PasswordCipher());
    // A second store on the same folder stands for another run, which knows of the keyring only
    // through trousseau=1.
    again.setVault(&m_vault);
    const TSavedIdentity loaded = again.load(u"Zoé"_s);
    EXPECT_TRUE(loaded.HasPassword);
    EXPECT_TRUE(loaded.PasswordInKeyring);
    const auto read = readStored(again, u"Zoé"_s);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->ok) << read->error.toStdString();
    EXPECT_EQ(read->password, u"s3cr3t ét&<"_s);
}

TEST_F(KeyringTest, AnEncipheredPasswordKeepsWorkingAndMovesOnTheNextSave)
{
    IdentityStore older(m_dir.path(), PasswordCipher());
    // Without setVault, save is synchronous and puts the password into the file's password key.
    ASSERT_TRUE(older.save(identity(u"bob"_s), true, u"ancien"_s));
    ASSERT_TRUE(ini().valueExists(u"bob"_s, u"password"_s));

    // Read at once, without the keyring.
    std::optional<ReadResult> direct;
    m_store.readPassword(m_store.load(u"bob"_s), &m_context,
                         [&](bool ok, const QString &plain, const QString &error) {
                             direct = {ok, plain, error};
                         });
    // Not waited for, because a password read from the file is answered before readPassword
    // returns.
    ASSERT_TRUE(direct);
    EXPECT_TRUE(direct->ok);
    EXPECT_EQ(direct->password, u"ancien"_s);

    // Saving the same password again, now with the vault, removes the password key and sets the
    // marker.
    ASSERT_TRUE(saveAndWait(m_store, identity(u"bob"_s), true, u"ancien"_s));
    EXPECT_FALSE(ini().valueExists(u"bob"_s, u"password"_s));
    EXPECT_TRUE(m_store.load(u"bob"_s).PasswordInKeyring);
    const auto read = readStored(m_store, u"bob"_s);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->password, u"ancien"_s);
}

TEST_F(KeyringTest, APasswordNoLongerSavedLeavesTheKeyring)
{
    ASSERT_TRUE(saveAndWait(m_store, identity(u"alice"_s), true, u"motdepasse"_s));
    ASSERT_TRUE(saveAndWait(m_store, identity(u"alice"_s), false, QString()));
    EXPECT_FALSE(ini().valueExists(u"alice"_s, u"password"_s));
    // Both the password key and the trousseau marker go, so a later load finds no password at all.
    EXPECT_FALSE(ini().valueExists(u"alice"_s, u"trousseau"_s));
    EXPECT_FALSE(m_store.load(u"alice"_s).HasPassword);
    // The removal runs after the save answered; the keyring serves requests in order.
    const auto stored = readKeyring(m_store.keyringKey(u"alice"_s));
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->ok);
}

TEST_F(KeyringTest, ARemovedIdentityLeavesTheKeyring)
{
    ASSERT_TRUE(saveAndWait(m_store, identity(u"carl"_s), true, u"x"_s));
    // removeIdentity answers at once, yet the keyring read below must still find no entry for the
    // alias.
    ASSERT_TRUE(m_store.removeIdentity(u"carl"_s));
    EXPECT_FALSE(m_store.contains(u"carl"_s));
    const auto stored = readKeyring(m_store.keyringKey(u"carl"_s));
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->ok);
}

TEST_F(KeyringTest, TwoDataFoldersKeepTheirOwnPasswords)
{
    QTemporaryDir other;
    IdentityStore second(other.path(), PasswordCipher());
    second.setVault(&m_vault);
    // The keyring key depends on the data folder, so the same alias in two folders gives two
    // separate entries.
    EXPECT_NE(second.keyringKey(u"dan"_s), m_store.keyringKey(u"dan"_s));
    ASSERT_TRUE(saveAndWait(m_store, identity(u"dan"_s), true, u"premier"_s));
    ASSERT_TRUE(saveAndWait(second, identity(u"dan"_s), true, u"second"_s));
    EXPECT_EQ(readStored(m_store, u"dan"_s)->password, u"premier"_s);
    EXPECT_EQ(readStored(second, u"dan"_s)->password, u"second"_s);
}

TEST_F(KeyringTest, NoAnswerReachesAContextThatIsGone)
{
    ASSERT_TRUE(saveAndWait(m_store, identity(u"eve"_s), true, u"x"_s));
    int calls = 0;
    {
        // Destroyed before the event loop runs, so any answer meant for it must be dropped.
        QObject gone;
        m_store.readPassword(m_store.load(u"eve"_s), &gone,
                             [&](bool, const QString &, const QString &) { ++calls; });
    }
    // A later request's answer comes after the first one's.
    const auto read = readStored(m_store, u"eve"_s);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->ok);
    // The later read has been answered, so the first answer, had it been delivered, would already
    // have incremented calls.
    EXPECT_EQ(calls, 0);
}

} // namespace
