#pragma once

#include "QelTypes.h"

#include <QString>

class TChatIdentity;

// The chat session as the send cache and the command dispatcher see it. The main window adapts its
// session component; tests use a recorder.
class ISessionPort
{
public:
    virtual ~ISessionPort() = default;

    virtual bool IsConnected() const = 0;
    // Writes one line; false when the connection is lost.
    virtual bool WriteLn(const QString &line) = 0;
    virtual void Connect() = 0;
    virtual void Disconnect() = 0;
    virtual TQelState State() const = 0;
    virtual void setState(TQelState state) = 0;
    virtual TChatIdentity &Identity() = 0;
    virtual QString TempID() const = 0;
};
