#pragma once

#include "RenderLimits.h"

#include <QImage>
#include <QString>

class ChatView;
struct TConfig;

// Which codes become pictures.
struct TRenderOptions {
    bool smileys = true;      // smiley codes (General/AfficheMSN)
    bool faces = true;        // faces, special and numbered pictures (General/AfficheORBE)
    int maxPictures = RenderLimits::MaxPicturesPerMessage; // later picture codes show as text
    qreal pictureRatio = 1.0; // device pixel ratio the pictures are drawn for (keys do not change)

    // The two settings, and pictures drawn for the densest screen of the program.
    static TRenderOptions fromConfig(const TConfig &config);
};

// Appends a chat text to the current paragraph of a view: smiley codes, faces, special and numbered
// pictures become pictures, every other character a text run with the style NextStyle gives for
// the base style. Consecutive characters of the base style are appended as one run, and so is
// rainbow or wave text between two pictures (as one effect run). Neither starts a paragraph nor
// reformats the view. The limits of RenderLimits apply: the text is cut (and marked) past
// MaxShownCharacters, and codes past options.maxPictures pictures show as text.
void RenderChatText(ChatView &view, const QString &text, int baseStyle,
                    const TRenderOptions &options = TRenderOptions());

// The picture a renderer key names ("smiley/ANGEL", "face/0/0/0/0/-1", "special/3/-1",
// "paid/119"): the same picture RenderChatText handed over with that key; null for another key.
QImage ChatPictureOfKey(const QString &key);
