#pragma once

#include <QString>

// Where a chat line goes out: the send cache in the program, a recorder in tests.
class IChatOutput
{
public:
    virtual ~IChatOutput() = default;
    // Sends one line, or keeps it for later (the send cache paces what the service accepts).
    virtual void SendLine(const QString &line) = 0;
};
