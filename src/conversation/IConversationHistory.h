#pragma once

#include "ChatMessage.h"

#include <vector>

class ConversationModel;

// What came before the first message of a conversation (for a private conversation, its log):
// read back page by page when the reader scrolls past the oldest message.
class IConversationHistory
{
public:
    virtual ~IConversationHistory() = default;

    // Up to max messages just before those given so far, oldest first; none at the start. The
    // messages are built for (and register their links in) the model.
    virtual std::vector<TChatMessage> older(int max, ConversationModel &model) = 0;
    // Whether everything has been given.
    virtual bool atStart() const = 0;
};
