/*
 * Plays sound files through a cache of loaded effects keyed by path. m_order lists the paths from
 * least to most recently played, and once MaxLoaded are loaded the first one is released before a
 * new file loads.
 */
#include "QtSoundPlayer.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

QtSoundPlayer::QtSoundPlayer(QObject *parent)
    : QObject(parent)
{
}

void QtSoundPlayer::play(const QString &path)
{
    // Empty paths, missing files and folders return before anything is loaded or evicted.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    QSoundEffect *effect = m_effects.value(path);
    if (!effect) {
        if (m_order.size() >= MaxLoaded) {
            const QString oldest = m_order.takeFirst();
            if (QSoundEffect *old = m_effects.take(oldest))
                old->deleteLater();
        }
        effect = new QSoundEffect(this);
        effect->setSource(QUrl::fromLocalFile(path));
        m_effects.insert(path, effect);
    } else {
        // The path is moved to the end below, so a file played again becomes the last one to be
        // evicted.
        m_order.removeOne(path);
    }
    m_order.append(path);
    // A sound still loading starts as soon as it is loaded.
    effect->play();
}
