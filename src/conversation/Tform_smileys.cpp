#include "Tform_smileys.h"

#include "PictureComposer.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace {

// A glyph fitted into a button's icon area (sizes on screen), keeping the picture's proportions and
// the pixels it was drawn with for a dense screen.
QIcon glyph(const QImage &picture, const QSize &box)
{
    if (picture.isNull())
        return {};
    QImage scaled = picture;
    const QSizeF size = picture.deviceIndependentSize();
    if (size.width() > box.width() || size.height() > box.height()) {
        const qreal ratio = picture.devicePixelRatio();
        scaled = picture.scaled(box * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
    }
    return QIcon(QPixmap::fromImage(scaled));
}

// Button captions are plain text: '&' must not become a keyboard mnemonic.
QString caption(const QString &text)
{
    QString escaped = text;
    return escaped.replace(u'&', u"&&"_s);
}

QPushButton *smallButton(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    auto *button = new QPushButton(caption(text), parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(text);
    return button;
}

constexpr QSize kFaceIcon(16, 16);
constexpr QSize kSpecialIcon(20, 20);
constexpr QSize kPaidIcon(28, 18);

} // namespace

Tform_smileys::Tform_smileys(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"form_smileys"_s);
    setWindowTitle(u"Générateur de smileys"_s);
    buildControls();
    remakeGlyphs();
    refreshPreview();
}

