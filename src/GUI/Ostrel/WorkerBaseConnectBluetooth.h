#pragma once

#include "GUI/Ostrel/WorkerBaseConnect.h"
#include "LIB/Bluetooth/Client/BTGOEPClient.h"
#include "Platform/Bluetooth/BluetoothDevice.h"
#include "Platform/Bluetooth/RfcommDeviceService.h"

#include <QUrl>
#include <QUuid>

#include <optional>

namespace Corvane::GUI::Ostrel {

// Connects a Bluetooth pane to one OBEX service of a device: resolves the service identifier,
// opens the socket, picks the profile client by the service, sends OBEX CONNECT, and makes the
// profile's root the pane's root. A client that does not reach the pane is closed.
class WorkerBaseConnectBluetooth final : public WorkerBaseConnect {
    Q_OBJECT
    Q_PROPERTY(int Step READ Step NOTIFY stepChanged)
    Q_PROPERTY(QVariant Device READ DeviceValue NOTIFY deviceChanged)
    Q_PROPERTY(QVariant Service READ ServiceValue NOTIFY serviceChanged)
    Q_PROPERTY(QUrl ServiceIcon READ ServiceIcon NOTIFY serviceIconChanged)
public:
    // The parameter is the service's identifier text ("obex-tcp://127.0.0.1:650/1106").
    WorkerBaseConnectBluetooth(const QList<VM_Manager *> &workerManagers, const QVariant &workerParameter);

    // 0 at creation, then 1 (connecting the socket), 2 (OBEX CONNECT) and 3 (building the root).
    int Step() const { return step; }
    const std::optional<Platform::Bluetooth::BluetoothDevice> &Device() const { return dev; }
    const std::optional<Platform::Bluetooth::RfcommDeviceService> &Service() const { return serv; }
    // The gadgets for the progress view; invalid while not resolved.
    QVariant DeviceValue() const;
    QVariant ServiceValue() const;
    // The picture of the service's profile; empty for none.
    QUrl ServiceIcon() const;

    // The identity of a device's service: its address (8 bytes) and short id (4 bytes), least
    // significant byte first, then 4 zero bytes, read in the platform's byte order for Guids. The
    // pane's view settings are kept under it. The nil Guid for no service.
    static QUuid GeneteateUID(const std::optional<Platform::Bluetooth::RfcommDeviceService> &service);

Q_SIGNALS:
    void stepChanged();
    void deviceChanged();
    void serviceChanged();
    void serviceIconChanged();

protected:
    void OnProgressUpdate(const std::optional<ProgressData> &data) override;
    QCoro::Task<bool> BeforeProcessing() override;
    bool CoreProcessing() override;
    QCoro::Task<> AfterProcessing(EWorkerStep step, bool done, std::exception_ptr error) override;

private:
    // Whether the resolved service is that one.
    bool isService(const Platform::Bluetooth::RfcommServiceId &id) const;
    template <typename BTCLIENT, typename FILEITEM>
    bool profileConnect(const std::shared_ptr<Platform::StreamSocket> &socket);
    void setStep(int value);
    void setDevice(const std::optional<Platform::Bluetooth::BluetoothDevice> &value);
    void setService(const std::optional<Platform::Bluetooth::RfcommDeviceService> &value);

    const std::optional<QString> device_id;
    std::shared_ptr<LIB::Bluetooth::Client::BTGOEPClient> rst;
    std::optional<Platform::Bluetooth::BluetoothDevice> dev;
    std::optional<Platform::Bluetooth::RfcommDeviceService> serv;
    int step = 0;
};

} // namespace Corvane::GUI::Ostrel
