#pragma once

#include "Platform/Bluetooth/BluetoothDevice.h"
#include "Platform/Bluetooth/RfcommServiceId.h"
#include "Platform/Bluetooth/ServiceIdentifier.h"

#include <QList>
#include <QObject>

namespace Platform::Bluetooth {

class BluezObjectWatcher;

// Watches the devices that offer one OBEX service: the devices BlueZ knows (paired or cached;
// this starts no discovery) whose UUIDs hold the service's UUID, and the OBEX-over-TCP endpoints
// of that service named in the environment variable OSTREL_OBEX_TCP, which are listed whether or
// not BlueZ runs. After Start, Added for every such device (the endpoints first, in the order
// given), then EnumerationCompleted; later Added, Removed (the device went, lost the service or its
// adapter) and Updated (its name, class, connection or pairing changed; signal-strength churn is
// not reported). A device's id is the identifier of its service. Signals arrive on the UI thread;
// none after Stop.
class DeviceWatcher : public QObject {
    Q_OBJECT

public:
    explicit DeviceWatcher(RfcommServiceId service, QObject *parent = nullptr);
    ~DeviceWatcher() override;

    RfcommServiceId ServiceId() const noexcept { return m_service; }
    // Reads OSTREL_OBEX_TCP again, then watches.
    void Start();
    void Stop();
    bool IsStarted() const noexcept;
    // The devices listed now.
    QList<BluetoothDevice> Devices() const { return m_devices; }

    // The OBEX-over-TCP endpoints of OSTREL_OBEX_TCP (comma-separated identifiers, blanks around
    // them ignored), each once. An entry that is malformed or not an obex-tcp identifier is left
    // out with a warning on standard error.
    static QList<ServiceIdentifier> TcpEndpoints();

Q_SIGNALS:
    void Added(const Platform::Bluetooth::BluetoothDevice &device);
    void Updated(const Platform::Bluetooth::BluetoothDevice &device);
    void Removed(const QString &id);
    void EnumerationCompleted();

private:
    void update(bool completed);

    RfcommServiceId m_service;
    BluezObjectWatcher *m_objects;
    QList<BluetoothDevice> m_endpoints;
    QList<BluetoothDevice> m_devices;
};

} // namespace Platform::Bluetooth
