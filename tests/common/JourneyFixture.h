#pragma once

#include "ChatPeer.h"
#include "LocalServer.h"
#include "ProgramUnderTest.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class Tform_main;

// How long a journey waits, at most, for what the user should see.
constexpr int kWait = 20000;

// The set-up of a journey: the real orbelia-server with an accounts file of the journey's own, the
// program as its users start it (ProgramUnderTest) on the folder `data` of a temporary folder, logged
// in and in its room, and other users (ChatPeer) on real chat connections. After the journey the
// interface must have kept redrawing (the watchdog's longest gap); the other users, the program and
// the server then end.
class JourneyFixture : public ::testing::Test
{
protected:
    // The content of the server's accounts file, and the server's options besides that file.
    JourneyFixture(QByteArray accounts, QStringList serverOptions);

    void SetUp() override;
    void TearDown() override;

    // What the journey needs before the program starts (files of the data folder...).
    virtual void beforeProgramStarts() {}
    // What it checks or changes once the program is started, before its login ends.
    virtual void programStarted() {}
    // The longest the interface may go without redrawing during the journey (ms).
    virtual qint64 longestGapAllowed() const { return UiWatchdog::MaxGapMs; }

    // The options the server starts with: the accounts file, then the journey's.
    QStringList serverOptions() const;
    Tform_main &main() { return m_program->main(); }
    ProgramUnderTest &program() { return *m_program; }
    // The main window's tab strip.
    TMDITab *tabStrip() { return m_program->tabStrip(); }
    // Another user, logged in and in that room; the journey fails when the login does.
    ChatPeer &peer(const QString &account, const QString &room = QStringLiteral("France"));
    // The chat identifier of the program's user.
    QString demoIdent();
    int countInLog(const QString &pattern) { return m_server.countMatches(pattern); }
    // Writes privately to that identifier as that user.
    static void writeTo(ChatPeer &from, const QString &ident, const QString &text);

    QTemporaryDir m_dir;
    QString m_data;
    LocalServer m_server;
    std::unique_ptr<ProgramUnderTest> m_program;
    std::vector<std::unique_ptr<ChatPeer>> m_peers;

private:
    QString accountsFile() const;

    QByteArray m_accounts;
    QStringList m_serverOptions;
};
