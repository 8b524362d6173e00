#pragma once

#include "ChatLineCodec.h"

// Where the hub sends a user's lines: a socket connection or a simulated user. deliver() must not
// call back into the hub; closeSession() ends the user's connection later, not from inside the call.
class ChatSink
{
public:
    virtual ~ChatSink() = default;
    virtual void deliver(const ChatLine &line) = 0;
    virtual void closeSession() = 0;
};
