/*
 * Converts between the configuration record and the preferences dialog's values, and holds the
 * dialog's fixed lists and help texts. FromConfig copies the record into a TPreferences, turning
 * stored list indexes into list items or -1 and clamping the busy delay. ToConfig goes the other
 * way, starting from the record the dialog was shown from, so fields the dialog does not edit are
 * kept. Save writes the five general sounds to sons.qel first, then hands ToConfig's record to
 * ConfigStore::SaveConfig. A list's order is the meaning of the stored indexes, so reordering a
 * list changes what saved values select.
 */
#include "Preferences.h"

#include "ConfigStore.h"
#include "SoundChoices.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QStringList Preferences::pageCaptions()
{
    // The order matches the Page enum values, from General 0 to Sons 5.
    return {u"General"_s, u"Connexion"_s, u"EasyPhrases"_s, u"Macros"_s, u"Répondeur"_s, u"Sons"_s};
}

QStringList Preferences::colourNames()
{
    // A colour's position is its stored DefColor value: 0 is "Noir" and 11 is "Arc en ciel".
    return {u"Noir"_s,      u"Bleu"_s,    u"Rouge"_s, u"Rose"_s,  u"Orange"_s, u"Gris"_s,
            u"Bleu-nuit"_s, u"Bordeau"_s, u"Vert"_s,  u"Mauve"_s, u"Or"_s,     u"Arc en ciel"_s};
}

QStringList Preferences::sizeNames()
{
    return {u"Murmurer"_s, u"Parler"_s, u"Hurler"_s, u"Vague"_s};
}

QStringList Preferences::proxyVersionNames()
{
    // The order matches proxyVersionIndex and proxyVersionValue: items 0, 1 and 2 stand for "4",
    // "4A" and "5".
    return {u"SOCKS version 4.0"_s, u"SOCKS version 4.0A"_s, u"SOCKS version 5.0"_s};
}

QStringList Preferences::repTypeNames()
{
    return {u"Mode Normal (Méssage identique pour tout le monde)"_s,
            u"Mode Amis (Méssage spécifique aux amis)"_s,
            u"Mode Personnalisé (Méssage spécifique a certaines personnes)"_s,
            u"Mode Personnalisé + Amis (Le mode personnalisé est prioritaire)"_s};
}

QStringList Preferences::soundLabels()
{
    return {u"Message privé"_s, u"Message Salon"_s, u"Déconnexion"_s, u"Arrivée Notify"_s,
            u"Texte dans privé"_s};
}

QStringList Preferences::soundKeys()
{
    // Same order as soundLabels and TPreferences::Sounds, which FromConfig fills from the five
    // matching accessors.
    return {u"Prive"_s, u"Salon"_s, u"Deconnexion"_s, u"Notify"_s, u"TextePrive"_s};
}

int Preferences::listIndex(int stored, int count)
{
    // Example: with 12 colours, 11 selects "Arc en ciel", while 12 or -3 give -1.
    return stored >= 0 && stored < count ? stored : -1;
}

int Preferences::proxyVersionIndex(const QString &stored)
{
    if (stored == u"4"_s)
        return 0;
    if (stored == u"4A"_s)
        return 1;
    // The comparison is exact, so "4a" and "5" both fall through to item 2.
    return 2;
}

QString Preferences::proxyVersionValue(const QString &text)
{
    if (text == u"SOCKS version 4.0"_s)
        return u"4"_s;
    if (text == u"SOCKS version 4.0A"_s)
        return u"4A"_s;
    // Any other text is stored as "5", including the empty text given for an out-of-range item.
    return u"5"_s;
}

QString Preferences::busyDelayLabel(int minutes)
{
    // 31 is the top of the range FromConfig clamps to, so the largest delay reads as never going
    // busy.
    return minutes >= 31 ? u"Jamais"_s : QString::number(minutes) + u" minutes"_s;
}

int Preferences::previewPointSize(const QString &sizeName)
{
    if (sizeName == u"Murmurer"_s)
        return 8;
    if (sizeName == u"Hurler"_s)
        return 12;
    return 10;
}

bool Preferences::addPersonal(QStringList &list, const QString &typed)
{
    // The blank test uses the trimmed text, but the list stores and compares the text as typed, so
    // " Bob" and "Bob" are two entries.
    if (typed.trimmed().isEmpty() || list.contains(typed))
        return false;
    list.append(typed);
    return true;
}

