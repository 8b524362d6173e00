#pragma once

#include <QString>

// The rainbow and size-wave effects of a run of text: which are on, and the colour and size steps
// as they were before its first character. The style of each character follows from them, so a run
// of rainbow or wave text is kept as one run and its styles are worked out where it is laid out.
struct TChatEffect {
    bool rainbow = false;
    bool wave = false;
    int colourStep = 0;
    int sizeStep = 0;

    bool any() const { return rainbow || wave; }
    // The style of the character at index k (from 0) of a run with this effect on a base style.
    int styleAt(int base, qsizetype k) const;
    // The steps after n characters of such a run.
    TChatEffect after(qsizetype n) const;
    bool operator==(const TChatEffect &o) const
    {
        return rainbow == o.rainbow && wave == o.wave && colourStep == o.colourStep && sizeStep == o.sizeStep;
    }
};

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
    // The effects as they stand before the next character.
    TChatEffect effect() const { return {m_rainbow, m_wave, m_colourStep, m_sizeStep}; }
    // Advances the steps as n rendered characters do.
    void advance(qsizetype n);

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
