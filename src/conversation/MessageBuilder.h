#pragma once

#include "ChatMessage.h"
#include "ChatView.h"

class ConversationModel;

// Builds one message of a conversation model: the renderer appends to it as to a view, and the
// runs of one meaning stay one run (rainbow and wave text between two pictures included). Pictures
// and link targets are registered once in the model. A paragraph takes at most
// RenderLimits::MaxParagraphCharacters characters; more is left out. Line breaks and other control
// characters become blanks: a paragraph stays one paragraph.
class MessageBuilder : public ChatView
{
public:
    explicit MessageBuilder(ConversationModel &model, int paragraphStyle = 0);
    // Continues a message (its paragraph grows).
    MessageBuilder(ConversationModel &model, TChatMessage message);

    void setTime(qint64 msecsSinceEpoch) { m_message.time = msecsSinceEpoch; }
    void setSender(const QString &sender) { m_message.sender = sender; }

    void appendText(int style, const QString &text) override;
    void appendPicture(const QString &key, const QImage &picture) override;
    void appendAnimatedPicture(const QString &name, const QImage &picture) override;
    void appendEffectText(int base, const TChatEffect &effect, const QString &text) override;
    void appendLink(int style, const QString &text, const QString &href) override;

    // Characters so far.
    qsizetype characters() const { return m_text.size(); }
    // The message built.
    TChatMessage take();

private:
    // The part of a text that still fits, made safe; empty when nothing fits.
    QString fitting(const QString &text) const;
    void appendRun(TChatRun run, const QString &text);

    ConversationModel &m_model;
    TChatMessage m_message;
    QString m_text;
};
