/*
 * Keeps a list of the devices that offer one service and reports how it changes between BlueZ tree
 * states. Start collects the TCP endpoints of the service, then starts the object watcher; both
 * signals of that watcher lead to update, which builds a new list, swaps it into m_devices and
 * lets announceDifferences compare old and new. A signal handler may stop or delete the watcher,
 * so update checks for that before it goes on.
 */
#include "Platform/Bluetooth/DeviceWatcher.h"

#include "Platform/Bluetooth/BluezObjectWatcher.h"
#include "Platform/Bluetooth/SnapshotDiff.h"

#include <QPointer>
#include <QSet>

namespace Platform::Bluetooth {

// Adapters are watched beside devices because update passes the whole tree to Bluez::IsAttached.
DeviceWatcher::DeviceWatcher(RfcommServiceId service, QObject *parent)
    : QObject(parent), m_service(service),
      m_objects(new BluezObjectWatcher({Bluez::AdapterInterface, Bluez::DeviceInterface}, this)) {
    connect(m_objects, &BluezObjectWatcher::EnumerationCompleted, this, [this] { update(true); });
    connect(m_objects, &BluezObjectWatcher::Changed, this, [this] { update(false); });
}

DeviceWatcher::~DeviceWatcher() { Stop(); }

void DeviceWatcher::Start() {
    if (m_objects->IsStarted())
        return;
    m_devices.clear();
    m_endpoints.clear();
    for (const ServiceIdentifier &id : TcpEndpoints())
        if (id.ServiceId() == m_service)
            m_endpoints.append(BluetoothDevice::FromTcp(id));
    // The endpoints must be in place by now, since update copies them on the first answer.
    m_objects->Start();
}

void DeviceWatcher::Stop() {
    m_objects->Stop();
    m_devices.clear();
}

bool DeviceWatcher::IsStarted() const noexcept { return m_objects->IsStarted(); }

QList<ServiceIdentifier> DeviceWatcher::TcpEndpoints() {
    QList<ServiceIdentifier> endpoints;
    QSet<QString> seen;
    const QString value = qEnvironmentVariable("OSTREL_OBEX_TCP");
    for (const QString &entry : value.split(u',')) {
        const QString text = entry.trimmed();
        if (text.isEmpty())
            continue;
        QString error;
        const auto id = ServiceIdentifier::TryParse(text, &error);
        if (!id) {
            qWarning("OSTREL_OBEX_TCP: ignored: %s", qPrintable(error));
            continue;
        }
        if (!id->IsTcp()) {
            qWarning("OSTREL_OBEX_TCP: ignored \"%s\": not an obex-tcp endpoint", qPrintable(text));
            continue;
        }
        if (!seen.contains(id->Text())) {
            seen.insert(id->Text());
            endpoints.append(*id);
        }
    }
    return endpoints;
}

void DeviceWatcher::update(bool completed) {
    // Starting from the endpoints puts them first and keeps them listed when BlueZ's tree is
    // empty.
    QList<BluetoothDevice> now = m_endpoints;
    QSet<QString> listed;
    for (const BluetoothDevice &d : std::as_const(now))
        listed.insert(d.DeviceId());

    const QString uuid = m_service.UuidText();
    const Bluez::Objects &objects = m_objects->Objects();
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const auto device = it->constFind(Bluez::DeviceInterface);
        if (device == it->constEnd() || !Bluez::IsAttached(objects, *device))
            continue;
        if (!device->value(QStringLiteral("UUIDs")).toStringList().contains(uuid, Qt::CaseInsensitive))
            continue;
        // An address BlueZ gives in another form than ours (or not at all) cannot be connected to.
        const auto id = ServiceIdentifier::TryParse(QStringLiteral("obex-rfcomm://%1/%2").arg(
            device->value(QStringLiteral("Address")).toString(), m_service.ShortIdText()));
        // The same device seen through two adapters is one device.
        if (!id || listed.contains(id->Text()))
            continue;
        listed.insert(id->Text());
        now.append(BluetoothDevice::FromBluez(*id, *device));
    }
    // The new list is stored before the first signal, so a handler that calls Devices() sees it.
    // The comparison runs on the locals, which a Stop inside a handler does not clear.
    const QList<BluetoothDevice> before = std::exchange(m_devices, now);

    // The QPointer turns null when a handler deletes this watcher; live then returns false without
    // touching the object.
    QPointer<DeviceWatcher> self(this);
    auto live = [self] { return self && self->IsStarted(); };
    announceDifferences(
        before, now, [](const BluetoothDevice &d) { return d.DeviceId(); }, live,
        [this](const BluetoothDevice &d) { Q_EMIT Removed(d.DeviceId()); },
        [this](const BluetoothDevice &d) { Q_EMIT Added(d); },
        [this](const BluetoothDevice &, const BluetoothDevice &d) { Q_EMIT Updated(d); });
    if (completed && live())
        Q_EMIT EnumerationCompleted();
}

} // namespace Platform::Bluetooth
