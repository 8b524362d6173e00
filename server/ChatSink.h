#pragma once

#include "ChatLineCodec.h"

// Where the hub sends a user's lines: a socket connection or a simulated user. deliver() must not
// call back into the hub; closeSession() ends the user's connection later, not from inside the call.
class ChatSink
{
public:
    virtual ~ChatSink() = default;
    virtual void deliver(const ChatLine &line) = 0;
    // The same line already encoded, for lines sent to many users at once.
    virtual void deliverEncoded(const ChatLine &line, const QByteArray &bytes)
    {
        Q_UNUSED(bytes);
        deliver(line);
    }
    // Bytes an operator sends as they are (the control's "sendfile"); a socket does not count them
    // against the client's output limit, since the client did not ask for them.
    virtual void deliverRaw(const QByteArray &bytes) { Q_UNUSED(bytes); }
    virtual void closeSession() = 0;
};
