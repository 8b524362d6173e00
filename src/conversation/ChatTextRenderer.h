#pragma once

#include <QString>

class ChatView;
struct TConfig;

// Which codes become pictures.
struct TRenderOptions {
    bool smileys = true;      // smiley codes (General/AfficheMSN)
    bool faces = true;        // faces, special and numbered pictures (General/AfficheORBE)
    qreal pictureRatio = 1.0; // device pixel ratio the pictures are drawn for (keys do not change)

    // The two settings, and pictures drawn for the densest screen of the program.
    static TRenderOptions fromConfig(const TConfig &config);
};

// Appends a chat text to the current paragraph of a view: smiley codes, faces, special and numbered
// pictures become pictures, every other character a text run with the style NextStyle gives for
// the base style. Consecutive characters of one style are appended as one run. Neither starts a
// paragraph nor reformats the view.
void RenderChatText(ChatView &view, const QString &text, int baseStyle,
                    const TRenderOptions &options = TRenderOptions());
