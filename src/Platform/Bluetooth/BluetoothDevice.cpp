/*
 * Turns a service identifier into a device value, either straight from a TCP endpoint or by
 * searching BlueZ's object tree for the identifier's address. FromIdAsync picks the way, and it
 * alone talks to the bus. FromBluez and FromTcp only fill in a default-constructed device, so a
 * field they leave alone keeps its default from the class.
 */
#include "Platform/Bluetooth/BluetoothDevice.h"

#include "Platform/Bluetooth/Bluez.h"
#include "Platform/Errors.h"

#include <QCoroDBusPendingCall>
#include <QDBusConnection>

namespace Platform::Bluetooth {

QCoro::Task<std::optional<BluetoothDevice>> BluetoothDevice::FromIdAsync(QString id) {
    const ServiceIdentifier service = ServiceIdentifier::Parse(id);
    if (service.IsTcp())
        co_return FromTcp(service);

    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        co_return std::nullopt;
    const QDBusMessage reply = co_await bus.asyncCall(Bluez::GetManagedObjectsCall());
    if (reply.type() != QDBusMessage::ReplyMessage) {
        // BlueZ missing from the bus counts as "device not found"; other error replies raise.
        if (Bluez::IsAbsent(reply))
            co_return std::nullopt;
        throw IOException(QStringLiteral("BluetoothDevice::FromIdAsync - BlueZ: %1").arg(reply.errorMessage()));
    }
    const Bluez::Objects objects = Bluez::ManagedObjects(reply);
    for (const Bluez::Interfaces &interfaces : objects) {
        const auto device = interfaces.constFind(Bluez::DeviceInterface);
        // Adapters and other objects without Device1 are skipped here, as are devices whose
        // adapter is not in this same tree.
        if (device == interfaces.constEnd() || !Bluez::IsAttached(objects, *device))
            continue;
        // If two adapters know the address, the object whose path sorts first wins, because the
        // map is ordered by path.
        if (device->value(QStringLiteral("Address")).toString().compare(service.Host(), Qt::CaseInsensitive) == 0)
            co_return FromBluez(service, *device);
    }
    co_return std::nullopt;
}

BluetoothDevice BluetoothDevice::FromBluez(const ServiceIdentifier &id, const QVariantMap &properties) {
    BluetoothDevice d;
    d.m_id = id;
    d.m_name = properties.value(QStringLiteral("Alias")).toString();
    if (d.m_name.isEmpty())
        d.m_name = properties.value(QStringLiteral("Name")).toString();
    if (d.m_name.isEmpty())
        d.m_name = id.Host();
    // A property BlueZ leaves out reads as an invalid variant, which gives 0 or false here.
    d.m_class = properties.value(QStringLiteral("Class")).toUInt();
    d.m_status = properties.value(QStringLiteral("Connected")).toBool() ? BluetoothConnectionStatus::Connected
                                                                       : BluetoothConnectionStatus::Disconnected;
    d.m_paired = properties.value(QStringLiteral("Paired")).toBool();
    return d;
}

BluetoothDevice BluetoothDevice::FromTcp(const ServiceIdentifier &id) {
    BluetoothDevice d;
    d.m_id = id;
    d.m_name = id.HostAndPort();
    return d;
}

} // namespace Platform::Bluetooth
