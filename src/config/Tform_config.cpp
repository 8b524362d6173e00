/*
 * A six-tab preferences dialog. The build*Page methods create the widgets and their connections,
 * and the constructor then fills the font, macro and sound lists before showValues() copies a
 * TPreferences made from the stored configuration into the widgets. That order matters, because
 * showValues() selects entries by index and findText. values() reads the widgets back into a
 * TPreferences, and OK hands it to Preferences::Save with the context's config store and sound
 * choices. It then emits saved() and closes the dialog. The macro page is different: it writes
 * through the context's TMacros at once, without waiting for OK, and emits macrosChanged() after
 * each successful change. Every context member is checked before use, so a missing one disables
 * the matching feature.
 */
#include "Tform_config.h"

#include "ColorItemDelegate.h"
#include "ConfigStore.h"
#include "SoundChoices.h"
#include "TMacros.h"
#include "UiMessages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The "?" button only gets its look here; each page connects it to its own help text.
QToolButton *helpButton(QWidget *parent, const QString &name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(u"?"_s);
    button->setAutoRaise(true);
    return button;
}

// A maxLength of zero or less leaves QLineEdit's own limit in place.
QLineEdit *lineEdit(QWidget *parent, const QString &name, int maxLength = -1)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

// Returns the widget it receives, so a widget can be created, named and stored in one expression.
template <typename T> T *named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace

