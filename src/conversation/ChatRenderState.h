#pragma once

#include <QString>

// The process-wide state of the rainbow and size-wave effects, shared by every view: a rainbow
// message continues the colour sequence where the previous one stopped, and the size step is
// never reset (but by tests).
class ChatRenderState
{
public:
    static ChatRenderState &shared();

    // Base style of a text from its size code ("00" to "03") and colour code ("00" to "11").
    // Clears both effects, then sets the wave (size 3) and the rainbow (colour 11) as the codes ask.
    int styleIndex(const QString &sizeCode, const QString &colourCode, bool bold);
    // Style of the next rendered character for a base style; advances the steps.
    int nextStyle(int base);

    bool rainbow() const { return m_rainbow; }
    bool wave() const { return m_wave; }
    int colourStep() const { return m_colourStep; }
    int sizeStep() const { return m_sizeStep; }

    // Back to the state of program start.
    void reset();

private:
    bool m_rainbow = false;
    int m_colourStep = 0;
    bool m_wave = false;
    int m_sizeStep = 0;
};

int ChatStyleIndex(const QString &sizeCode, const QString &colourCode, bool bold);
int NextStyle(int base);
