/*
 * Checks IdentityStore against a private session bus on which no Secret Service answers, so the
 * keyring vault cannot store anything. The bus is started once for the suite, and the process's
 * DBUS_SESSION_BUS_ADDRESS is pointed at it before any test runs. Each test's SetUp stops at once
 * if that start failed. The tests cover three cases: a save falling back to the enciphered
 * password in the file, a keyring marker whose password cannot be fetched, and a store without a
 * vault answering before it returns.
 */
#include "IdentityStore.h"
#include "IniFile.h"
#include "KeychainVault.h"
#include "PrivateSessionBus.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Upper bound, in milliseconds, for each wait on an asynchronous answer, so a lost answer fails
// the test instead of hanging it.
constexpr int kWaitMs = 20000;

// A session bus on which no Secret Service runs (and none can be started): the keyring fails, and
// the program keeps passwords as it always did.
class KeyringFallbackTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_bus = new PrivateSessionBus;
        QString error;
        // A failed start is kept in s_error rather than asserted here, so every test reports it
        // from its own SetUp.
        if (!s_bus->start(&error)) {
            s_error = error;
            return;
        }
        qputenv("DBUS_SESSION_BUS_ADDRESS", s_bus->address().toUtf8());
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    }
    static void TearDownTestSuite()
    {
        delete s_bus;
        s_bus = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_error.isEmpty()) << s_error.toStdString();
        ASSERT_TRUE(m_dir.isValid());
    }

    static PrivateSessionBus *s_bus;
    static QString s_error;
    QTemporaryDir m_dir;
    KeychainVault m_vault;
    // Built after m_dir, because declaration order decides construction order and it reads the
    // folder's path.
    IdentityStore m_store{m_dir.path(), PasswordCipher()};
    QObject m_context;
};
PrivateSessionBus *KeyringFallbackTest::s_bus = nullptr;
QString KeyringFallbackTest::s_error;

TEST_F(KeyringFallbackTest, SavingWithoutAKeyringEnciphersThePasswordAsBefore)
{
    m_store.setVault(&m_vault);
    TSavedIdentity id;
    id.Alias = u"bob"_s;
    id.Pseudo = u"bob"_s;
    std::optional<bool> saved;
    // Although the keyring cannot be reached, the callback still reports true; the checks below
    // show the password went into the file instead.
    m_store.saveIdentity(id, true, u"secret"_s, &m_context, [&](bool ok) { saved = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved.has_value(); }, kWaitMs));
    EXPECT_TRUE(*saved);
    const IniFile ini(m_store.fileName());
    EXPECT_EQ(ini.readString(u"bob"_s, u"password"_s, QString()), PasswordCipher().encipher(u"secret"_s));
    EXPECT_FALSE(ini.valueExists(u"bob"_s, u"trousseau"_s));

    std::optional<QString> plain;
    m_store.readPassword(m_store.load(u"bob"_s), &m_context,
                         [&](bool ok, const QString &p, const QString &) { plain = ok ? p : u"<error>"_s; });
    ASSERT_TRUE(plain); // no keyring involved: answered at once
    EXPECT_EQ(*plain, u"secret"_s);
}

TEST_F(KeyringFallbackTest, APasswordLeftInAnAbsentKeyringIsReportedNotInvented)
{
    // Writes by hand an entry whose trousseau=1 marker says its password is in the keyring, with
    // no password key beside it.
    ASSERT_TRUE(testsupport::writeFile(m_store.fileName(), "[zoe]\r\npseudo=zoe\r\ntrousseau=1\r\n"));
    const TSavedIdentity id = m_store.load(u"zoe"_s);
    EXPECT_TRUE(id.HasPassword);
    EXPECT_TRUE(id.PasswordInKeyring);

    // The same read is tried with the failing vault and with no vault at all; both must answer
    // with a failure.
    for (IPasswordVault *vault :
         {static_cast<IPasswordVault *>(&m_vault), static_cast<IPasswordVault *>(nullptr)}) {
        m_store.setVault(vault);
        std::optional<std::pair<bool, QString>> result;
        m_store.readPassword(id, &m_context, [&](bool ok, const QString &plain, const QString &error) {
            result = std::make_pair(ok, plain + error);
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kWaitMs));
        EXPECT_FALSE(result->first);
        EXPECT_TRUE(result->second.contains(u"trousseau"_s)) << result->second.toStdString();
    }
}

TEST_F(KeyringFallbackTest, WithoutAVaultEverythingIsAnsweredAtOnce)
{
    TSavedIdentity id;
    id.Alias = u"eve"_s;
    std::optional<bool> saved;
    // No setVault call is made, so the store has no vault and the callback runs before
    // saveIdentity returns, which the unwaited ASSERT_TRUE below relies on.
    m_store.saveIdentity(id, true, u"pw"_s, &m_context, [&](bool ok) { saved = ok; });
    ASSERT_TRUE(saved);
    EXPECT_TRUE(*saved);
    EXPECT_TRUE(IniFile(m_store.fileName()).valueExists(u"eve"_s, u"password"_s));
}

} // namespace
