/*
 * Builds the program's sounds in memory as complete WAV files. Each Kind maps to a list of
 * partials (sine tones that glide between two frequencies and decay exponentially) and a duration.
 * wav mixes them sample by sample into 16-bit little-endian PCM and puts the 44-byte RIFF header
 * before it. all pairs each Kind with the file name it is saved under.
 */
#include "DefaultSounds.h"

#include <QtEndian>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr double kPi = 3.14159265358979323846;

// One partial of a sound: a frequency gliding from f0 to f1, with an exponential decay.
struct Partial {
    double start; // seconds
    double f0;
    double f1;
    double amplitude;
    double decay; // per second
};

// Returns the partials and sets duration through the reference; the lines after the switch cover
// values outside the enum.
std::vector<Partial> partialsOf(DefaultSounds::Kind kind, double &duration)
{
    switch (kind) {
    case DefaultSounds::Kind::Boink:
        duration = 0.35;
        return {{0.0, 520.0, 180.0, 0.8, 9.0}, {0.0, 1040.0, 360.0, 0.2, 14.0}};
    case DefaultSounds::Kind::Ding:
        duration = 0.8;
        return {{0.0, 1318.5, 1318.5, 0.6, 5.0},
                {0.0, 2637.0, 2637.0, 0.2, 8.0},
                {0.0, 3951.0, 3951.0, 0.08, 12.0}};
    case DefaultSounds::Kind::Pop:
        duration = 0.12;
        return {{0.0, 900.0, 300.0, 0.9, 40.0}};
    case DefaultSounds::Kind::Carillon:
        duration = 0.9;
        return {{0.0, 784.0, 784.0, 0.55, 5.0}, {0.25, 1046.5, 1046.5, 0.55, 4.0}};
    case DefaultSounds::Kind::Bip:
        duration = 0.18;
        return {{0.0, 880.0, 880.0, 0.5, 2.0}};
    }
    duration = 0.1;
    return {};
}

// Writes the lowest byte first, as the RIFF format requires for every number.
void putLe32(QByteArray &out, quint32 value)
{
    char b[4];
    qToLittleEndian(value, b);
    out.append(b, 4);
}

void putLe16(QByteArray &out, quint16 value)
{
    char b[2];
    qToLittleEndian(value, b);
    out.append(b, 2);
}

} // namespace

std::vector<DefaultSounds::Sound> DefaultSounds::all()
{
    return {{u"Boink.wav"_s, Kind::Boink},
            {u"Ding.wav"_s, Kind::Ding},
            {u"Pop.wav"_s, Kind::Pop},
            {u"Carillon.wav"_s, Kind::Carillon},
            {u"Bip.wav"_s, Kind::Bip}};
}

QByteArray DefaultSounds::wav(Kind kind)
{
    double duration = 0;
    const std::vector<Partial> partials = partialsOf(kind, duration);
    // Pop, for example: 0.12 s * 22050 = 2646 samples, so 5292 bytes of PCM.
    const int samples = static_cast<int>(duration * SampleRate);

    QByteArray pcm;
    pcm.reserve(samples * 2);
    std::vector<double> phase(partials.size(), 0.0);
    for (int i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        double value = 0;
        for (size_t p = 0; p < partials.size(); ++p) {
            const Partial &part = partials[p];
            if (t < part.start)
                continue;
            const double local = t - part.start;
            // The glide runs over the partial's own span; Carillon's second partial starts at 0.25
            // s and glides over 0.65 s. The 0.001 floor avoids dividing by zero when start equals
            // the duration.
            const double progress = std::min(1.0, local / std::max(0.001, duration - part.start));
            const double freq = part.f0 + (part.f1 - part.f0) * progress;
            // The phase accumulates step by step, so a changing frequency never makes the wave
            // jump, as sin(2π·f·t) would.
            phase[p] += 2 * kPi * freq / SampleRate;
            // A 5 ms attack avoids a click at the start of each partial.
            const double attack = std::min(1.0, local / 0.005);
            value += part.amplitude * attack * std::exp(-part.decay * local) * std::sin(phase[p]);
        }
        // A short release at the end avoids a click when playback stops.
        const double release = std::min(1.0, (duration - t) / 0.01);
        value = std::clamp(value * release, -1.0, 1.0);
        // 30000 leaves headroom below 32767; going through qint16 keeps the two's complement bit
        // pattern of negative values.
        putLe16(pcm, static_cast<quint16>(static_cast<qint16>(std::lround(value * 30000))));
    }

    QByteArray out;
    out.append("RIFF", 4);
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the data.
    putLe32(out, static_cast<quint32>(36 + pcm.size()));
    out.append("WAVEfmt ", 8);
    putLe32(out, 16); // size of the format chunk
    putLe16(out, 1);  // PCM
    putLe16(out, 1);  // mono
    putLe32(out, SampleRate);
    putLe32(out, SampleRate * 2); // bytes per second
    putLe16(out, 2);              // bytes per frame
    putLe16(out, 16);             // bits per sample
    out.append("data", 4);
    putLe32(out, static_cast<quint32>(pcm.size()));
    out.append(pcm);
    return out;
}
