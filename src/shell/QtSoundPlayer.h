#pragma once

#include "ISoundPlayer.h"

#include <QHash>
#include <QObject>

class QSoundEffect;

// Sound output through Qt Multimedia: one QSoundEffect per file, loaded once and kept, so that a
// sound played again starts at once. Playing is asynchronous; a file that cannot be decoded, or a
// machine without sound output, plays nothing.
class QtSoundPlayer : public QObject, public ISoundPlayer
{
    Q_OBJECT

public:
    explicit QtSoundPlayer(QObject *parent = nullptr);
    void play(const QString &path) override;

    // Files kept loaded at most; the least recent one is dropped beyond.
    static constexpr int MaxLoaded = 16;

private:
    QHash<QString, QSoundEffect *> m_effects;
    QStringList m_order;
};
