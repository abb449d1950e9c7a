/*
 * Looks a service up through its device and derives the text that tells where to connect.
 */
#include "Platform/Bluetooth/RfcommDeviceService.h"

namespace Platform::Bluetooth {

QCoro::Task<std::optional<RfcommDeviceService>> RfcommDeviceService::FromIdAsync(QString id) {
    std::optional<BluetoothDevice> device = co_await BluetoothDevice::FromIdAsync(std::move(id));
    if (!device)
        co_return std::nullopt;
    co_return RfcommDeviceService(std::move(*device));
}

QString RfcommDeviceService::ConnectionServiceName() const {
    // Port 0 on RFCOMM means the identifier names no channel, so the UUID stands in for it.
    if (Identifier().IsRfcomm() && Identifier().Port() == 0)
        return ServiceId().UuidText();
    return QString::number(Identifier().Port());
}

} // namespace Platform::Bluetooth
