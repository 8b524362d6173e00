#pragma once

#include "TConfig.h"

#include <QString>
#include <QStringList>

#include <array>

class ConfigStore;
class SoundChoices;

// What the preferences dialog shows and edits, as its controls hold it. A copy: nothing reaches the
// configuration record or the files before Preferences::Save.
struct TPreferences {
    enum Connected { ListPermanent = 0, ListPublic = 1, DoNothing = 2 };

    int DefColor = 0;  // item of the colour list; -1 when none is selected
    int DefTaille = 1; // item of the size list; -1 when none is selected
    QString Police;
    int TimeOccupe = 31;
    bool AfficheFiltre = true;
    bool Revenge = true;
    int Connected = ListPermanent; // which of the three "Une fois connecté" buttons is checked
    bool AfficheHeure = true;
    bool AfficheLog = true;
    bool EnregistreLog = true;
    bool EnregistreLogSalons = true;
    bool AfficheMSN = true;
    bool AfficheORBE = true;
    bool NotifPrive = true;
    bool NotifMention = true;
    bool NotifAmis = true;
    bool NotifMail = true;
    bool Orthographe = true;
    QString MotsSurlignes;
    int MaxLignesVue = 5000;
    QString AdrIDV2;
    QString PortID;
    int ProxyVersion = 2; // item of the proxy version list
    QString ProxyHTTPAdr;
    QString ProxyHTTPPort;
    QString ProxyTCPAdr;
    QString ProxyTCPPort;
    QString ProxyIDName;
    QString ProxyIDPass;
    std::array<QString, 9> F;
    int RepType = 0; // -1 when none is selected
    QString RepMsgGeneral;
    QString RepMsgAmis;
    QString RepMsgPerso;
    QStringList RepPerso;
    // Prive, Salon, Deconnexion, Notify, TextePrive of sons.qel.
    std::array<QString, 5> Sounds;
};

// The rules of the preferences dialog that need no window: its lists and texts, how the stored
// values are shown, and how "OK" writes them back.
class Preferences
{
public:
    enum Page { General = 0, Connexion = 1, EasyPhrases = 2, Macros = 3, Repondeur = 4, Sons = 5 };
    static constexpr int PageCount = 6;
    // Phrases and answering-machine messages are typed up to this many characters.
    static constexpr int MaxTypedLength = 187;
    // Server, proxy and phrase texts are cut to this many characters when saved.
    static constexpr int MaxSavedLength = 255;

    static QStringList pageCaptions();
    static QStringList colourNames();
    static QStringList sizeNames();
    static QStringList proxyVersionNames();
    static QStringList repTypeNames();
    // Labels of the five sound rows, in the order of TPreferences::Sounds, and their sons.qel keys.
    static QStringList soundLabels();
    static QStringList soundKeys();

    // The dialog's values from the configuration record and the sound choices.
    static TPreferences FromConfig(const TConfig &config, const SoundChoices &sounds);
    // The record SaveConfig receives for the dialog's values: current (the record the dialog was
    // shown from) with the dialog's values in place. A list with nothing selected (colour, size,
    // answering-machine mode) keeps current's value, so a stored value outside the list stays.
    static TConfig ToConfig(const TPreferences &values, const TConfig &current);
    // "OK": the five sounds into sons.qel (and the in-memory choices), then SaveConfig. False when a
    // file cannot be written; error then names it.
    static bool Save(const TPreferences &values, ConfigStore &store, SoundChoices &sounds,
                     QString *error = nullptr);

    // The item a stored list index selects, or -1 when it is outside the list.
    static int listIndex(int stored, int count);
    // "4" item 0, "4A" item 1, anything else (empty included) item 2 ("SOCKS version 5.0").
    static int proxyVersionIndex(const QString &stored);
    // The stored value of a proxy list text: "4", "4A", else "5".
    static QString proxyVersionValue(const QString &text);
    // The busy-delay label: the value and " minutes" below 31, "Jamais" at 31 and above.
    static QString busyDelayLabel(int minutes);
    // Point size of the preview for a size name: 8 "Murmurer", 12 "Hurler", 10 anything else.
    static int previewPointSize(const QString &sizeName);
    // Adds a typed nickname to the answering-machine list: nothing for a text blank after trimming
    // or already in the list (exact text); otherwise the text as typed. True when added.
    static bool addPersonal(QStringList &list, const QString &typed);

    static QString busyHelpText();
    static QString easyPhrasesHelpText();
    static QString macrosHelpText();
};
