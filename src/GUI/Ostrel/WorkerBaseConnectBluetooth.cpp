#include "GUI/Ostrel/WorkerBaseConnectBluetooth.h"

#include "GUI/Ostrel/UI_BluetoothConnect.h"
#include "GUI/Ostrel/VM_Manager.h"
#include "LIB/Bluetooth/Client/BTFTPClient.h"
#include "LIB/Bluetooth/Client/BTOPPClient.h"
#include "LIB/Bluetooth/Client/BTPBAPClient.h"
#include "LIB/FileEngine/FileItemBTFTP.h"
#include "LIB/FileEngine/FileItemBTOPP.h"
#include "LIB/FileEngine/FileItemBTPBAP.h"
#include "Platform/Bluetooth/ServiceConnector.h"
#include "Platform/Errors.h"

namespace Corvane::GUI::Ostrel {

using namespace LIB::Bluetooth::Client;
using namespace LIB::FileEngine;
using namespace Platform::Bluetooth;

namespace {
std::optional<QString> textOf(const QVariant &parameter) {
    // The type must match exactly: an int 5 would convert to "5" but gives nullopt here, and
    // BeforeProcessing then stops the operation.
    if (parameter.metaType() == QMetaType::fromType<QString>())
        return parameter.toString();
    return std::nullopt;
}
} // namespace

WorkerBaseConnectBluetooth::WorkerBaseConnectBluetooth(const QList<VM_Manager *> &workerManagers,
                                                       const QVariant &workerParameter)
    : WorkerBaseConnect(workerManagers, workerParameter, QStringLiteral("WorkerUI_ConnectBluetooth")),
      device_id(textOf(workerParameter)) {}

// ---- display ----

void WorkerBaseConnectBluetooth::setStep(int value) {
    SetProperty(step, value, QStringLiteral("Step"));
}

void WorkerBaseConnectBluetooth::setDevice(const std::optional<BluetoothDevice> &value) {
    SetProperty(dev, value, QStringLiteral("Device"));
}

void WorkerBaseConnectBluetooth::setService(const std::optional<RfcommDeviceService> &value) {
    if (!SetProperty(serv, value, QStringLiteral("Service")))
        return;
    // The icon is derived from serv and has no setter of its own, so its change is announced here.
    RaisePropertyChanged(QStringLiteral("ServiceIcon"));
}

QVariant WorkerBaseConnectBluetooth::DeviceValue() const { return dev ? QVariant::fromValue(*dev) : QVariant(); }

QVariant WorkerBaseConnectBluetooth::ServiceValue() const { return serv ? QVariant::fromValue(*serv) : QVariant(); }

QUrl WorkerBaseConnectBluetooth::ServiceIcon() const {
    const UI_BluetoothConnect::RecordService *known =
        serv ? UI_BluetoothConnect::RecordService::Find(serv->ServiceId()) : nullptr;
    return known ? known->Icon() : QUrl();
}

// The data is ignored: a post means one more stage begun, so an added or removed postProgress
// shifts the step numbers after it.
void WorkerBaseConnectBluetooth::OnProgressUpdate(const std::optional<ProgressData> &) { setStep(step + 1); }

bool WorkerBaseConnectBluetooth::isService(const RfcommServiceId &id) const { return serv && serv->ServiceId() == id; }

// With address 0x001122334455 and short id 0x1106 the fields are 0x22334455, 0x0011 and 0x0000,
// then the bytes 06 11 00 00 and four zeros: {22334455-0011-0000-0611-000000000000}. A changed
// layout would no longer match settings kept under the old value.
QUuid WorkerBaseConnectBluetooth::GeneteateUID(const std::optional<RfcommDeviceService> &service) {
    if (!service)
        return QUuid();
    const quint64 address = service->Device().BluetoothAddress();
    const quint32 id = service->ServiceId().AsShortId();
    // The fields of a Guid read from those bytes: 4, 2 and 2 as little-endian numbers, then 8 in order.
    return QUuid(uint(address & 0xFFFFFFFFu), ushort((address >> 32) & 0xFFFF), ushort((address >> 48) & 0xFFFF),
                 uchar(id & 0xFF), uchar((id >> 8) & 0xFF), uchar((id >> 16) & 0xFF), uchar((id >> 24) & 0xFF), 0, 0, 0, 0);
}

// ---- steps ----

QCoro::Task<bool> WorkerBaseConnectBluetooth::BeforeProcessing() {
    if (!device_id)
        co_return false;
    const QPointer<WorkerBaseConnectBluetooth> self(this);
    std::optional<RfcommDeviceService> service = co_await RfcommDeviceService::FromIdAsync(*device_id);
    // The worker may be destroyed while the lookup is suspended, so no member may be touched
    // before self is checked, here and after the second lookup.
    if (!self)
        co_return false;
    setService(service);
    std::optional<BluetoothDevice> device = co_await BluetoothDevice::FromIdAsync(*device_id);
    if (!self)
        co_return false;
    setDevice(device);
    // A missing service does not stop the device lookup; both results are judged here.
    co_return serv.has_value() && dev.has_value();
}

bool WorkerBaseConnectBluetooth::CoreProcessing() {
    postProgress(std::nullopt);
    // The profile is known from the service before anything is opened: an unknown one opens nothing.
    using Connect = bool (WorkerBaseConnectBluetooth::*)(const std::shared_ptr<Platform::StreamSocket> &);
    Connect connect = isService(RfcommServiceId::ObexFileTransfer())
                          ? &WorkerBaseConnectBluetooth::profileConnect<BTFTPClient, FileItemBTFTP>
                      : isService(RfcommServiceId::ObexObjectPush())
                          ? &WorkerBaseConnectBluetooth::profileConnect<BTOPPClient, FileItemBTOPP>
                      : isService(RfcommServiceId::PhoneBookAccessPse())
                          ? &WorkerBaseConnectBluetooth::profileConnect<BTPBAPClient, FileItemBTPBAP>
                          : nullptr;
    if (!connect)
        return false;
    // A non-null connect implies that serv has a value, since isService is false without one. If
    // Connect throws, rst is still null and AfterProcessing has nothing to dispose.
    return (this->*connect)(ServiceConnector::Connect(serv->Identifier()));
}

template <typename BTCLIENT, typename FILEITEM>
bool WorkerBaseConnectBluetooth::profileConnect(const std::shared_ptr<Platform::StreamSocket> &socket) {
    postProgress(std::nullopt);
    std::shared_ptr<BTCLIENT> client;
    try {
        client = std::make_shared<BTCLIENT>(socket);
        client->connect(canc);
    } catch (...) {
        // The client owns the socket once made; before that the socket is closed here.
        if (client)
            Platform::swallow([&] { client->Dispose(); });
        else
            Platform::swallow([&] { socket->Close(); });
        throw;
    }
    // Set only once connect has succeeded; from here on AfterProcessing, not the catch above,
    // disposes the client when a later step fails.
    rst = client;
    postProgress(std::nullopt);
    item = std::make_shared<FILEITEM>(client);
    home = std::make_shared<FileItemContainer>(GeneteateUID(serv), FileListing{item});
    return WorkerBaseConnect::CoreProcessing();
}

QCoro::Task<> WorkerBaseConnectBluetooth::AfterProcessing(EWorkerStep step, bool done, std::exception_ptr error) {
    if (done && home && pane) {
        pane->initConnection(home, rst);
    } else if (rst) {
        // Nobody else will ever hold it: the connect failed, or its pane is gone.
        Platform::swallow([this] { rst->Dispose(); });
        rst.reset();
    }
    co_await WorkerBaseConnect::AfterProcessing(step, done, error);
}

} // namespace Corvane::GUI::Ostrel
