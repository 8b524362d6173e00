#pragma once

#include <QImage>
#include <QString>

// The picture code being built in the smiley picker: a composed face (eyes, nose, mouth), a special
// picture "#NN" or a numbered picture "@NNN", with a colour variant and hands. Every button of the
// picker is one call here; the window only shows the result.
class SmileyCodeBuilder
{
public:
    static constexpr int kNoVariant = -1;
    static constexpr int kMaxVariant = 9;
    static constexpr int kMaxHands = 6;

    // Characters of the eyes, nose and mouth buttons, in button order.
    static QString eyesCharacters();
    static QString noseCharacters();
    static QString mouthCharacters();
    // Text of a hands code: 1 "#dd", 2 "#cd", 3 "#cc", 4 "#dc", 5 "#d", 6 "#c"; empty otherwise.
    static QString handsText(int hands);

    // Buttons. Characters or numbers outside what the picker offers are ignored.
    void eyes(QChar c);
    void nose(QChar c);
    void mouth(QChar c);
    void special(int number);     // 0 to 14
    void paid(int number);        // 0 to 119
    void setVariant(int variant); // -1 (none) to 9

    // Hands buttons. Each answers whether the picker should redraw its preview: the right-hand
    // buttons do nothing at all while no hand is chosen.
    bool leftC();
    bool leftD();
    bool rightC();
    bool rightD();

    // The preview of the current code. Keeps a face's parts in their lists first: a digit left
    // in the nose or mouth by a special or numbered picture becomes "-" or ")" (the change stays).
    QImage preview(qreal ratio = 1.0);
    // Whether the preview is drawn opaque (numbered pictures).
    bool previewOpaque() const { return m_first == u'@'; }

    // The text the picker inserts. Inserting a special or numbered picture drops the hands, for
    // this insertion and the next codes.
    QString insertText();

    QChar first() const { return m_first; }
    QChar second() const { return m_second; }
    QChar third() const { return m_third; }
    QChar fourth() const { return m_fourth; }
    int variant() const { return m_variant; }
    int hands() const { return m_hands; }
    // The parts of the code, fourth included for a numbered picture ("#12", ":-)", "@042").
    QString code() const;

private:
    bool isPicture() const { return m_first == u'#' || m_first == u'@'; }
    void normalizeFace();

    QChar m_first = u':';
    QChar m_second = u'-';
    QChar m_third = u')';
    QChar m_fourth; // null: empty
    int m_variant = kNoVariant;
    int m_hands = 0;
};
