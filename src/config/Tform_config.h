#pragma once

#include "Preferences.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class ConfigStore;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QToolButton;
class SoundChoices;
class TMacros;

// "Configuration": the preferences of config.qel and sons.qel, and the macros, on six pages. The
// values shown are a copy; "OK" writes them through SaveConfig, "Annuler" drops them (the macros
// page writes its changes at once).
class Tform_config : public QDialog
{
    Q_OBJECT

public:
    struct Context {
        ConfigStore *store = nullptr;
        SoundChoices *sounds = nullptr;
        TMacros *macros = nullptr;
        QStringList soundList; // the sound files of the "sons" folder
        std::function<QColor(const QString &name)> colourOf;
        std::function<void(const QString &fileName)> playSound;
    };
    // Asks for one line of text (title, prompt); nothing when cancelled. Tests replace the box.
    using AskText = std::function<std::optional<QString>(const QString &title, const QString &prompt)>;

    explicit Tform_config(const Context &context, QWidget *parent = nullptr);
    ~Tform_config() override;

    void setAskText(AskText ask) { m_ask = std::move(ask); }

    // Shows a page (0 "General" ... 5 "Sons") and focuses the dialog.
    void ShowPage(int page);
    int currentPage() const;

    // The controls' values, and the values shown.
    TPreferences values() const;
    void showValues(const TPreferences &values);

    void btn_okClick();
    void btn_annulerClick();

signals:
    // The preferences were written (the configuration record was reloaded).
    void saved();
    // A macro was added or removed (macros.qel and the table changed).
    void macrosChanged();

private:
    QWidget *buildGeneralPage();
    QWidget *buildConnexionPage();
    QWidget *buildPhrasesPage();
    QWidget *buildMacrosPage();
    QWidget *buildRepondeurPage();
    QWidget *buildSoundsPage();
    void updatePreview();
    void refreshMacros();
    void macroClicked();
    void addMacro();
    void deleteMacro();
    void addPersonal();
    std::optional<QString> ask(const QString &title, const QString &prompt);

    // Controls, named as in the form (their object names too). The function keys' phrases are
    // "text_f1" to "text_f9", the sound boxes are named after their key ("Sonprive", "Sonsalon",
    // "Sondeco", "Sonnotify", "SonTextePrive") and their play buttons "FlatSpeedButton1" to "5".
    QTabWidget *PageControl = nullptr;
    QComboBox *combo_color = nullptr;
    QComboBox *combo_taille = nullptr;
    QComboBox *combo_fonts = nullptr;
    QLabel *panel_exemple = nullptr;
    QSlider *Track_time_occupe = nullptr;
    QLabel *lbl_time_occupe = nullptr;
    QToolButton *FlatButton1 = nullptr;
    QCheckBox *Radio_Affichefiltre = nullptr;
    QCheckBox *Radio_revenge = nullptr;
    QRadioButton *radio_perm = nullptr;
    QRadioButton *radio_public = nullptr;
    QRadioButton *radio_donothing = nullptr;
    QCheckBox *CheckBoxHeure = nullptr;
    QCheckBox *CheckBoxHistorique = nullptr;
    QCheckBox *CheckBoxLog = nullptr;
    QCheckBox *CheckBoxLogSalons = nullptr;
    QCheckBox *CheckBoxMsn = nullptr;
    QCheckBox *CheckBoxOrbe = nullptr;
    QCheckBox *CheckBoxNotifPrive = nullptr;
    QCheckBox *CheckBoxNotifMention = nullptr;
    QCheckBox *CheckBoxNotifAmis = nullptr;
    QCheckBox *CheckBoxNotifMail = nullptr;
    QCheckBox *CheckBoxOrthographe = nullptr;
    QLineEdit *text_mots_surlignes = nullptr;
    QSpinBox *spin_lignes_vue = nullptr;
    QComboBox *combo_serveur_IDV2 = nullptr;
    QLineEdit *text_port_ID = nullptr;
    QComboBox *combo_proxy_version = nullptr;
    QLineEdit *text_proxy_http_adr = nullptr;
    QLineEdit *text_proxy_http_port = nullptr;
    QLineEdit *text_proxy_tcp_adr = nullptr;
    QLineEdit *text_proxy_tcp_port = nullptr;
    QLineEdit *text_proxy_user_id = nullptr;
    QLineEdit *text_proxy_user_pass = nullptr;
    std::array<QLineEdit *, 9> text_f{};
    QToolButton *btn_help_ep = nullptr;
    QListWidget *list_macro = nullptr;
    QPlainTextEdit *memo_macro = nullptr;
    QPushButton *btn_addmacro = nullptr;
    QPushButton *btn_delmacro = nullptr;
    QToolButton *FlatButton6 = nullptr;
    QButtonGroup *RadioRepType = nullptr;
    QLineEdit *text_msg_gene = nullptr;
    QLineEdit *text_msg_amis = nullptr;
    QLineEdit *text_msg_perso = nullptr;
    QListWidget *list_perso = nullptr;
    QPushButton *FlatButton3 = nullptr;
    QPushButton *FlatButton4 = nullptr;
    std::array<QComboBox *, 5> soundBoxes{}; // Sonprive, Sonsalon, Sondeco, Sonnotify, SonTextePrive
    std::array<QToolButton *, 5> playButtons{};
    QPushButton *btn_ok = nullptr;
    QPushButton *btn_annuler = nullptr;

    Context m_context;
    AskText m_ask;
    QString m_police; // the stored font, kept when it is not an installed font
};
