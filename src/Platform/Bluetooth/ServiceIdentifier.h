#pragma once

#include "Platform/Bluetooth/RfcommServiceId.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace Platform::Bluetooth {

// The platform identifier of a device's OBEX service, as a URL text:
//
//   obex-rfcomm://AA:BB:CC:DD:EE:FF/1106     RFCOMM; the channel is found by SDP at connect
//   obex-rfcomm://AA:BB:CC:DD:EE:FF:5/1106   RFCOMM on channel 5 (1-30), no SDP
//   obex-tcp://127.0.0.1:650/1106            OBEX over TCP; host, name or [IPv6], and port (1-65535)
//
// The path is the service's short id: 1105 (Object Push), 1106 (Folder Browsing) or 112F (Phone
// Book Access), hex digits in either case. The scheme is lower case; nothing else (user, query,
// fragment, another path segment, blanks) is accepted. The canonical text writes the address and
// the short id in upper case and a host name in lower case.
class ServiceIdentifier {
public:
    enum class Kind { Rfcomm, Tcp };

    // The empty identifier (no text), which only a default-constructed holder carries.
    ServiceIdentifier() = default;

    // Raises FormatException naming the text and what is wrong with it.
    static ServiceIdentifier Parse(const QString &text);
    // The same without raising; error (when given) receives the message Parse would raise.
    static std::optional<ServiceIdentifier> TryParse(const QString &text, QString *error = nullptr);

    Kind kind() const noexcept { return m_kind; }
    bool IsRfcomm() const noexcept { return m_kind == Kind::Rfcomm; }
    bool IsTcp() const noexcept { return m_kind == Kind::Tcp; }
    // RFCOMM: the device address "AA:BB:CC:DD:EE:FF". TCP: the host name or address (an IPv6
    // address without its brackets), as StreamSocket::ConnectTcp takes it.
    const QString &Host() const noexcept { return m_host; }
    // RFCOMM: the channel the identifier gives, 0 when it is to be found by SDP. TCP: the port.
    uint16_t Port() const noexcept { return m_port; }
    RfcommServiceId ServiceId() const noexcept { return m_service; }
    // The canonical text; it parses back to an equal identifier.
    const QString &Text() const noexcept { return m_text; }
    // The device's address as a number: the 48 bits of an RFCOMM device address, most significant
    // byte first in the text. An OBEX-over-TCP endpoint has none, so it gets a fixed stand-in that
    // tells endpoints apart: an IPv4 address shifted left by 16 bits plus the port, else the 64-bit
    // FNV-1a hash of the canonical "host:port" text.
    uint64_t BluetoothAddress() const noexcept { return m_address; }
    // "host:port" ("[::1]:650" for IPv6): how an OBEX-over-TCP endpoint is named as a device.
    QString HostAndPort() const;

    friend bool operator==(const ServiceIdentifier &a, const ServiceIdentifier &b) { return a.m_text == b.m_text; }

private:
    Kind m_kind = Kind::Rfcomm;
    QString m_host;
    uint16_t m_port = 0;
    RfcommServiceId m_service;
    QString m_text;
    uint64_t m_address = 0;
};

} // namespace Platform::Bluetooth
