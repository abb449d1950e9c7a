#pragma once

#include <QMetaType>
#include <QString>
#include <QUuid>
#include <cstdint>

namespace Platform::Bluetooth {

// An RFCOMM service by its Bluetooth short id; its 128-bit form is the short id placed in the
// Bluetooth base UUID (0000XXXX-0000-1000-8000-00805f9b34fb).
class RfcommServiceId {
    Q_GADGET
    Q_PROPERTY(QUuid Uuid READ Uuid CONSTANT)
    Q_PROPERTY(quint32 ShortId READ AsShortId CONSTANT)

public:
    static constexpr uint32_t ObexObjectPushShortId = 0x1105;
    static constexpr uint32_t ObexFileTransferShortId = 0x1106;
    static constexpr uint32_t PhoneBookAccessPseShortId = 0x112F;

    // Folder Browsing (OBEX File Transfer), Object Push and the Phone Book Access server.
    static RfcommServiceId ObexFileTransfer() { return RfcommServiceId(ObexFileTransferShortId); }
    static RfcommServiceId ObexObjectPush() { return RfcommServiceId(ObexObjectPushShortId); }
    static RfcommServiceId PhoneBookAccessPse() { return RfcommServiceId(PhoneBookAccessPseShortId); }
    static RfcommServiceId FromShortId(uint32_t shortId) { return RfcommServiceId(shortId); }

    RfcommServiceId() = default;

    uint32_t AsShortId() const noexcept { return m_shortId; }
    QUuid Uuid() const;
    // The short id as four upper-case hex digits ("1106"), the form the service identifiers use.
    QString ShortIdText() const;
    // The 128-bit form as BlueZ lists it in a device's UUIDs (lower case, no braces).
    QString UuidText() const;

    friend bool operator==(const RfcommServiceId &, const RfcommServiceId &) = default;

private:
    explicit RfcommServiceId(uint32_t shortId) : m_shortId(shortId) {}
    uint32_t m_shortId = 0;
};

} // namespace Platform::Bluetooth

Q_DECLARE_METATYPE(Platform::Bluetooth::RfcommServiceId)
