#pragma once

#include "ISessionPort.h"

class TCaramail;

// The session component seen through the narrow port of the dispatcher and the send cache.
class CaramailSessionPort : public ISessionPort
{
public:
    explicit CaramailSessionPort(TCaramail &caramail);

    bool IsConnected() const override;
    bool WriteLn(const QString &line) override;
    void Connect() override;
    void Disconnect() override;
    TQelState State() const override;
    void setState(TQelState state) override;
    TChatIdentity &Identity() override;
    QString TempID() const override;

private:
    TCaramail &m_caramail;
};
