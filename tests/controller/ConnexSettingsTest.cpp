/*
 * Checks the ConnexSettings helpers that turn dialog text into session values, with no widgets
 * involved: the start room, port parsing, copying a TConnexForm into a TChatIdentity, the
 * credential check, and copying server settings from a TConfig into a session.
 */
#include "ConnexSettings.h"

#include "TCaramail.h"
#include "TChatIdentity.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(ConnexSettingsTest, StartRoom)
{
    // Empty text gives the default "france", exactly "*" gives no room, and anything else, "**"
    // included, passes through unchanged.
    EXPECT_EQ(ConnexSettings::startRoom(QString()), u"france"_s);
    EXPECT_EQ(ConnexSettings::startRoom(u"*"_s), QString());
    EXPECT_EQ(ConnexSettings::startRoom(u"Paris"_s), u"Paris"_s);
    EXPECT_EQ(ConnexSettings::startRoom(u"**"_s), u"**"_s);
}

TEST(ConnexSettingsTest, PortNumbers)
{
    // Surrounding spaces are trimmed; non-numbers, empty text and values outside the port range,
    // such as 70000 or -1, all give 0.
    EXPECT_EQ(ConnexSettings::portNumber(u"6666"_s), 6666);
    EXPECT_EQ(ConnexSettings::portNumber(u" 80 "_s), 80);
    EXPECT_EQ(ConnexSettings::portNumber(u"abc"_s), 0);
    EXPECT_EQ(ConnexSettings::portNumber(QString()), 0);
    EXPECT_EQ(ConnexSettings::portNumber(u"70000"_s), 0);
    EXPECT_EQ(ConnexSettings::portNumber(u"-1"_s), 0);
}

TEST(ConnexSettingsTest, FillsTheIdentity)
{
    TChatIdentity id;
    id.setSexe(1);
    TConnexForm form;
    form.Pseudo = u"compte"_s;
    form.Alias = u"Lili"_s;
    // A 19-character password: only its first 16 characters reach the identity.
    form.Pass = u"0123456789abcdefXYZ"_s;
    form.Age = u"27"_s;
    form.SexIndex = -1;
    form.Ville = u"Brest"_s;
    form.Salon = u"*"_s;
    form.Status = u"là"_s;
    form.Amis = false;
    ConnexSettings::fillIdentity(form, id);
    EXPECT_EQ(id.Pseudo(), u"compte"_s);
    EXPECT_EQ(id.Alias(), u"Lili"_s);
    EXPECT_EQ(id.Pass(), u"0123456789abcdef"_s); // 16 characters kept
    EXPECT_EQ(id.Sexe(), 1);                     // no choice keeps the previous value
    EXPECT_EQ(id.Salon(), QString());
    // An unchecked friends box gives Invisible 1 and a checked one gives 0, and "*" as the room
    // gives an empty room.
    EXPECT_EQ(id.Invisible(), 1);
    form.SexIndex = 0;
    form.Salon.clear();
    form.Amis = true;
    ConnexSettings::fillIdentity(form, id);
    EXPECT_EQ(id.Sexe(), 0);
    EXPECT_EQ(id.Salon(), u"france"_s);
    EXPECT_EQ(id.Invisible(), 0);
}

TEST(ConnexSettingsTest, MissingCredentialsIgnoreBlanks)
{
    TChatIdentity id;
    id.setPseudo(u"  "_s);
    id.setPass(u"x"_s);
    // A pseudo or password that is empty after trimming counts as missing.
    EXPECT_TRUE(ConnexSettings::missingCredentials(id));
    id.setPseudo(u"a"_s);
    EXPECT_FALSE(ConnexSettings::missingCredentials(id));
    id.setPass(u" "_s);
    EXPECT_TRUE(ConnexSettings::missingCredentials(id));
}

TEST(ConnexSettingsTest, ServerSettingsComeFromTheConfiguration)
{
    TConfig config;
    config.AdrIDV2 = u"login.example"_s;
    config.PortID = u"8080"_s;
    config.AdrChat = u"chat.example"_s;
    // Port text that is not a number follows portNumber's rule and gives 0.
    config.PortChat = u"pas un port"_s;
    config.Hosts.AdrAuth = u"auth.example"_s;
    TCaramail session;
    // The login address feeds both LoginHost and IDAddress, and the auth host comes from the Hosts
    // group.
    ConnexSettings::applyServers(config, session);
    EXPECT_EQ(session.LoginHost(), u"login.example"_s);
    EXPECT_EQ(session.AuthHost(), u"auth.example"_s);
    EXPECT_EQ(session.IDAddress(), u"login.example"_s);
    EXPECT_EQ(session.IDPort(), 8080);
    EXPECT_EQ(session.ChatAddress(), u"chat.example"_s);
    EXPECT_EQ(session.ChatPort(), 0);
}

} // namespace
