#include "SkinManager.h"

#include "ChatStyleTable.h"

#include <QApplication>
#include <QColor>
#include <QMetaEnum>
#include <QPalette>
#include <QStyle>

using namespace Qt::StringLiterals;

void SkinManager::apply(int index, const QString &skinIni)
{
    if (index <= 0) {
        removeSkin();
        return;
    }
    apply(index == 1 ? SkinFile::builtIn() : SkinFile::load(skinIni));
}

void SkinManager::removeSkin()
{
    m_current = TSkin();
    style_chat().setReadableOn(QColor());
    qApp->setStyleSheet(QString());
    qApp->setPalette(qApp->style()->standardPalette());
}

void SkinManager::apply(const TSkin &skin)
{
    m_current = skin;
    QPalette palette = qApp->style()->standardPalette();
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    for (const auto &[role, colour] : skin.palette) {
        bool ok = false;
        const int value = roles.keyToValue(role.toLatin1().constData(), &ok);
        if (ok)
            palette.setColor(QPalette::ColorRole(value), QColor(colour));
    }
    // The conversation's colours before the palette: the views lay their text out again when the
    // palette changes.
    style_chat().setReadableOn(skin.dark ? SkinFile::background(skin) : QColor());
    // The palette first, so that the style sheet's polish sees the skin's colours.
    qApp->setPalette(palette);
    qApp->setStyleSheet(skin.styleSheet);
}
