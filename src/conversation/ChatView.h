#pragma once

#include <QImage>
#include <QString>

// What the renderer appends to: the current paragraph of a conversation view. Implemented on a
// QTextDocument for the windows (DocumentChatView) and by recorders in tests.
class ChatView
{
public:
    virtual ~ChatView() = default;

    // Bracket one rendered text, so that a document records it as one edit.
    virtual void beginUpdate() {}
    virtual void endUpdate() {}

    // A text run with a style of the shared style table.
    virtual void appendText(int style, const QString &text) = 0;
    // An inline picture on the baseline. The key names the picture: equal keys, equal pictures.
    virtual void appendPicture(const QString &key, const QImage &picture) = 0;
    // A smiley picture (shown still).
    virtual void appendAnimatedPicture(const QString &name, const QImage &picture) = 0;
};
