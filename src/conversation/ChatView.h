#pragma once

#include "ChatRenderState.h"

#include <QImage>
#include <QString>

// What the renderer appends to: the current paragraph of a conversation. Implemented by the
// conversation model's message builder, on a QTextDocument for the information view
// (DocumentChatView), and by recorders in tests.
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

    // A run of rainbow or wave text: each character has the style effect.styleAt(base, k). A view
    // that keeps runs of the same meaning keeps it as one run; by default each stretch of one style
    // is appended as a text run.
    virtual void appendEffectText(int base, const TChatEffect &effect, const QString &text)
    {
        qsizetype start = 0;
        int style = text.isEmpty() ? base : effect.styleAt(base, 0);
        for (qsizetype k = 1; k <= text.size(); ++k) {
            const int next = k < text.size() ? effect.styleAt(base, k) : -1;
            if (next != style) {
                appendText(style, text.mid(start, k - start));
                start = k;
                style = next;
            }
        }
    }
    // A link: text in a style, opening href when clicked. By default plain text.
    virtual void appendLink(int style, const QString &text, const QString &href)
    {
        Q_UNUSED(href);
        appendText(style, text);
    }
};
