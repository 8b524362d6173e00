#include "Tform_smileys.h"

#include "PictureComposer.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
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

QPushButton *smallButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new QPushButton(caption(text), parent);
    button->setObjectName(name);
    // As narrow as the glyph and the caption allow (the style's default width is for words).
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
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

    // Every group is laid out by Qt from its buttons' own sizes: captions, titles and glyphs show
    // whole at any scale; the whole picker scrolls when the screen is smaller than it.
    auto *content = new QWidget;
    content->setObjectName(u"SmileyContent"_s);
    const auto grid = [](QGroupBox *box, const QList<QPushButton *> &buttons, int columns) {
        auto *layout = new QGridLayout(box);
        layout->setSpacing(2);
        for (int i = 0; i < buttons.size(); ++i)
            layout->addWidget(buttons[i], i / columns, i % columns);
        layout->setRowStretch(int((buttons.size() + columns - 1) / columns), 1);
    };
    const auto faceGroup = [&](QGroupBox *&box, const QString &title, const QString &characters,
                               QList<QPushButton *> &buttons, void (Tform_smileys::*click)(QChar)) {
        box = new QGroupBox(title, content);
        box->setObjectName(title);
        for (qsizetype i = 0; i < characters.size(); ++i) {
            const QChar c = characters.at(i);
            auto *b = smallButton(box, title + QString::number(i), QString(c));
            connect(b, &QPushButton::clicked, this, [this, c, click] { (this->*click)(c); });
            buttons << b;
        }
        grid(box, buttons, 3);
    };
    faceGroup(Yeux, u"Yeux"_s, eyes, m_eyes, &Tform_smileys::EyesClick);
    faceGroup(Nez, u"Nez"_s, noses, m_noses, &Tform_smileys::NoseClick);
    faceGroup(Bouche, u"Bouche"_s, mouths, m_mouths, &Tform_smileys::MouthClick);

    Box_Speciaux = new QGroupBox(u"Smileys speciaux"_s, content);
    Box_Speciaux->setObjectName(u"Box_Speciaux"_s);
    for (int n = 0; n < 15; ++n) {
        const QString text = u"#%1"_s.arg(n, 2, 10, QChar(u'0'));
        auto *b = smallButton(Box_Speciaux, u"Special%1"_s.arg(n), text);
        b->setIconSize(kSpecialIcon);
        connect(b, &QPushButton::clicked, this, [this, n] { SpecialClick(n); });
        m_specials << b;
    }
    grid(Box_Speciaux, m_specials, 8);

    GroupBoxPayants = new QGroupBox(u"Smileys payants"_s, content);
    GroupBoxPayants->setObjectName(u"GroupBoxPayants"_s);
    ScrollPayants = new QScrollArea(GroupBoxPayants);
    ScrollPayants->setObjectName(u"ScrollPayants"_s);
    ScrollPayants->setFrameShape(QFrame::NoFrame);
    ScrollPayants->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollPayants->setWidgetResizable(true);
    auto *panel = new QWidget;
    panel->setObjectName(u"PanelPayants"_s);
    const int paidCount = 120;
    for (int n = 0; n < paidCount; ++n) {
        const QString text = u"%1"_s.arg(n, 3, 10, QChar(u'0'));
        auto *b = smallButton(panel, u"Payant%1"_s.arg(n), text);
        b->setIconSize(kPaidIcon);
        connect(b, &QPushButton::clicked, this, [this, n] { PaidClick(n); });
        m_paid << b;
    }
    auto *paidLayout = new QGridLayout(panel);
    paidLayout->setSpacing(2);
    paidLayout->setContentsMargins(2, 2, 2, 2);
    for (int n = 0; n < paidCount; ++n)
        paidLayout->addWidget(m_paid[n], n / 7, n % 7);
    ScrollPayants->setWidget(panel);
    // Three rows show; the others scroll.
    const int paidRow = m_paid.first()->sizeHint().height() + paidLayout->spacing();
    ScrollPayants->setMinimumWidth(panel->sizeHint().width() + ScrollPayants->verticalScrollBar()->sizeHint().width());
    ScrollPayants->setMinimumHeight(3 * paidRow + 4);
    auto *paidBox = new QVBoxLayout(GroupBoxPayants);
    paidBox->addWidget(ScrollPayants);

    Box_Couleurs = new QGroupBox(u"Couleurs"_s, content);
    Box_Couleurs->setObjectName(u"Box_Couleurs"_s);
    for (int i = 0; i < 11; ++i) {
        const int variant = i - 1;
        auto *b = smallButton(Box_Couleurs, u"Couleur%1"_s.arg(i), QString());
        b->setToolTip(variant < 0 ? u"Couleur normale"_s : u"Couleur %1"_s.arg(variant));
        b->setIconSize(kFaceIcon);
        b->setIcon(glyph(ComposeFace(u':', u'-', u')', 0, variant, devicePixelRatioF()), kFaceIcon));
        connect(b, &QPushButton::clicked, this, [this, variant] { ColorClick(variant); });
        m_colors << b;
    }
    grid(Box_Couleurs, m_colors, 11);

    auto *mains = new QGroupBox(u"Mains"_s, content);
    mains->setObjectName(u"Mains"_s);
    auto *gauche = new QLabel(u"G"_s, mains);
    gauche->setToolTip(u"Main gauche"_s);
    btn_doigts1 = smallButton(mains, u"btn_doigts1"_s, u"#c"_s);
    btn_doigts2 = smallButton(mains, u"btn_doigts2"_s, u"#d"_s);
    auto *droite = new QLabel(u"D"_s, mains);
    droite->setToolTip(u"Main droite"_s);
    btn_doigts3 = smallButton(mains, u"btn_doigts3"_s, u"#c"_s);
    btn_doigts4 = smallButton(mains, u"btn_doigts4"_s, u"#d"_s);
    auto *mainsLayout = new QHBoxLayout(mains);
    mainsLayout->setSpacing(2);
    for (QWidget *w : std::initializer_list<QWidget *>{gauche, btn_doigts1, btn_doigts2, droite, btn_doigts3,
                                                       btn_doigts4})
        mainsLayout->addWidget(w);
    btn_doigts1->setToolTip(u"Main gauche #c"_s);
    btn_doigts2->setToolTip(u"Main gauche #d"_s);
    btn_doigts3->setToolTip(u"Main droite #c"_s);
    btn_doigts4->setToolTip(u"Main droite #d"_s);
    connect(btn_doigts1, &QPushButton::clicked, this, &Tform_smileys::btn_doigts1Click);
    connect(btn_doigts2, &QPushButton::clicked, this, &Tform_smileys::btn_doigts2Click);
    connect(btn_doigts3, &QPushButton::clicked, this, &Tform_smileys::btn_doigts3Click);
    connect(btn_doigts4, &QPushButton::clicked, this, &Tform_smileys::btn_doigts4Click);

    auto *preview = new QGroupBox(u"Aperçu ..."_s, content);
    preview->setObjectName(u"GroupPreview"_s);
    Image1 = new QLabel(preview);
    Image1->setObjectName(u"Image1"_s);
    auto *previewLayout = new QHBoxLayout(preview);
    previewLayout->addWidget(Image1);
    previewLayout->addStretch(1);
    preview->setMinimumSize(150, 72);

    btn_ajouter = new QPushButton(u"Ajouter"_s, content);
    btn_ajouter->setObjectName(u"btn_ajouter"_s);
    btn_ajouter->setFocusPolicy(Qt::NoFocus);
    connect(btn_ajouter, &QPushButton::clicked, this, &Tform_smileys::btn_ajouterClick);
    Btn_Terminer = new QPushButton(u"Terminer"_s, content);
    Btn_Terminer->setObjectName(u"Btn_Terminer"_s);
    Btn_Terminer->setFocusPolicy(Qt::NoFocus);
    connect(Btn_Terminer, &QPushButton::clicked, this, &Tform_smileys::Btn_TerminerClick);

    LabelAide = new QLabel(
        u"Appuyez sur la touche \"A\" ou sur le bouton Ajouter pour placer le smiley dans la fenetre"_s,
        content);
    LabelAide->setObjectName(u"LabelAide"_s);
    LabelAide->setWordWrap(true);

    // The faces on the left, the special, paid and colour pictures on the right.
    auto *faces = new QHBoxLayout;
    faces->addWidget(Yeux, 0, Qt::AlignTop);
    faces->addWidget(Nez, 0, Qt::AlignTop);
    faces->addWidget(Bouche, 0, Qt::AlignTop);
    auto *actions = new QVBoxLayout;
    actions->addWidget(btn_ajouter);
    actions->addWidget(Btn_Terminer);
    actions->addStretch(1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(preview);
    bottom->addLayout(actions);
    bottom->addStretch(1);
    auto *left = new QVBoxLayout;
    left->addLayout(faces);
    left->addLayout(bottom);
    left->addStretch(1);
    auto *colours = new QHBoxLayout;
    colours->addWidget(Box_Couleurs);
    colours->addWidget(mains);
    auto *right = new QVBoxLayout;
    right->addWidget(Box_Speciaux);
    right->addWidget(GroupBoxPayants, 1);
    right->addLayout(colours);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(4, 4, 4, 4);
    contentLayout->addLayout(columns, 1);
    contentLayout->addWidget(LabelAide);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"SmileyScroll"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(content);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    fitToScreen();
}

void Tform_smileys::fitToScreen()
{
    // Each small button as wide as its glyph and caption need (the style would give every
    // captioned button the width of a word).
    const QList<QList<QPushButton *>> groups{m_eyes,   m_noses,  m_mouths,
                                             m_specials, m_paid, m_colors,
                                             {btn_doigts1, btn_doigts2, btn_doigts3, btn_doigts4}};
    for (const QList<QPushButton *> &group : groups) {
        for (QPushButton *b : group) {
            const int text = b->text().isEmpty() ? 0 : b->fontMetrics().horizontalAdvance(b->text()) + 4;
            const int frame = 2 * (b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                                   b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b));
            b->setFixedWidth(b->iconSize().width() + text + frame + 4);
        }
    }
    QWidget *content = m_scroll->widget();
    const QSize wanted = content->sizeHint() + QSize(2, 2);
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() - QSize(16, 40) : wanted;
    resize(wanted.boundedTo(room));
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
