#pragma once

#include <QImage>
#include <QRgb>

#include <vector>

// The picture lists of the renderer, drawn by code once per process and scale: face parts (eyes,
// noses, mouths: 28 x 25), hands (10 x 22 on pure blue), special pictures (30 x 30 on pure blue) and
// numbered pictures (32 x 20). Every picture is a 24-bit image (QImage::Format_RGB32). At scale s
// (for screens of high density) each list is drawn again s times larger in device pixels; the
// sizes above stay the sizes on screen.
//
// Eyes and mouths are drawn on the key colour (pure blue), which marks the pixels that do not
// cover the face when they are laid over a nose picture; nose pictures hold the head, painted in
// the skin colour that faces recolour by variant.
class PictureLists
{
public:
    static constexpr int kEyesCount = 15;
    static constexpr int kNoseCount = 11;
    static constexpr int kMouthCount = 17;
    static constexpr int kHandCount = 4;
    static constexpr int kSpecialCount = 15;
    static constexpr int kPaidCount = 120;
    static constexpr QRgb kBlue = 0xFF0000FF; // the transparent colour of faces, hands and specials
    static constexpr QRgb kSkin = 0xFFFFFF80; // the skin colour as drawn (255, 255, 128)

    static constexpr int kMaxScale = 4;

    // The lists drawn at a scale (1 to kMaxScale; other values are brought into that range).
    static const PictureLists &shared(int scale = 1);
    // The whole scale that draws sharp pictures for a device pixel ratio (1.5 -> 2).
    static int scaleFor(qreal ratio);
    // The highest device pixel ratio of the screens (1 without a graphical application).
    static qreal screenRatio();

    int scale() const { return m_scale; }

    const QImage &eyes(int index) const { return m_eyes.at(static_cast<size_t>(index)); }
    const QImage &nose(int index) const { return m_noses.at(static_cast<size_t>(index)); }
    const QImage &mouth(int index) const { return m_mouths.at(static_cast<size_t>(index)); }
    const QImage &hand(int index) const { return m_hands.at(static_cast<size_t>(index)); }
    const QImage &special(int index) const { return m_specials.at(static_cast<size_t>(index)); }
    const QImage &paid(int index) const { return m_paid.at(static_cast<size_t>(index)); }

    // Character to index in each face-part list, -1 when the character is not in the list.
    static int eyesIndex(QChar c);
    static int noseIndex(QChar c);
    static int mouthIndex(QChar c);

private:
    explicit PictureLists(int scale);

    int m_scale = 1;
    std::vector<QImage> m_eyes;
    std::vector<QImage> m_noses;
    std::vector<QImage> m_mouths;
    std::vector<QImage> m_hands;
    std::vector<QImage> m_specials;
    std::vector<QImage> m_paid;
};
