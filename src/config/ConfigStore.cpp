/*
 * Maps the TConfig record to and from config.qel, an INI file in the data folder. LoadConfig reads
 * every key with a default, cuts strings to fixed widths and bounds MaxLignesVue, so the record
 * never holds an oversized value. SaveConfig gathers the edited preferences into one
 * IniFile::Batch and applies it in a single write. It then reloads, so the record again reflects
 * the file with those cuts and bounds.
 */
#include "ConfigStore.h"

#include "DataFolder.h"
#include "IniFile.h"

using namespace Qt::StringLiterals;

namespace {

const QString kGeneral = u"General"_s;
const QString kConnexion = u"Connexion"_s;
const QString kEasy = u"EasyPhrases"_s;
const QString kRepondeur = u"Repondeur"_s;
const QString kRepPerso = u"RepPerso"_s;
const QString kServeurs = u"Serveurs"_s;

// Keeps at most width characters, so a PortID of "180800" cut to 5 becomes "18080". Shorter values
// pass through unchanged.
QString cut(const QString &value, int width)
{
    return value.left(width);
}

} // namespace

ConfigStore::ConfigStore(QString folder)
    : m_folder(std::move(folder))
{
}

QString ConfigStore::fileName() const
{
    return DataFolder::resolve(m_folder, u"config.qel"_s);
}