TPreferences Preferences::FromConfig(const TConfig &c, const SoundChoices &sounds)
{
    TPreferences p;
    p.AfficheHeure = c.AfficheHeure;
    p.AfficheLog = c.AfficheLog;
    p.EnregistreLog = c.EnregistreLog;
    p.EnregistreLogSalons = c.EnregistreLogSalons;
    p.AfficheMSN = c.AfficheMSN;
    p.AfficheORBE = c.AfficheORBE;
    p.NotifPrive = c.NotifPrive;
    p.NotifMention = c.NotifMention;
    p.NotifAmis = c.NotifAmis;
    p.NotifMail = c.NotifMail;
    p.Orthographe = c.Orthographe;
    p.MotsSurlignes = c.MotsSurlignes;
    p.MaxLignesVue = c.MaxLignesVue;
    p.DefColor = listIndex(c.DefColor, int(colourNames().size()));
    p.DefTaille = listIndex(c.DefTaille, int(sizeNames().size()));
    p.Police = c.Police;
    // Example: a stored 0 shows as 1, and 45 shows as 31 ("Jamais").
    p.TimeOccupe = std::clamp(c.TimeOccupe, 1, 31);
    p.AfficheFiltre = c.AfficheFiltre;
    p.Revenge = c.Revenge;
    // DoNothing takes precedence over ListPerm when the record has both flags set.
    if (c.DoNothing)
        p.Connected = TPreferences::DoNothing;
    else
        p.Connected = c.ListPerm ? TPreferences::ListPermanent : TPreferences::ListPublic;
    p.AdrIDV2 = c.AdrIDV2;
    p.PortID = c.PortID;
    p.ProxyVersion = proxyVersionIndex(c.ProxyVersion);
    p.ProxyHTTPAdr = c.ProxyHTTPAdr;
    p.ProxyHTTPPort = c.ProxyHTTPPort;
    p.ProxyTCPAdr = c.ProxyTCPAdr;
    p.ProxyTCPPort = c.ProxyTCPPort;
    p.ProxyIDName = c.ProxyIDName;
    p.ProxyIDPass = c.ProxyIDPass;
    p.F = c.F;
    p.RepType = listIndex(c.RepType, int(repTypeNames().size()));
    p.RepMsgGeneral = c.RepMsgGeneral;
    p.RepMsgAmis = c.RepMsgAmis;
    p.RepMsgPerso = c.RepMsgPerso;
    p.RepPerso = c.RepPerso;
    // This order must match soundKeys and the order of the arguments Save passes to saveGeneral.
    p.Sounds = {sounds.Prive(), sounds.Salon(), sounds.Deconnexion(), sounds.Notify(), sounds.TextePrive()};
    return p;
}

