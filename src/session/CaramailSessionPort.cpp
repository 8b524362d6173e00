/*
 * Exposes a TCaramail through ISessionPort by forwarding every call unchanged to it; the port
 * keeps only a reference, so the TCaramail must outlive it.
 */
#include "CaramailSessionPort.h"

#include "TCaramail.h"

CaramailSessionPort::CaramailSessionPort(TCaramail &caramail)
    : m_caramail(caramail)
{
}

bool CaramailSessionPort::IsConnected() const
{
    return m_caramail.IsConnected();
}

bool CaramailSessionPort::WriteLn(const QString &line)
{
    return m_caramail.WriteLn(line);
}

void CaramailSessionPort::Connect()
{
    m_caramail.Connect();
}

void CaramailSessionPort::Disconnect()
{
    m_caramail.Disconnect();
}

TQelState CaramailSessionPort::State() const
{
    return m_caramail.State();
}

void CaramailSessionPort::setState(TQelState state)
{
    m_caramail.setState(state);
}

// A reference into the session component: setters called on it change that component's own
// identity.
TChatIdentity &CaramailSessionPort::Identity()
{
    return m_caramail.Identity();
}

QString CaramailSessionPort::TempID() const
{
    return m_caramail.TempID();
}
