#pragma once

#include "Platform/Bluetooth/BluetoothDevice.h"
#include "Platform/Bluetooth/RfcommServiceId.h"
#include "Platform/Bluetooth/ServiceIdentifier.h"

#include <QCoroTask>
#include <QMetaType>
#include <QString>
#include <optional>

namespace Platform::Bluetooth {

// One OBEX service of a remote device: which service, on which device, and where to connect.
class RfcommDeviceService {
    Q_GADGET
    Q_PROPERTY(Platform::Bluetooth::RfcommServiceId ServiceId READ ServiceId CONSTANT)
    Q_PROPERTY(Platform::Bluetooth::BluetoothDevice Device READ Device CONSTANT)
    Q_PROPERTY(QString ConnectionHostName READ ConnectionHostName CONSTANT)
    Q_PROPERTY(QString ConnectionServiceName READ ConnectionServiceName CONSTANT)

public:
    RfcommDeviceService() = default;
    // The service a device was found through (its identifier).
    explicit RfcommDeviceService(BluetoothDevice device) : m_device(std::move(device)) {}

    // The service behind an identifier, with its device (BluetoothDevice::FromIdAsync): none when
    // the device is unknown. Raises what FromIdAsync raises.
    static QCoro::Task<std::optional<RfcommDeviceService>> FromIdAsync(QString id);

    const ServiceIdentifier &Identifier() const noexcept { return m_device.Identifier(); }
    RfcommServiceId ServiceId() const noexcept { return Identifier().ServiceId(); }
    const BluetoothDevice &Device() const noexcept { return m_device; }
    // The device address or the endpoint's host.
    const QString &ConnectionHostName() const noexcept { return Identifier().Host(); }
    // The TCP port or RFCOMM channel as text; for an RFCOMM service whose channel is found by SDP
    // at connect, the service's 128-bit UUID.
    QString ConnectionServiceName() const;

    friend bool operator==(const RfcommDeviceService &, const RfcommDeviceService &) = default;

private:
    BluetoothDevice m_device;
};

} // namespace Platform::Bluetooth

Q_DECLARE_METATYPE(Platform::Bluetooth::RfcommDeviceService)