void ConfigStore::LoadConfig()
{
    const IniFile ini(fileName());
    TConfig &c = m_config;
    // Every address key of [Connexion] and [Serveurs] falls back to this same host when it is
    // missing.
    const QString host = QString::fromUtf16(DefaultHost);

    // Show lives in its own [Debug] section. It is read here but never written by SaveConfig.
    c.Show = ini.readBool(u"Debug"_s, u"Show"_s, false);

    c.DefColor = ini.readInteger(kGeneral, u"DefColor"_s, 0);
    c.DefTaille = ini.readInteger(kGeneral, u"DefTaille"_s, 1);
    c.Police = ini.readString(kGeneral, u"Police"_s, u"Tahoma"_s);
    c.Image = ini.readString(kGeneral, u"Image"_s, QString());
    c.TimeOccupe = ini.readInteger(kGeneral, u"TimeOccupe"_s, 31);
    c.AfficheFiltre = ini.readBool(kGeneral, u"AfficheFiltre"_s, true);
    c.Revenge = ini.readBool(kGeneral, u"Revenge"_s, true);
    c.DoNothing = ini.readBool(kGeneral, u"DoNothing"_s, false);
    c.ListPerm = ini.readBool(kGeneral, u"ListPerm"_s, true);
    c.AfficheHeure = ini.readBool(kGeneral, u"AfficheHeure"_s, true);
    c.AfficheLog = ini.readBool(kGeneral, u"AfficheLog"_s, true);
    c.EnregistreLog = ini.readBool(kGeneral, u"EnregistreLog"_s, true);
    c.EnregistreLogSalons = ini.readBool(kGeneral, u"EnregistreLogSalons"_s, true);
    c.AfficheMSN = ini.readBool(kGeneral, u"AfficheMSN"_s, true);
    c.AfficheORBE = ini.readBool(kGeneral, u"AfficheORBE"_s, true);
    // A value outside [MinLignesVue, MaxLignesVueLimit] is clamped to the nearer bound instead of
    // being replaced by the default.
    c.MaxLignesVue =
        qBound(TConfig::MinLignesVue, ini.readInteger(kGeneral, u"MaxLignesVue"_s, TConfig::DefaultLignesVue),
               TConfig::MaxLignesVueLimit);
    c.NotifPrive = ini.readBool(kGeneral, u"NotifPrive"_s, true);
    c.NotifMention = ini.readBool(kGeneral, u"NotifMention"_s, true);
    c.NotifAmis = ini.readBool(kGeneral, u"NotifAmis"_s, true);
    c.NotifMail = ini.readBool(kGeneral, u"NotifMail"_s, true);
    c.Orthographe = ini.readBool(kGeneral, u"Orthographe"_s, true);
    // SaveConfig writes this value uncut, so the file may hold a longer string than the record.
    // This cut limits the record on every load.
    c.MotsSurlignes = ini.readString(kGeneral, u"MotsSurlignes"_s, QString()).left(1000);

    c.AdrIDV2 = cut(ini.readString(kConnexion, u"AdrIDV2"_s, host), 255);
    // Ports stay strings, cut to five characters. PortEditeur, at the end, is the only port read
    // as an integer.
    c.PortID = cut(ini.readString(kConnexion, u"PortID"_s, QString::fromUtf16(DefaultHttpPort)), 5);
    c.AdrChat = cut(ini.readString(kConnexion, u"AdrChat"_s, host), 255);
    c.PortChat = cut(ini.readString(kConnexion, u"PortChat"_s, QString::fromUtf16(DefaultChatPort)), 5);
    c.ProxyVersion = cut(ini.readString(kConnexion, u"ProxyVersion"_s, QString()), 2);
    c.ProxyHTTPAdr = cut(ini.readString(kConnexion, u"ProxyHTTPAdr"_s, QString()), 255);
    c.ProxyHTTPPort = cut(ini.readString(kConnexion, u"ProxyHTTPPort"_s, QString()), 5);
    c.ProxyTCPAdr = cut(ini.readString(kConnexion, u"ProxyTCPAdr"_s, QString()), 255);
    c.ProxyTCPPort = cut(ini.readString(kConnexion, u"ProxyTCPPort"_s, QString()), 5);
    c.ProxyIDName = cut(ini.readString(kConnexion, u"ProxyIDName"_s, QString()), 255);
    c.ProxyIDPass = cut(ini.readString(kConnexion, u"ProxyIDPass"_s, QString()), 255);

    // Keys F1 to F9 fill F[0] to F[8].
    for (int i = 0; i < 9; ++i)
        c.F[static_cast<size_t>(i)] =
            cut(ini.readString(kEasy, u"F"_s + QString::number(i + 1), QString()), 255);

    c.RepType = ini.readInteger(kRepondeur, u"RepType"_s, 0);
    c.RepMsgGeneral = ini.readString(kRepondeur, u"RepMsgGeneral"_s, QString());
    c.RepMsgAmis = ini.readString(kRepondeur, u"RepMsgAmis"_s, QString());
    c.RepMsgPerso = ini.readString(kRepondeur, u"RepMsgPerso"_s, QString());

    // The keys of RepPerso are discarded: the list keeps the file's line order.
    c.RepPerso.clear();
    for (const QString &line : ini.readSectionValues(kRepPerso))
        c.RepPerso.append(line.mid(line.indexOf(u'=') + 1));

    TServiceHosts &h = c.Hosts;
    h.AdrAuth = cut(ini.readString(kServeurs, u"AdrAuth"_s, host), 255);
    h.AdrServices = cut(ini.readString(kServeurs, u"AdrServices"_s, host), 255);
    h.AdrWeb = cut(ini.readString(kServeurs, u"AdrWeb"_s, host), 255);
    h.CookieDomain = cut(ini.readString(kServeurs, u"DomaineCookies"_s, host), 255);
    h.MailDomain = cut(ini.readString(kServeurs, u"DomaineMail"_s, host), 255);
    h.AdrEditeur = cut(ini.readString(kServeurs, u"AdrEditeur"_s, host), 255);
    h.PortEditeur = ini.readInteger(kServeurs, u"PortEditeur"_s, DefaultMakerPort);
}

