#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The program's own sounds, synthesised on first run into the data folder's "sons" folder.
// Every sound setting defaults to "Boink.wav", so that one is always among them.
class DefaultSounds
{
public:
    enum class Kind { Boink, Ding, Pop, Carillon, Bip };

    struct Sound {
        QString fileName;
        Kind kind;
    };

    static std::vector<Sound> all();

    // A complete RIFF/WAVE file: 16-bit mono PCM at SampleRate.
    static QByteArray wav(Kind kind);

    static constexpr int SampleRate = 22050;
};
