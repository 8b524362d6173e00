#pragma once

#include <QUrl>

#include <memory>

class ConversationModel;
class QPaintDevice;
class QTextDocument;
struct TChatMessage;

// The laid-out form of one message: a small text document of one paragraph built from the
// message's runs (each stretch of one style in its prepared format, links with their targets,
// pictures as resources of the document). Views build it only for the messages they show, and
// printing one message at a time; nothing else keeps a per-character format.
class MessageDocument
{
public:
    // width: the width the paragraph is laid out in; device: where it is drawn (the screen when
    // none).
    static std::unique_ptr<QTextDocument> build(const TChatMessage &message, const ConversationModel &model,
                                                qreal width, QPaintDevice *device = nullptr);
    // The resource address of a picture of the conversation.
    static QUrl pictureUrl(int index);
};