bool ConfigStore::SaveConfig(const TConfig &v)
{
    // The preferences go into the file in one atomic write: a crash or a refused write during the
    // save leaves the previous preferences whole, never half of each.
    IniFile::Batch batch;
    batch.writeInteger(kGeneral, u"DefColor"_s, v.DefColor);
    batch.writeInteger(kGeneral, u"DefTaille"_s, v.DefTaille);
    batch.writeString(kGeneral, u"Police"_s, v.Police);
    batch.writeString(kGeneral, u"Image"_s, v.Image);
    batch.writeInteger(kGeneral, u"TimeOccupe"_s, v.TimeOccupe);
    batch.writeInteger(kGeneral, u"MaxLignesVue"_s, v.MaxLignesVue);
    batch.writeString(kGeneral, u"MotsSurlignes"_s, v.MotsSurlignes);
    // The flags are written in this array's order. Each key must be spelled exactly as LoadConfig
    // reads it, or a saved flag would come back as its default.
    const std::pair<const char16_t *, bool> flags[] = {
        {u"AfficheFiltre", v.AfficheFiltre}, {u"Revenge", v.Revenge},
        {u"DoNothing", v.DoNothing},         {u"ListPerm", v.ListPerm},
        {u"AfficheHeure", v.AfficheHeure},   {u"AfficheLog", v.AfficheLog},
        {u"EnregistreLog", v.EnregistreLog}, {u"AfficheMSN", v.AfficheMSN},
        {u"AfficheORBE", v.AfficheORBE},     {u"EnregistreLogSalons", v.EnregistreLogSalons},
        {u"NotifPrive", v.NotifPrive},       {u"NotifMention", v.NotifMention},
        {u"NotifAmis", v.NotifAmis},         {u"NotifMail", v.NotifMail},
        {u"Orthographe", v.Orthographe},
    };
    for (const auto &[key, value] : flags)
        batch.writeBool(kGeneral, QString::fromUtf16(key), value);
    const std::pair<const char16_t *, const QString *> connexion[] = {
        {u"AdrIDV2", &v.AdrIDV2},
        {u"PortID", &v.PortID},
        {u"ProxyVersion", &v.ProxyVersion},
        {u"ProxyHTTPAdr", &v.ProxyHTTPAdr},
        {u"ProxyHTTPPort", &v.ProxyHTTPPort},
        {u"ProxyTCPAdr", &v.ProxyTCPAdr},
        {u"ProxyTCPPort", &v.ProxyTCPPort},
        {u"ProxyIDName", &v.ProxyIDName},
        {u"ProxyIDPass", &v.ProxyIDPass},
    };
    for (const auto &[key, value] : connexion)
        batch.writeString(kConnexion, QString::fromUtf16(key), *value);
    for (int i = 0; i < 9; ++i)
        batch.writeString(kEasy, u"F"_s + QString::number(i + 1), v.F[static_cast<size_t>(i)]);
    batch.writeInteger(kRepondeur, u"RepType"_s, v.RepType);
    batch.writeString(kRepondeur, u"RepMsgGeneral"_s, v.RepMsgGeneral);
    batch.writeString(kRepondeur, u"RepMsgAmis"_s, v.RepMsgAmis);
    batch.writeString(kRepondeur, u"RepMsgPerso"_s, v.RepMsgPerso);
    // Erasing the section first matters. Writing only keys 0 to n-1 would leave stale keys from a
    // longer earlier list: shrinking three replies to one would keep keys 1 and 2, and LoadConfig
    // would read them back as extra replies.
    batch.eraseSection(kRepPerso);
    for (qsizetype i = 0; i < v.RepPerso.size(); ++i)
        batch.writeString(kRepPerso, QString::number(i), v.RepPerso[i]);

    IniFile ini(fileName());
    // On a refused write, m_config is not reloaded and still holds what the last LoadConfig read,
    // not the values passed in.
    if (!ini.apply(batch)) {
        m_lastError = ini.lastError();
        return false;
    }
    m_lastError.clear();
    // Reloading reapplies the width cuts and the bound, and re-reads the keys this save does not
    // write, so config() matches the file.
    LoadConfig();
    return true;
}