Tform_config::Tform_config(const Context &context, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(context)
{
    setObjectName(u"form_config"_s);
    setWindowTitle(u"Configuration"_s);

    // The tab order must follow Preferences::pageCaptions(): ShowPage() and currentPage() use
    // these indices, 0 to 5.
    PageControl = named(new QTabWidget(this), u"PageControl"_s);
    PageControl->addTab(buildGeneralPage(), Preferences::pageCaptions()[0]);
    PageControl->addTab(buildConnexionPage(), Preferences::pageCaptions()[1]);
    PageControl->addTab(buildPhrasesPage(), Preferences::pageCaptions()[2]);
    PageControl->addTab(buildMacrosPage(), Preferences::pageCaptions()[3]);
    PageControl->addTab(buildRepondeurPage(), Preferences::pageCaptions()[4]);
    PageControl->addTab(buildSoundsPage(), Preferences::pageCaptions()[5]);

    btn_ok = named(new QPushButton(u"OK"_s, this), u"btn_ok"_s);
    btn_annuler = named(new QPushButton(u"Annuler"_s, this), u"btn_annuler"_s);
    btn_ok->setDefault(true);
    connect(btn_ok, &QPushButton::clicked, this, &Tform_config::btn_okClick);
    connect(btn_annuler, &QPushButton::clicked, this, &Tform_config::btn_annulerClick);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn_ok);
    buttons->addWidget(btn_annuler);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addLayout(buttons);

    // Creating: the fonts, the macro list and the sound lists; then the stored values.
    QStringList fonts = QFontDatabase::families();
    // The font list is sorted without regard to case, so "arial" and "Arial" sort together.
    std::sort(fonts.begin(), fonts.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    combo_fonts->addItems(fonts);
    refreshMacros();
    // The sound lists are filled before showValues(), because it looks each stored sound up by its
    // exact text.
    for (QComboBox *box : soundBoxes)
        box->addItems(m_context.soundList);
    // Without a store or sound choices the widgets keep their built-in states, and OK then only
    // rejects.
    if (m_context.store && m_context.sounds)
        showValues(Preferences::FromConfig(m_context.store->config(), *m_context.sounds));
}

Tform_config::~Tform_config() = default;

QWidget *Tform_config::buildGeneralPage()
{
    auto *page = new QWidget;
    auto *look = new QGroupBox(page);
    auto *lookLayout = new QGridLayout(look);
    combo_color = named(new QComboBox(look), u"combo_color"_s);
    combo_color->addItems(Preferences::colourNames());
    // The delegate paints each colour entry through the context's colourOf callback.
    combo_color->setItemDelegate(new ColorItemDelegate(m_context.colourOf, combo_color));
    combo_taille = named(new QComboBox(look), u"combo_taille"_s);
    combo_taille->addItems(Preferences::sizeNames());
    combo_fonts = named(new QComboBox(look), u"combo_fonts"_s);
    auto *fontLabel = named(new QLabel(u"Police :"_s, look), u"lbl_fonts"_s);
    // The font list stays hidden but is still filled, so values() and updatePreview() can use a
    // matching stored font.
    combo_fonts->hide();
    fontLabel->hide();
    panel_exemple = named(new QLabel(u"Exemple"_s, look), u"panel_exemple"_s);
    panel_exemple->setFrameShape(QFrame::StyledPanel);
    panel_exemple->setAlignment(Qt::AlignCenter);
    panel_exemple->setMinimumSize(120, 40);
    panel_exemple->setAutoFillBackground(true);
    lookLayout->addWidget(new QLabel(u"Couleur par défaut :"_s, look), 0, 0);
    lookLayout->addWidget(combo_color, 0, 1);
    lookLayout->addWidget(new QLabel(u"Taille par défaut :"_s, look), 1, 0);
    lookLayout->addWidget(combo_taille, 1, 1);
    lookLayout->addWidget(fontLabel, 2, 0);
    lookLayout->addWidget(combo_fonts, 2, 1);
    lookLayout->addWidget(panel_exemple, 0, 2, 2, 1);
    Track_time_occupe = named(new QSlider(Qt::Horizontal, look), u"Track_time_occupe"_s);
    // Limits the slider to 1..31 and moves it in steps of 5. showValues() and valueChanged keep
    // the label in step with it.
    Track_time_occupe->setRange(1, 31);
    Track_time_occupe->setSingleStep(5);
    Track_time_occupe->setPageStep(5);
    Track_time_occupe->setTickInterval(5);
    Track_time_occupe->setTickPosition(QSlider::TicksBelow);
    lbl_time_occupe = named(new QLabel(look), u"lbl_time_occupe"_s);
    FlatButton1 = helpButton(look, u"FlatButton1"_s);
    auto *busy = new QHBoxLayout;
    busy->addWidget(new QLabel(u"Passage mode occupé :"_s, look));
    busy->addWidget(Track_time_occupe, 1);
    busy->addWidget(lbl_time_occupe);
    busy->addWidget(FlatButton1);
    lookLayout->addLayout(busy, 3, 0, 1, 3);
    connect(combo_color, &QComboBox::currentIndexChanged, this, &Tform_config::updatePreview);
    connect(combo_taille, &QComboBox::currentIndexChanged, this, &Tform_config::updatePreview);
    connect(combo_fonts, &QComboBox::currentIndexChanged, this, &Tform_config::updatePreview);
    connect(Track_time_occupe, &QSlider::valueChanged, this,
            [this](int value) { lbl_time_occupe->setText(Preferences::busyDelayLabel(value)); });
    connect(FlatButton1, &QToolButton::clicked, this,
            [this] { UiMessages::information(this, Preferences::busyHelpText()); });

    auto *filter = new QGroupBox(u"Filtrage selon le sexe de la personne - ignore"_s, page);
    auto *filterLayout = new QVBoxLayout(filter);
    Radio_Affichefiltre =
        named(new QCheckBox(u"Afficher les PVs bloqués dans Infos"_s, filter), u"Radio_Affichefiltre"_s);
    Radio_revenge =
        named(new QCheckBox(u"Ignorer quand on se fait ignorer (Revenge)"_s, filter), u"Radio_revenge"_s);
    filterLayout->addWidget(Radio_Affichefiltre);
    filterLayout->addWidget(Radio_revenge);

    auto *connected = new QGroupBox(u" Une fois connecté "_s, page);
    auto *connectedLayout = new QVBoxLayout(connected);
    radio_perm = named(new QRadioButton(u"Lister les salons permanents"_s, connected), u"radio_perm"_s);
    radio_public = named(new QRadioButton(u"Lister les salons publics"_s, connected), u"radio_public"_s);
    radio_donothing = named(new QRadioButton(u"Ne rien faire"_s, connected), u"radio_donothing"_s);
    // The three radio buttons share one parent, so Qt keeps them mutually exclusive without a
    // button group.
    for (QRadioButton *radio : {radio_perm, radio_public, radio_donothing})
        connectedLayout->addWidget(radio);

    auto *display = new QGroupBox(u" Affichage Salon/Privé"_s, page);
    auto *displayLayout = new QVBoxLayout(display);
    CheckBoxHeure = named(new QCheckBox(u"Afficher heure"_s, display), u"CheckBoxHeure"_s);
    CheckBoxHistorique =
        named(new QCheckBox(u"Afficher Historique dans privé"_s, display), u"CheckBoxHistorique"_s);
    CheckBoxLog = named(new QCheckBox(u"Enregistrer les conversations"_s, display), u"CheckBoxLog"_s);
    CheckBoxLogSalons = named(new QCheckBox(u"Enregistrer les salons"_s, display), u"CheckBoxLogSalons"_s);
    CheckBoxMsn = named(new QCheckBox(u"Afficher smileys MSN"_s, display), u"CheckBoxMsn"_s);
    CheckBoxOrbe = named(new QCheckBox(u"Afficher smileys ORBE"_s, display), u"CheckBoxOrbe"_s);
    for (QCheckBox *box :
         {CheckBoxHeure, CheckBoxHistorique, CheckBoxLog, CheckBoxLogSalons, CheckBoxMsn, CheckBoxOrbe})
        displayLayout->addWidget(box);

    // What the program tells the desktop when its window is not in front, and the spell check.
    auto *desktop = new QGroupBox(u" Bureau "_s, page);
    auto *desktopLayout = new QGridLayout(desktop);
    CheckBoxNotifPrive =
        named(new QCheckBox(u"Notifier les messages privés"_s, desktop), u"CheckBoxNotifPrive"_s);
    CheckBoxNotifMention =
        named(new QCheckBox(u"Notifier quand mon alias est cité"_s, desktop), u"CheckBoxNotifMention"_s);
    CheckBoxNotifAmis =
        named(new QCheckBox(u"Notifier l'arrivée des amis"_s, desktop), u"CheckBoxNotifAmis"_s);
    CheckBoxNotifMail =
        named(new QCheckBox(u"Notifier les nouveaux mails"_s, desktop), u"CheckBoxNotifMail"_s);
    CheckBoxOrthographe =
        named(new QCheckBox(u"Vérifier l'orthographe en tapant"_s, desktop), u"CheckBoxOrthographe"_s);
    desktopLayout->addWidget(CheckBoxNotifPrive, 0, 0);
    desktopLayout->addWidget(CheckBoxNotifMention, 1, 0);
    desktopLayout->addWidget(CheckBoxNotifAmis, 0, 1);
    desktopLayout->addWidget(CheckBoxNotifMail, 1, 1);
    desktopLayout->addWidget(CheckBoxOrthographe, 2, 0, 1, 2);
    // Words that count as mentions of the user, and how many messages a conversation view keeps on
    // screen (older ones come back when the user scrolls up).
    text_mots_surlignes = named(new QLineEdit(desktop), u"text_mots_surlignes"_s);
    text_mots_surlignes->setPlaceholderText(u"concert*; Lyon; mon prénom"_s);
    text_mots_surlignes->setMaxLength(1000);
    spin_lignes_vue = named(new QSpinBox(desktop), u"spin_lignes_vue"_s);
    // The range comes from TConfig's bounds. QSpinBox::setValue clamps a stored value outside it,
    // for example 50 becomes 100.
    spin_lignes_vue->setRange(TConfig::MinLignesVue, TConfig::MaxLignesVueLimit);
    spin_lignes_vue->setSingleStep(500);
    auto *wordsLabel = new QLabel(u"Mots surlignés (séparés par ;) :"_s, desktop);
    wordsLabel->setBuddy(text_mots_surlignes);
    auto *linesLabel = new QLabel(u"Messages gardés à l'écran :"_s, desktop);
    linesLabel->setBuddy(spin_lignes_vue);
    desktopLayout->addWidget(wordsLabel, 3, 0);
    desktopLayout->addWidget(text_mots_surlignes, 3, 1);
    desktopLayout->addWidget(linesLabel, 4, 0);
    desktopLayout->addWidget(spin_lignes_vue, 4, 1);

    auto *layout = new QGridLayout(page);
    layout->addWidget(look, 0, 0, 1, 2);
    layout->addWidget(filter, 1, 0, 1, 2);
    layout->addWidget(connected, 2, 0);
    layout->addWidget(display, 2, 1);
    layout->addWidget(desktop, 3, 0, 1, 2);
    layout->setRowStretch(4, 1);
    return page;
}

QWidget *Tform_config::buildConnexionPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    // The servers and the proxy are shown as stored; they are changed by editing config.qel.
    combo_serveur_IDV2 = named(new QComboBox(page), u"combo_serveur_IDV2"_s);
    text_port_ID = lineEdit(page, u"text_port_ID"_s);
    // Only shown until showValues() puts the stored port in its place.
    text_port_ID->setText(u"80"_s);
    combo_proxy_version = named(new QComboBox(page), u"combo_proxy_version"_s);
    combo_proxy_version->addItems(Preferences::proxyVersionNames());
    text_proxy_http_adr = lineEdit(page, u"text_proxy_http_adr"_s);
    text_proxy_http_port = lineEdit(page, u"text_proxy_http_port"_s);
    text_proxy_tcp_adr = lineEdit(page, u"text_proxy_tcp_adr"_s);
    text_proxy_tcp_port = lineEdit(page, u"text_proxy_tcp_port"_s);
    text_proxy_user_id = lineEdit(page, u"text_proxy_user_id"_s);
    text_proxy_user_pass = lineEdit(page, u"text_proxy_user_pass"_s);
    text_proxy_user_pass->setEchoMode(QLineEdit::Password);
    for (QWidget *w : std::initializer_list<QWidget *>{
             combo_serveur_IDV2, text_port_ID, text_proxy_http_adr, text_proxy_http_port, text_proxy_tcp_adr,
             text_proxy_tcp_port, text_proxy_user_id, text_proxy_user_pass})
        w->setEnabled(false);
    // Puts an address and its port on one row, stretched 3 to 1 with a ":" label between them.
    const auto pair = [page](QLineEdit *address, QLineEdit *port) {
        auto *row = new QHBoxLayout;
        row->addWidget(address, 3);
        row->addWidget(new QLabel(u":"_s, page));
        row->addWidget(port, 1);
        return row;
    };
    auto *server = new QHBoxLayout;
    server->addWidget(combo_serveur_IDV2, 3);
    server->addWidget(new QLabel(u"Port :"_s, page));
    server->addWidget(text_port_ID, 1);
    form->addRow(u"Serveur d'ID V2 :"_s, server);
    form->addRow(u"Version du protocole :"_s, combo_proxy_version);
    form->addRow(u"Adresse proxy HTTP :"_s, pair(text_proxy_http_adr, text_proxy_http_port));
    form->addRow(u"Adresse proxy TCP :"_s, pair(text_proxy_tcp_adr, text_proxy_tcp_port));
    form->addRow(u"Nom d'utilisateur :"_s, text_proxy_user_id);
    form->addRow(u"Mot de passe :"_s, text_proxy_user_pass);
    return page;
}