void Tform_smileys::buildControls()
{
    const QString eyes = SmileyCodeBuilder::eyesCharacters();
    const QString noses = SmileyCodeBuilder::noseCharacters();
    const QString mouths = SmileyCodeBuilder::mouthCharacters();

    Yeux = new QGroupBox(u"Yeux"_s, this);
    Yeux->setObjectName(u"Yeux"_s);
    Yeux->setGeometry(4, 4, 49, 24 + 20 * static_cast<int>(eyes.size()) + 6);
    for (qsizetype i = 0; i < eyes.size(); ++i) {
        const QChar c = eyes.at(i);
        auto *b = smallButton(Yeux, u"Yeux%1"_s.arg(i), QString(c), QRect(8, 24 + 20 * int(i), 33, 20));
        connect(b, &QPushButton::clicked, this, [this, c] { EyesClick(c); });
        m_eyes << b;
    }

    Nez = new QGroupBox(u"Nez"_s, this);
    Nez->setObjectName(u"Nez"_s);
    Nez->setGeometry(57, 4, 49, 24 + 22 * static_cast<int>(noses.size()) + 6);
    for (qsizetype i = 0; i < noses.size(); ++i) {
        const QChar c = noses.at(i);
        auto *b = smallButton(Nez, u"Nez%1"_s.arg(i), QString(c), QRect(8, 24 + 22 * int(i), 33, 20));
        connect(b, &QPushButton::clicked, this, [this, c] { NoseClick(c); });
        m_noses << b;
    }

    Bouche = new QGroupBox(u"Bouche"_s, this);
    Bouche->setObjectName(u"Bouche"_s);
    Bouche->setGeometry(110, 4, 49, 24 + 20 * static_cast<int>(mouths.size()) + 6);
    for (qsizetype i = 0; i < mouths.size(); ++i) {
        const QChar c = mouths.at(i);
        auto *b = smallButton(Bouche, u"Bouche%1"_s.arg(i), QString(c), QRect(8, 24 + 20 * int(i), 33, 20));
        connect(b, &QPushButton::clicked, this, [this, c] { MouthClick(c); });
        m_mouths << b;
    }

    const int right = 165;
    Box_Speciaux = new QGroupBox(u"Smileys speciaux"_s, this);
    Box_Speciaux->setObjectName(u"Box_Speciaux"_s);
    Box_Speciaux->setGeometry(right, 4, 440, 80);
    for (int n = 0; n < 15; ++n) {
        const QString text = u"#%1"_s.arg(n, 2, 10, QChar(u'0'));
        auto *b = smallButton(Box_Speciaux, u"Special%1"_s.arg(n), text,
                              QRect(4 + 52 * (n % 8), 20 + 26 * (n / 8), 50, 25));
        b->setIconSize(kSpecialIcon);
        connect(b, &QPushButton::clicked, this, [this, n] { SpecialClick(n); });
        m_specials << b;
    }

    GroupBoxPayants = new QGroupBox(u"Smileys payants"_s, this);
    GroupBoxPayants->setObjectName(u"GroupBoxPayants"_s);
    GroupBoxPayants->setGeometry(right, 86, 440, 180);
    ScrollPayants = new QScrollArea(GroupBoxPayants);
    ScrollPayants->setObjectName(u"ScrollPayants"_s);
    ScrollPayants->setGeometry(2, 18, 436, 160);
    ScrollPayants->setFrameShape(QFrame::NoFrame);
    ScrollPayants->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *panel = new QWidget;
    panel->setObjectName(u"PanelPayants"_s);
    // The panel grows with its rows; the scroll bar's range follows its height.
    const int paidCount = 120;
    panel->setFixedSize(352 + 56 + 4, 26 * ((paidCount + 6) / 7) + 2);
    for (int n = 0; n < paidCount; ++n) {
        const QString text = u"%1"_s.arg(n, 3, 10, QChar(u'0'));
        auto *b =
            smallButton(panel, u"Payant%1"_s.arg(n), text, QRect(4 + 58 * (n % 7), 1 + 26 * (n / 7), 56, 25));
        b->setIconSize(kPaidIcon);
        connect(b, &QPushButton::clicked, this, [this, n] { PaidClick(n); });
        m_paid << b;
    }
    ScrollPayants->setWidget(panel);

    Box_Couleurs = new QGroupBox(u"Couleurs"_s, this);
    Box_Couleurs->setObjectName(u"Box_Couleurs"_s);
    Box_Couleurs->setGeometry(right, 268, 11 * 29 + 8, 48);
    for (int i = 0; i < 11; ++i) {
        const int variant = i - 1;
        auto *b = smallButton(Box_Couleurs, u"Couleur%1"_s.arg(i), QString(), QRect(4 + 29 * i, 20, 27, 20));
        b->setToolTip(variant < 0 ? u"Couleur normale"_s : u"Couleur %1"_s.arg(variant));
        b->setIconSize(kFaceIcon);
        b->setIcon(glyph(ComposeFace(u':', u'-', u')', 0, variant, devicePixelRatioF()), kFaceIcon));
        connect(b, &QPushButton::clicked, this, [this, variant] { ColorClick(variant); });
        m_colors << b;
    }

    auto *mains = new QGroupBox(u"Mains"_s, this);
    mains->setObjectName(u"Mains"_s);
    mains->setGeometry(right + 11 * 29 + 12, 268, 440 - 11 * 29 - 12, 48);
    auto *gauche = new QLabel(u"G"_s, mains);
    gauche->setToolTip(u"Main gauche"_s);
    gauche->setGeometry(4, 22, 10, 16);
    btn_doigts1 = smallButton(mains, u"btn_doigts1"_s, u"#c"_s, QRect(14, 20, 24, 20));
    btn_doigts2 = smallButton(mains, u"btn_doigts2"_s, u"#d"_s, QRect(38, 20, 24, 20));
    auto *droite = new QLabel(u"D"_s, mains);
    droite->setToolTip(u"Main droite"_s);
    droite->setGeometry(66, 22, 10, 16);
    btn_doigts3 = smallButton(mains, u"btn_doigts3"_s, u"#c"_s, QRect(76, 20, 24, 20));
    btn_doigts4 = smallButton(mains, u"btn_doigts4"_s, u"#d"_s, QRect(100, 20, 24, 20));
    btn_doigts1->setToolTip(u"Main gauche #c"_s);
    btn_doigts2->setToolTip(u"Main gauche #d"_s);
    btn_doigts3->setToolTip(u"Main droite #c"_s);
    btn_doigts4->setToolTip(u"Main droite #d"_s);
    connect(btn_doigts1, &QPushButton::clicked, this, &Tform_smileys::btn_doigts1Click);
    connect(btn_doigts2, &QPushButton::clicked, this, &Tform_smileys::btn_doigts2Click);
    connect(btn_doigts3, &QPushButton::clicked, this, &Tform_smileys::btn_doigts3Click);
    connect(btn_doigts4, &QPushButton::clicked, this, &Tform_smileys::btn_doigts4Click);

    auto *preview = new QGroupBox(u"Preview ..."_s, this);
    preview->setObjectName(u"GroupPreview"_s);
    preview->setGeometry(right, 318, 150, 72);
    Image1 = new QLabel(preview);
    Image1->setObjectName(u"Image1"_s);
    Image1->move(10, 24);

    btn_ajouter = new QPushButton(u"Ajouter"_s, this);
    btn_ajouter->setObjectName(u"btn_ajouter"_s);
    btn_ajouter->setGeometry(right + 170, 330, 100, 25);
    btn_ajouter->setFocusPolicy(Qt::NoFocus);
    connect(btn_ajouter, &QPushButton::clicked, this, &Tform_smileys::btn_ajouterClick);
    Btn_Terminer = new QPushButton(u"Terminer"_s, this);
    Btn_Terminer->setObjectName(u"Btn_Terminer"_s);
    Btn_Terminer->setGeometry(right + 170, 360, 100, 25);
    Btn_Terminer->setFocusPolicy(Qt::NoFocus);
    connect(Btn_Terminer, &QPushButton::clicked, this, &Tform_smileys::Btn_TerminerClick);

    LabelAide = new QLabel(
        u"Appuyez sur la touche \"A\" ou sur le bouton Ajouter pour placer le smiley dans la fenetre"_s,
        this);
    LabelAide->setObjectName(u"LabelAide"_s);
    LabelAide->setWordWrap(true);
    LabelAide->setGeometry(4, 392, 600, 30);

    setFixedSize(right + 440 + 4, 426);
}

