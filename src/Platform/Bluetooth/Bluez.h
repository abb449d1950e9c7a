#pragma once

#include <QDBusMessage>
#include <QMap>
#include <QString>
#include <QVariantMap>

class QDBusArgument;

namespace Platform::Bluetooth {

// What the Bluetooth classes share about BlueZ on the system bus: its names and the decoding of
// its object tree (org.freedesktop.DBus.ObjectManager at "/").
class Bluez {
public:
    // Object path → interface name → properties.
    using Interfaces = QMap<QString, QVariantMap>;
    using Objects = QMap<QString, Interfaces>;

    static const QString Service;          // "org.bluez"
    static const QString AdapterInterface; // "org.bluez.Adapter1": a radio
    static const QString DeviceInterface;  // "org.bluez.Device1": a remote device
    static const QString ObjectManagerInterface;
    static const QString PropertiesInterface;

    // A GetManagedObjects call on BlueZ's root object.
    static QDBusMessage GetManagedObjectsCall();
    // The objects of a GetManagedObjects reply ({} for anything else).
    static Objects ManagedObjects(const QDBusMessage &reply);
    // An a{sa{sv}} argument (InterfacesAdded) as interface → properties.
    static Interfaces InterfacesOf(const QVariant &argument);
    // An a{sv} argument (PropertiesChanged) as properties.
    static QVariantMap PropertiesOf(const QVariant &argument);
    // Whether a device's object belongs to an adapter that is among objects: BlueZ removes an
    // adapter's devices with it, but a device left behind by an adapter that went can never connect.
    static bool IsAttached(const Objects &objects, const QVariantMap &device);
    // Whether an error reply only says that BlueZ is not on the bus (no service, no owner).
    static bool IsAbsent(const QDBusMessage &error);
};

} // namespace Platform::Bluetooth
