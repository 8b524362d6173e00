#pragma once

#include "ChatRenderState.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One run of a message: text of one style, rainbow or wave text (one run between two pictures,
// however many styles its characters take), a link, or a picture.
struct TChatRun {
    enum Kind : quint8 { Text = 0, Effect = 1, Link = 2, Picture = 3 };
    enum EffectFlag : quint8 { Rainbow = 1, Wave = 2 };

    quint8 kind = Text;
    quint8 effectFlags = 0; // Effect, and Link over rainbow or wave text
    quint8 colourStep = 0;  // the steps before the first character (Effect, Link with an effect)
    quint8 sizeStep = 0;
    quint16 style = 0;  // Text, Link: its style; Effect and a link with an effect: the base style
    quint16 length = 0; // characters (0 for a picture)
    quint32 index = 0;  // Link: its target in the conversation's links; Picture: in its pictures

    TChatEffect effect() const
    {
        return {(effectFlags & Rainbow) != 0, (effectFlags & Wave) != 0, colourStep, sizeStep};
    }
    void setEffect(const TChatEffect &e)
    {
        effectFlags = quint8((e.rainbow ? Rainbow : 0) | (e.wave ? Wave : 0));
        colourStep = quint8(e.colourStep);
        sizeStep = quint8(e.sizeStep);
    }
    bool hasEffect() const { return effectFlags != 0; }
    // The style of character k of the run (links over rainbow or wave text take the link variant
    // of each character's style).
    int styleAt(qsizetype k) const;
    // Positions the run takes in its paragraph: its characters, or 1 for a picture.
    int positions() const { return kind == Picture ? 1 : length; }
};

// One paragraph of a conversation as data: when it was shown, who wrote it, its characters and
// its runs. The text holds the characters of the text and link runs in order; pictures take no
// character of it. Positions count characters and pictures, as a laid-out paragraph does.
struct TChatMessage {
    qint64 time = 0; // milliseconds since the epoch, 0 when unknown
    QString sender;  // the sender's nickname, empty for the program's own lines
    QByteArray text; // UTF-8
    QList<TChatRun> runs;
    quint8 paragraphStyle = 0; // 0 left, 1 centred

    QString plainText() const { return QString::fromUtf8(text); }
    // Characters and pictures.
    int positionCount() const;
    // The characters between two positions (pictures left out).
    QString textBetween(int from, int to) const;
    bool isEmpty() const { return runs.isEmpty(); }
};