void Tform_smileys::remakeGlyphs()
{
    const int variant = m_builder.variant();
    const qreal ratio = devicePixelRatioF();
    const QString eyes = SmileyCodeBuilder::eyesCharacters();
    const QString noses = SmileyCodeBuilder::noseCharacters();
    const QString mouths = SmileyCodeBuilder::mouthCharacters();
    for (qsizetype i = 0; i < m_eyes.size(); ++i) {
        m_eyes[i]->setIconSize(kFaceIcon);
        m_eyes[i]->setIcon(glyph(ComposeFace(eyes.at(i), u'-', u')', 0, variant, ratio), kFaceIcon));
    }
    for (qsizetype i = 0; i < m_noses.size(); ++i) {
        m_noses[i]->setIconSize(kFaceIcon);
        m_noses[i]->setIcon(glyph(ComposeFace(u':', noses.at(i), u')', 0, variant, ratio), kFaceIcon));
    }
    for (qsizetype i = 0; i < m_mouths.size(); ++i) {
        m_mouths[i]->setIconSize(kFaceIcon);
        m_mouths[i]->setIcon(glyph(ComposeFace(u':', u'-', mouths.at(i), 0, variant, ratio), kFaceIcon));
    }
    for (int n = 0; n < m_specials.size(); ++n)
        m_specials[n]->setIcon(
            glyph(SpecialPicture(QChar(u'0' + n / 10), QChar(u'0' + n % 10), variant, ratio), kSpecialIcon));
    // Numbered pictures do not change with the variant: drawn once.
    if (m_paid.value(0) && m_paid.value(0)->icon().isNull()) {
        for (int n = 0; n < m_paid.size(); ++n) {
            const QImage picture =
                PaidPicture(QChar(u'0' + n / 100), QChar(u'0' + n / 10 % 10), QChar(u'0' + n % 10), ratio);
            QImage opaque(picture.size(), QImage::Format_RGB32);
            opaque.setDevicePixelRatio(picture.devicePixelRatio());
            opaque.fill(Qt::white);
            QPainter painter(&opaque);
            painter.drawImage(0, 0, picture);
            painter.end();
            m_paid[n]->setIcon(glyph(opaque, kPaidIcon));
        }
    }
}

void Tform_smileys::refreshPreview()
{
    const QImage picture = m_builder.preview(devicePixelRatioF());
    Image1->setPixmap(QPixmap::fromImage(picture));
    Image1->setFixedSize(picture.isNull() ? QSize(1, 1) : picture.deviceIndependentSize().toSize());
    Image1->setAutoFillBackground(m_builder.previewOpaque());
    Image1->setToolTip(m_builder.code());
}

void Tform_smileys::EyesClick(QChar c)
{
    m_builder.eyes(c);
    refreshPreview();
}

void Tform_smileys::NoseClick(QChar c)
{
    m_builder.nose(c);
    refreshPreview();
}

void Tform_smileys::MouthClick(QChar c)
{
    m_builder.mouth(c);
    refreshPreview();
}

void Tform_smileys::SpecialClick(int number)
{
    m_builder.special(number);
    refreshPreview();
}

void Tform_smileys::PaidClick(int number)
{
    m_builder.paid(number);
    refreshPreview();
}

void Tform_smileys::ColorClick(int variant)
{
    m_builder.setVariant(variant);
    remakeGlyphs();
    refreshPreview();
}

void Tform_smileys::btn_doigts1Click()
{
    if (m_builder.leftC())
        refreshPreview();
}

void Tform_smileys::btn_doigts2Click()
{
    if (m_builder.leftD())
        refreshPreview();
}

void Tform_smileys::btn_doigts3Click()
{
    if (m_builder.rightC())
        refreshPreview();
}

void Tform_smileys::btn_doigts4Click()
{
    if (m_builder.rightD())
        refreshPreview();
}

void Tform_smileys::btn_ajouterClick()
{
    const QString text = m_builder.insertText();
    if (m_insert)
        m_insert(text);
    // Inserting a picture drops the hands: the preview shows it.
    refreshPreview();
}

void Tform_smileys::Btn_TerminerClick()
{
    hide();
}

void Tform_smileys::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool keyA = event->key() == Qt::Key_A && (mods == Qt::NoModifier || mods == Qt::ShiftModifier);
    const bool altS = event->key() == Qt::Key_S && mods == Qt::AltModifier;
    if (keyA || altS) {
        btn_ajouterClick();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
