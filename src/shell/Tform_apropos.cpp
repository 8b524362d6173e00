/*
 * Builds the modal about box: a drawn picture, a plain-text credits label and an OK button,
 * stacked vertically. It also draws that same picture for the start-up splash. splashPicture
 * paints on a fixed 400 x 200 pixmap, and the dialog shows it scaled down.
 */
#include "Tform_apropos.h"

#include "TabIcons.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tform_apropos::Tform_apropos(const QString &version, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"form_apropos"_s);
    setWindowTitle(u"A Propos de Orbelia"_s);
    setModal(true);

    auto *picture = new QLabel(this);
    // Scaling the 400 x 200 picture to a width of 320 keeps its ratio, so it shows at 320 x 160.
    picture->setPixmap(splashPicture(version).scaledToWidth(320, Qt::SmoothTransformation));
    picture->setAlignment(Qt::AlignCenter);
    auto *credits = new QLabel(this);
    credits->setObjectName(u"label_credits"_s);
    // Plain text keeps the version string from being read as rich-text markup.
    credits->setTextFormat(Qt::PlainText);
    credits->setAlignment(Qt::AlignCenter);
    credits->setText(u"Orbelia "_s + version + u"\n\n"_s + u"Client de chat pour Caramail.\n"_s +
                     u"Salons, privés, listes de protection, ami(e)s, sons et skins.\n\n"_s + u"Brumeval"_s);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    layout->addWidget(credits);
    layout->addWidget(buttons);
}

QPixmap Tform_apropos::splashPicture(const QString &version)
{
    // A new QPixmap's contents are uninitialised, so the gradient fill below must cover every
    // pixel before anything else is drawn.
    QPixmap pix(400, 200);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, 200);
    bg.setColorAt(0, QColor(30, 60, 130));
    bg.setColorAt(1, QColor(10, 20, 50));
    p.fillRect(pix.rect(), bg);
    // The 64 x 64 orb sits at the left; the title's rectangle starts at x 110, just right of the
    // orb's edge at 92.
    TabIcons::applicationIcon().paint(&p, QRect(28, 60, 64, 64));
    QFont title(u"Tahoma"_s);
    title.setPixelSize(44);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(110, 50, 280, 60), Qt::AlignLeft | Qt::AlignVCenter, u"Orbelia"_s);
    QFont small(u"Tahoma"_s);
    small.setPixelSize(14);
    p.setFont(small);
    p.setPen(QColor(190, 210, 255));
    p.drawText(QRect(112, 110, 280, 24), Qt::AlignLeft | Qt::AlignVCenter, u"Version "_s + version);
    // The right edge is 390, ten pixels short of the 400-pixel width, so the loading text keeps a
    // margin from the border.
    p.drawText(QRect(0, 160, 390, 24), Qt::AlignRight | Qt::AlignVCenter, u"Chargement..."_s);
    return pix;
}
