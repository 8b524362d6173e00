#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class LocalServer;
class Tform_main;

// The real client of an end-to-end test on a data folder of its own: config.qel points at the local
// orbelia-server and ID.qel holds the saved identity of one of the service's accounts (the password
// is the account's name); the main window connects with that identity as soon as it is shown.
class EndToEndClient
{
public:
    enum class Sounds {
        Played, // by the program's own player
        Off,
    };

    // Writes the folder's config.qel (the server's addresses, then the extra lines) and the account's
    // saved identity.
    static bool prepareFolder(const QString &folder, const LocalServer &server, const QString &account,
                              const QString &sex = QStringLiteral("Homme"),
                              const QByteArray &extraConfig = {});
    // The main window on that folder, neither maximised nor behind a splash screen. The service's pause
    // before the last login page is short, and quitting ends no process.
    static std::unique_ptr<Tform_main> open(const QString &folder, const QString &account,
                                            Sounds sounds = Sounds::Played);
};