QWidget *Tform_config::buildPhrasesPage()
{
    auto *page = new QWidget;
    auto *group = new QGroupBox(u" Affectation des touches "_s, page);
    auto *form = new QFormLayout(group);
    // Creates text_f1 to text_f9 for the keys F1 to F9. Each gets the typed-length limit, which
    // showValues() may raise for a longer stored phrase.
    for (int i = 0; i < 9; ++i) {
        text_f[i] = lineEdit(group, u"text_f%1"_s.arg(i + 1), Preferences::MaxTypedLength);
        form->addRow(u"F%1"_s.arg(i + 1), text_f[i]);
    }
    btn_help_ep = helpButton(page, u"btn_help_ep"_s);
    connect(btn_help_ep, &QToolButton::clicked, this,
            [this] { UiMessages::information(this, Preferences::easyPhrasesHelpText()); });
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addWidget(btn_help_ep, 0, Qt::AlignRight);
    layout->addStretch(1);
    return page;
}

QWidget *Tform_config::buildMacrosPage()
{
    auto *page = new QWidget;
    list_macro = named(new QListWidget(page), u"list_macro"_s);
    memo_macro = named(new QPlainTextEdit(page), u"memo_macro"_s);
    memo_macro->setReadOnly(true);
    btn_addmacro = named(new QPushButton(u"Ajouter ..."_s, page), u"btn_addmacro"_s);
    btn_delmacro = named(new QPushButton(u"Supprimer"_s, page), u"btn_delmacro"_s);
    FlatButton6 = helpButton(page, u"FlatButton6"_s);
    // Both signals call the same slot, which reads currentItem() itself and ignores the signal's
    // arguments.
    connect(list_macro, &QListWidget::currentRowChanged, this, &Tform_config::macroClicked);
    connect(list_macro, &QListWidget::itemClicked, this, &Tform_config::macroClicked);
    connect(btn_addmacro, &QPushButton::clicked, this, &Tform_config::addMacro);
    connect(btn_delmacro, &QPushButton::clicked, this, &Tform_config::deleteMacro);
    connect(FlatButton6, &QToolButton::clicked, this,
            [this] { UiMessages::information(this, Preferences::macrosHelpText()); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btn_addmacro);
    buttons->addWidget(btn_delmacro);
    buttons->addStretch(1);
    buttons->addWidget(FlatButton6);
    auto *layout = new QGridLayout(page);
    layout->addWidget(list_macro, 0, 0);
    layout->addWidget(memo_macro, 0, 1);
    layout->addLayout(buttons, 1, 0, 1, 2);
    return page;
}

QWidget *Tform_config::buildRepondeurPage()
{
    auto *page = new QWidget;
    auto *options = new QGroupBox(u" Options du répondeur "_s, page);
    auto *optionsLayout = new QVBoxLayout(options);
    // Each button's id is its index in repTypeNames(), so RepType maps straight to a button.
    // checkedId() gives -1 when no button is checked.
    RadioRepType = new QButtonGroup(this);
    RadioRepType->setObjectName(u"RadioRepType"_s);
    const QStringList items = Preferences::repTypeNames();
    for (int i = 0; i < items.size(); ++i) {
        auto *radio = named(new QRadioButton(items[i], options), u"RadioRepType%1"_s.arg(i));
        RadioRepType->addButton(radio, i);
        optionsLayout->addWidget(radio);
    }
    auto *messages = new QFormLayout;
    text_msg_gene = lineEdit(page, u"text_msg_gene"_s, Preferences::MaxTypedLength);
    text_msg_amis = lineEdit(page, u"text_msg_amis"_s, Preferences::MaxTypedLength);
    text_msg_perso = lineEdit(page, u"text_msg_perso"_s, Preferences::MaxTypedLength);
    messages->addRow(u"Méssage général :"_s, text_msg_gene);
    messages->addRow(u"Méssage aux amis :"_s, text_msg_amis);
    messages->addRow(u"Méssage Personnalisé :"_s, text_msg_perso);
    auto *people = new QGroupBox(u" Personnes inclues dans le mode Personnalisé "_s, page);
    list_perso = named(new QListWidget(people), u"list_perso"_s);
    FlatButton3 = named(new QPushButton(u"Ajouter ..."_s, people), u"FlatButton3"_s);
    FlatButton4 = named(new QPushButton(u"Supprimer"_s, people), u"FlatButton4"_s);
    connect(FlatButton3, &QPushButton::clicked, this, &Tform_config::addPersonal);
    // Does nothing when no entry is current. The list only reaches the settings when OK is
    // pressed.
    connect(FlatButton4, &QPushButton::clicked, this, [this] {
        if (QListWidgetItem *item = list_perso->currentItem())
            delete item;
    });
    auto *peopleLayout = new QGridLayout(people);
    peopleLayout->addWidget(list_perso, 0, 0, 3, 1);
    peopleLayout->addWidget(FlatButton3, 0, 1);
    peopleLayout->addWidget(FlatButton4, 1, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(options);
    layout->addLayout(messages);
    layout->addWidget(people, 1);
    return page;
}

QWidget *Tform_config::buildSoundsPage()
{
    auto *page = new QWidget;
    auto *layout = new QGridLayout(page);
    // Object names for the five boxes, in the order of soundLabels() and of TPreferences::Sounds.
    static const char16_t *const names[] = {u"Sonprive", u"Sonsalon", u"Sondeco", u"Sonnotify",
                                            u"SonTextePrive"};
    const QStringList labels = Preferences::soundLabels();
    for (int i = 0; i < 5; ++i) {
        soundBoxes[i] = named(new QComboBox(page), QString::fromUtf16(names[i]));
        // The boxes are editable with NoInsert, so a name typed by the user is saved as typed
        // through currentText() but never added to the list.
        soundBoxes[i]->setEditable(true);
        soundBoxes[i]->setInsertPolicy(QComboBox::NoInsert);
        playButtons[i] = named(new QToolButton(page), u"FlatSpeedButton%1"_s.arg(i + 1));
        playButtons[i]->setText(u"\u25B6"_s);
        playButtons[i]->setToolTip(u"Ecouter"_s);
        // `i` is captured by value, so each button plays the current text of its own box. Nothing
        // plays without a playSound callback.
        connect(playButtons[i], &QToolButton::clicked, this, [this, i] {
            if (m_context.playSound)
                m_context.playSound(soundBoxes[i]->currentText());
        });
        layout->addWidget(new QLabel(labels[i], page), i, 0);
        layout->addWidget(soundBoxes[i], i, 1);
        layout->addWidget(playButtons[i], i, 2);
    }
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(5, 1);
    return page;
}

void Tform_config::ShowPage(int page)
{
    // Out-of-range pages are clamped. For example, -1 shows the first tab and a large number shows
    // the last.
    PageControl->setCurrentIndex(std::clamp(page, 0, Preferences::PageCount - 1));
    raise();
    activateWindow();
    setFocus();
}

int Tform_config::currentPage() const
{
    return PageControl->currentIndex();
}

void Tform_config::showValues(const TPreferences &v)
{
    CheckBoxHeure->setChecked(v.AfficheHeure);
    CheckBoxHistorique->setChecked(v.AfficheLog);
    CheckBoxLog->setChecked(v.EnregistreLog);
    CheckBoxLogSalons->setChecked(v.EnregistreLogSalons);
    CheckBoxMsn->setChecked(v.AfficheMSN);
    CheckBoxOrbe->setChecked(v.AfficheORBE);
    CheckBoxNotifPrive->setChecked(v.NotifPrive);
    CheckBoxNotifMention->setChecked(v.NotifMention);
    CheckBoxNotifAmis->setChecked(v.NotifAmis);
    CheckBoxNotifMail->setChecked(v.NotifMail);
    CheckBoxOrthographe->setChecked(v.Orthographe);
    text_mots_surlignes->setText(v.MotsSurlignes);
    spin_lignes_vue->setValue(v.MaxLignesVue);
    combo_color->setCurrentIndex(v.DefColor);
    combo_taille->setCurrentIndex(v.DefTaille);
    m_police = v.Police;
    // A stored font that is not installed gives index -1, which clears the selection. m_police
    // keeps the stored name for values().
    combo_fonts->setCurrentIndex(combo_fonts->findText(v.Police, Qt::MatchExactly));
    Track_time_occupe->setValue(v.TimeOccupe);
    // The label is set here directly, because setValue() does not emit valueChanged when the
    // slider already holds that value.
    lbl_time_occupe->setText(Preferences::busyDelayLabel(Track_time_occupe->value()));
    Radio_Affichefiltre->setChecked(v.AfficheFiltre);
    Radio_revenge->setChecked(v.Revenge);
    // Any value other than DoNothing or ListPublic checks the permanent-rooms option.
    if (v.Connected == TPreferences::DoNothing)
        radio_donothing->setChecked(true);
    else if (v.Connected == TPreferences::ListPublic)
        radio_public->setChecked(true);
    else
        radio_perm->setChecked(true);
    // The combo is cleared first, so it holds only the stored login host, even when values are
    // shown more than once.
    combo_serveur_IDV2->clear();
    combo_serveur_IDV2->addItem(v.AdrIDV2); // the configured login host
    text_port_ID->setText(v.PortID);
    combo_proxy_version->setCurrentIndex(v.ProxyVersion);
    text_proxy_http_adr->setText(v.ProxyHTTPAdr);
    text_proxy_http_port->setText(v.ProxyHTTPPort);
    text_proxy_tcp_adr->setText(v.ProxyTCPAdr);
    text_proxy_tcp_port->setText(v.ProxyTCPPort);
    text_proxy_user_id->setText(v.ProxyIDName);
    text_proxy_user_pass->setText(v.ProxyIDPass);
    for (int i = 0; i < 9; ++i) {
        // A phrase stored longer than the edit takes is kept whole.
        text_f[i]->setMaxLength(std::max<int>(Preferences::MaxTypedLength, int(v.F[i].size())));
        text_f[i]->setText(v.F[i]);
    }
    // A RepType without a button, such as -1, unchecks them all. An exclusive group will not
    // uncheck its checked button, so exclusivity is switched off for that step.
    if (QAbstractButton *button = RadioRepType->button(v.RepType)) {
        button->setChecked(true);
    } else {
        RadioRepType->setExclusive(false);
        for (QAbstractButton *b : RadioRepType->buttons())
            b->setChecked(false);
        RadioRepType->setExclusive(true);
    }
    // Each answering message gets the same widening of its length limit as the F phrases, so a
    // longer stored text is not cut.
    const std::array<std::pair<QLineEdit *, QString>, 3> messages{
        {{text_msg_gene, v.RepMsgGeneral}, {text_msg_amis, v.RepMsgAmis}, {text_msg_perso, v.RepMsgPerso}}};
    for (const auto &[edit, text] : messages) {
        edit->setMaxLength(std::max<int>(Preferences::MaxTypedLength, int(text.size())));
        edit->setText(text);
    }
    list_perso->clear();
    list_perso->addItems(v.RepPerso);
    // A name missing from the list gives index -1, and setEditText() then still shows the stored
    // name. values() therefore returns it unchanged.
    for (int i = 0; i < 5; ++i) {
        const int found = soundBoxes[i]->findText(v.Sounds[i], Qt::MatchExactly);
        soundBoxes[i]->setCurrentIndex(found);
        soundBoxes[i]->setEditText(v.Sounds[i]);
    }
    // Called once at the end, because the combo signals fired during the filling above may have
    // drawn the preview from half-set values.
    updatePreview();
}

TPreferences Tform_config::values() const
{
    TPreferences v;
    v.DefColor = combo_color->currentIndex();
    v.DefTaille = combo_taille->currentIndex();
    // The font list is hidden: a stored font that is not installed here stays as it was.
    v.Police = combo_fonts->currentIndex() >= 0 ? combo_fonts->currentText() : m_police;
    v.TimeOccupe = Track_time_occupe->value();
    v.AfficheFiltre = Radio_Affichefiltre->isChecked();
    v.Revenge = Radio_revenge->isChecked();
    // The last branch also covers the case where no option is checked, which then saves
    // ListPublic.
    if (radio_donothing->isChecked())
        v.Connected = TPreferences::DoNothing;
    else if (radio_perm->isChecked())
        v.Connected = TPreferences::ListPermanent;
    else
        v.Connected = TPreferences::ListPublic;
    v.AfficheHeure = CheckBoxHeure->isChecked();
    v.AfficheLog = CheckBoxHistorique->isChecked();
    v.EnregistreLog = CheckBoxLog->isChecked();
    v.EnregistreLogSalons = CheckBoxLogSalons->isChecked();
    v.AfficheMSN = CheckBoxMsn->isChecked();
    v.AfficheORBE = CheckBoxOrbe->isChecked();
    v.NotifPrive = CheckBoxNotifPrive->isChecked();
    v.NotifMention = CheckBoxNotifMention->isChecked();
    v.NotifAmis = CheckBoxNotifAmis->isChecked();
    v.NotifMail = CheckBoxNotifMail->isChecked();
    v.Orthographe = CheckBoxOrthographe->isChecked();
    v.MotsSurlignes = text_mots_surlignes->text();
    v.MaxLignesVue = spin_lignes_vue->value();
    v.AdrIDV2 = combo_serveur_IDV2->currentText();
    v.PortID = text_port_ID->text();
    v.ProxyVersion = combo_proxy_version->currentIndex();
    v.ProxyHTTPAdr = text_proxy_http_adr->text();
    v.ProxyHTTPPort = text_proxy_http_port->text();
    v.ProxyTCPAdr = text_proxy_tcp_adr->text();
    v.ProxyTCPPort = text_proxy_tcp_port->text();
    v.ProxyIDName = text_proxy_user_id->text();
    v.ProxyIDPass = text_proxy_user_pass->text();
    for (int i = 0; i < 9; ++i)
        v.F[i] = text_f[i]->text();
    // Gives -1 when no answering type is checked.
    v.RepType = RadioRepType->checkedId();
    v.RepMsgGeneral = text_msg_gene->text();
    v.RepMsgAmis = text_msg_amis->text();
    v.RepMsgPerso = text_msg_perso->text();
    for (int i = 0; i < list_perso->count(); ++i)
        v.RepPerso.append(list_perso->item(i)->text());
    // currentText() of an editable combo is its edit text, so a typed name is saved as it stands.
    for (int i = 0; i < 5; ++i)
        v.Sounds[i] = soundBoxes[i]->currentText();
    return v;
}

void Tform_config::updatePreview()
{
    QPalette pal = panel_exemple->palette();
    // With no colourOf callback, or a colour that is not valid, the preview text is black.
    const QColor colour =
        m_context.colourOf ? m_context.colourOf(combo_color->currentText()) : QColor(Qt::black);
    pal.setColor(QPalette::WindowText, colour.isValid() ? colour : QColor(Qt::black));
    panel_exemple->setPalette(pal);
    QFont font = panel_exemple->font();
    if (combo_fonts->currentIndex() >= 0)
        font.setFamily(combo_fonts->currentText());
    // The point size comes from the name of the chosen size. The family changes only when a listed
    // font is selected.
    font.setPointSize(Preferences::previewPointSize(combo_taille->currentText()));
    panel_exemple->setFont(font);
}

void Tform_config::btn_okClick()
{
    // Without a store or sound choices nothing can be saved, so OK closes the dialog as a cancel.
    if (!m_context.store || !m_context.sounds) {
        reject();
        return;
    }
    QString error;
    // A refused write is reported by the files' own error handler; the dialog stays open.
    if (!Preferences::Save(values(), *m_context.store, *m_context.sounds, &error))
        return;
    // saved() is emitted before accept() closes the dialog.
    emit saved();
    accept();
}

void Tform_config::btn_annulerClick()
{
    reject();
}

// If m_ask is set, it answers in place of the modal input dialog. nullopt means cancelled, while
// "" means confirmed with nothing typed.
std::optional<QString> Tform_config::ask(const QString &title, const QString &prompt)
{
    if (m_ask)
        return m_ask(title, prompt);
    bool ok = false;
    const QString text = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

void Tform_config::refreshMacros()
{
    list_macro->clear();
    // Without a macro table only the built-in names are listed. Clearing the list also leaves no
    // current row.
    list_macro->addItems(m_context.macros ? m_context.macros->listedNames() : TMacros::builtInNames());
    memo_macro->clear();
}

void Tform_config::macroClicked()
{
    QListWidgetItem *item = list_macro->currentItem();
    if (!item || !m_context.macros) {
        memo_macro->clear();
        return;
    }
    // A built-in name shows its live text here, for example today's date sentence.
    memo_macro->setPlainText(m_context.macros->ExpandMacro(item->text()));
}

void Tform_config::addMacro()
{
    if (!m_context.macros)
        return;
    const QString title = u"Ajout d'une nouvelle macro"_s;
    const std::optional<QString> typedName = ask(title, u"Nom de la macro (sans éspaces)"_s);
    if (!typedName)
        return;
    // Only the part before the first blank is kept: "my macro" gives "my", and a name that begins
    // with a blank gives "" and stops.
    const QString name = TMacros::nameFromInput(*typedName);
    if (name.isEmpty())
        return;
    const std::optional<QString> typedValue = ask(title, u"Texte renvoyé par cette commande"_s);
    if (!typedValue)
        return;
    const QString value = TMacros::trimBlanks(*typedValue);
    if (value.isEmpty())
        return;
    // AddMacro() trims and lower-cases the name itself. The list is refreshed even after a
    // failure, so it shows the file's contents.
    if (m_context.macros->AddMacro(name, value))
        emit macrosChanged();
    refreshMacros();
}

void Tform_config::deleteMacro()
{
    QListWidgetItem *item = list_macro->currentItem();
    if (!item || !m_context.macros)
        return;
    const QString name = item->text();
    // An exact, case-sensitive match. The list shows the built-in names in lower case, as
    // builtInNames() gives them.
    if (TMacros::isBuiltIn(name)) {
        UiMessages::warning(this,
                            u"Il n'est pas possible de détruire cette macro car elle fait partie intégrante "
                            u"de Orbelia"_s);
        return;
    }
    // The listed name is passed on as it stands. DeleteMacro() does nothing for a name that is not
    // in the file.
    if (m_context.macros->DeleteMacro(name))
        emit macrosChanged();
    refreshMacros();
}

void Tform_config::addPersonal()
{
    const std::optional<QString> typed = ask(u"Ajouter un alias"_s, u"Alias"_s);
    if (!typed)
        return;
    QStringList list;
    for (int i = 0; i < list_perso->count(); ++i)
        list.append(list_perso->item(i)->text());
    // Preferences::addPersonal decides on a copy of the entries. Only the widget changes here, and
    // the list is saved on OK.
    if (Preferences::addPersonal(list, *typed))
        list_perso->addItem(*typed);
}