TConfig Preferences::ToConfig(const TPreferences &p, const TConfig &current)
{
    const auto cut = [](const QString &text) { return text.left(MaxSavedLength); };
    // The item of a list, or current's value when nothing is selected.
    const auto item = [](int selected, int count, qint32 kept) {
        // Example: if a stored colour of 20 was shown as -1, it is written back as 20 rather than
        // lost.
        const int index = listIndex(selected, count);
        return index == -1 ? kept : index;
    };
    // Starts from a copy of current, so every field the dialog does not show is written back
    // unchanged.
    TConfig s = current;
    s.DefColor = item(p.DefColor, int(colourNames().size()), current.DefColor);
    s.DefTaille = item(p.DefTaille, int(sizeNames().size()), current.DefTaille);
    s.Police = p.Police;
    // Image is always emptied on save, whatever current held.
    s.Image = QString();
    s.TimeOccupe = p.TimeOccupe;
    s.AfficheFiltre = p.AfficheFiltre;
    s.Revenge = p.Revenge;
    s.DoNothing = p.Connected == TPreferences::DoNothing;
    s.ListPerm = p.Connected == TPreferences::ListPermanent;
    s.AfficheHeure = p.AfficheHeure;
    s.AfficheLog = p.AfficheLog;
    s.EnregistreLog = p.EnregistreLog;
    s.EnregistreLogSalons = p.EnregistreLogSalons;
    s.AfficheMSN = p.AfficheMSN;
    s.AfficheORBE = p.AfficheORBE;
    s.NotifPrive = p.NotifPrive;
    s.NotifMention = p.NotifMention;
    s.NotifAmis = p.NotifAmis;
    s.NotifMail = p.NotifMail;
    s.Orthographe = p.Orthographe;
    // Highlighted words are cut to 1000 characters, not to MaxSavedLength.
    s.MotsSurlignes = p.MotsSurlignes.left(1000);
    // Clamped to the record's own bounds, so a value outside them is pulled to the nearest bound.
    s.MaxLignesVue = std::clamp(p.MaxLignesVue, int(TConfig::MinLignesVue), int(TConfig::MaxLignesVueLimit));
    s.AdrIDV2 = cut(p.AdrIDV2);
    s.PortID = cut(p.PortID);
    // value gives an empty text for an index outside the list, and proxyVersionValue stores that
    // as "5".
    s.ProxyVersion = proxyVersionValue(proxyVersionNames().value(p.ProxyVersion));
    s.ProxyHTTPAdr = cut(p.ProxyHTTPAdr);
    s.ProxyHTTPPort = cut(p.ProxyHTTPPort);
    s.ProxyTCPAdr = cut(p.ProxyTCPAdr);
    s.ProxyTCPPort = cut(p.ProxyTCPPort);
    s.ProxyIDName = cut(p.ProxyIDName);
    s.ProxyIDPass = cut(p.ProxyIDPass);
    // Each function-key phrase is cut to MaxSavedLength. The answering-machine messages below are
    // copied uncut.
    for (size_t i = 0; i < s.F.size(); ++i)
        s.F[i] = cut(p.F[i]);
    s.RepType = item(p.RepType, int(repTypeNames().size()), current.RepType);
    s.RepMsgGeneral = p.RepMsgGeneral;
    s.RepMsgAmis = p.RepMsgAmis;
    s.RepMsgPerso = p.RepMsgPerso;
    s.RepPerso = p.RepPerso;
    return s;
}

bool Preferences::Save(const TPreferences &values, ConfigStore &store, SoundChoices &sounds, QString *error)
{
    const auto &v = values.Sounds;
    // Sounds are written first. A refusal here returns before the configuration is touched, with
    // the sound file's error.
    if (!sounds.saveGeneral(v[0], v[1], v[2], v[3], v[4])) {
        if (error)
            *error = sounds.lastError();
        return false;
    }
    sounds.load();
    // ToConfig receives the store's current record, so unedited fields survive. When this write is
    // refused, the error is the store's.
    if (!store.SaveConfig(ToConfig(values, store.config()))) {
        if (error)
            *error = store.lastError();
        return false;
    }
    return true;
}

QString Preferences::busyHelpText()
{
    return u"Si vous n'envoyez aucun méssage durant le temps choisi, que ce soit en privé, dans les amis ou "
           u"sur "
           u"le salon, Orbelia passera automatiquement en mode occupé(e).\r\n"
           u"Pour désactiver cette fonction, indiquez la valeur maximale et vous ne passerez jamais en mode "
           u"occupé(e) que vous parliez ou non."_s;
}

QString Preferences::easyPhrasesHelpText()
{
    return u"Permet d'affecter les phrases que vous utilisez fréquemment à des touches de raccourci. Il vous "
           u"suffit d'appuyer sur la touche de fonction correspondante de votre clavier pour utiliser une "
           u"EasyPhrase"_s;
}

QString Preferences::macrosHelpText()
{
    return u"Les macros ne marchent qu'en privé. Les macros locales renvoient la valeur définie par la macro "
           u"dans Orbelia, alors que les macros distantes renvoient la valeur correspondante définie dans le "
           u"Orbelia de la personne avec qui vous dialoguez.Il se peut donc que des macros définies chez "
           u"vous "
           u"ne marchent pas si elles ne sont pas définies sur l'ordinateur distant.\r\n\r\n"
           u"Les Macros locales sont éxécutées en précédant le nom de la macro par le caractère point "
           u"d'éxclamation \"!\". Les Macros distantes, quant à elles, sont éxécutées en précédant le nom de "
           u"la "
           u"macro par le caractère dièze \"#\"."_s;
}
