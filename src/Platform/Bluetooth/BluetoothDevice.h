#pragma once

#include "Platform/Bluetooth/ServiceIdentifier.h"

#include <QCoroTask>
#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace Platform::Bluetooth {

// A remote device as seen through one of its OBEX services: a BlueZ device (org.bluez.Device1)
// or an OBEX-over-TCP endpoint. A plain value; the watchers hand out fresh copies as it changes.
class BluetoothDevice {
    Q_GADGET
    Q_PROPERTY(QString DeviceId READ DeviceId CONSTANT)
    Q_PROPERTY(QString Name READ Name CONSTANT)
    Q_PROPERTY(quint32 ClassOfDevice READ ClassOfDevice CONSTANT)
    Q_PROPERTY(quint64 BluetoothAddress READ BluetoothAddress CONSTANT)
    Q_PROPERTY(QString HostName READ HostName CONSTANT)
    Q_PROPERTY(BluetoothConnectionStatus ConnectionStatus READ ConnectionStatus CONSTANT)
    Q_PROPERTY(bool IsPaired READ IsPaired CONSTANT)

public:
    enum class BluetoothConnectionStatus { Disconnected, Connected };
    Q_ENUM(BluetoothConnectionStatus)

    BluetoothDevice() = default;

    // The device behind a service identifier. RFCOMM: the BlueZ device with the identifier's
    // address, looked up on the system bus; none when BlueZ does not know it (or is not running).
    // TCP: the endpoint itself, named "host:port". Runs on the UI thread (awaits the bus reply);
    // raises FormatException for a malformed identifier and IOException when BlueZ answers with
    // an error.
    static QCoro::Task<std::optional<BluetoothDevice>> FromIdAsync(QString id);
    // The device of a Device1 object's properties, reached through the service of id.
    static BluetoothDevice FromBluez(const ServiceIdentifier &id, const QVariantMap &properties);
    // An OBEX-over-TCP endpoint as a device: named "host:port", class 0, never paired or connected.
    static BluetoothDevice FromTcp(const ServiceIdentifier &id);

    // The identifier of the service this device was found through: what a connection is made to.
    QString DeviceId() const { return m_id.Text(); }
    const ServiceIdentifier &Identifier() const noexcept { return m_id; }
    // BlueZ's alias (what the user named it, else the device's own name), else its address.
    const QString &Name() const noexcept { return m_name; }
    // The Bluetooth class of device (major and minor class, service bits); 0 when unknown.
    quint32 ClassOfDevice() const noexcept { return m_class; }
    quint64 BluetoothAddress() const noexcept { return m_id.BluetoothAddress(); }
    // The device address ("AA:BB:CC:DD:EE:FF") or the endpoint's host.
    const QString &HostName() const noexcept { return m_id.Host(); }
    BluetoothConnectionStatus ConnectionStatus() const noexcept { return m_status; }
    bool IsPaired() const noexcept { return m_paired; }

    friend bool operator==(const BluetoothDevice &, const BluetoothDevice &) = default;

private:
    ServiceIdentifier m_id;
    QString m_name;
    quint32 m_class = 0;
    BluetoothConnectionStatus m_status = BluetoothConnectionStatus::Disconnected;
    bool m_paired = false;
};

} // namespace Platform::Bluetooth

Q_DECLARE_METATYPE(Platform::Bluetooth::BluetoothDevice)
