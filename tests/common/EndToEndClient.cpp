/*
 * Sets up and opens the real client for an end-to-end test. prepareFolder() must run first, so
 * that the data folder holds the server's config and the saved identity that open() then connects
 * with.
 */
#include "EndToEndClient.h"

#include "IdentityStore.h"
#include "LocalServer.h"
#include "TCaramail.h"
#include "TestSupport.h"
#include "Tform_main.h"

using namespace Qt::StringLiterals;

bool EndToEndClient::prepareFolder(const QString &folder, const LocalServer &server, const QString &account,
                                   const QString &sex, const QByteArray &extraConfig)
{
    // The extra configuration is appended after the server's own lines.
    if (!testsupport::writeFile(folder + u"/config.qel"_s, server.clientConfig() + extraConfig))
        return false;
    IdentityStore store(folder, PasswordCipher());
    TSavedIdentity identity;
    identity.Alias = account;
    identity.Pseudo = account;
    identity.Sexe = sex;
    return store.save(identity, true, account);
}

std::unique_ptr<Tform_main> EndToEndClient::open(const QString &folder, const QString &account, Sounds sounds)
{
    Tform_main::Options options;
    options.dataFolder = folder;
    options.connectAlias = account;
    options.showSplash = false;
    options.maximise = false;
    auto window = std::make_unique<Tform_main>(options);
    // An empty quit handler lets the window close without ending the test process.
    window->setQuitHandler([] {});
    // The service wants its pause before the last login page; a short one keeps the test quick.
    window->Caramail()->setTempIdPause(200);
    if (sounds == Sounds::Off)
        window->setSoundPlayer(nullptr);
    return window;
}
