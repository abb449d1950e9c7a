#include "Platform/Bluetooth/Bluez.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMetaType>
#include <QDBusObjectPath>

namespace Platform::Bluetooth {

const QString Bluez::Service = QStringLiteral("org.bluez");
const QString Bluez::AdapterInterface = QStringLiteral("org.bluez.Adapter1");
const QString Bluez::DeviceInterface = QStringLiteral("org.bluez.Device1");
const QString Bluez::ObjectManagerInterface = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString Bluez::PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

namespace {

// Values that are themselves containers stay as Qt gives them (the "as" of UUIDs becomes a
// QStringList, others a QDBusArgument); the callers read plain values only.
QVariantMap readProperties(const QDBusArgument &arg) {
    QVariantMap map;
    arg >> map;
    return map;
}

Bluez::Interfaces readInterfaces(const QDBusArgument &arg) {
    Bluez::Interfaces interfaces;
    arg.beginMap();
    while (!arg.atEnd()) {
        QString name;
        arg.beginMapEntry();
        arg >> name;
        interfaces.insert(name, readProperties(arg));
        arg.endMapEntry();
    }
    arg.endMap();
    return interfaces;
}

} // namespace

QDBusMessage Bluez::GetManagedObjectsCall() {
    return QDBusMessage::createMethodCall(Service, QStringLiteral("/"), ObjectManagerInterface,
                                          QStringLiteral("GetManagedObjects"));
}

Bluez::Objects Bluez::ManagedObjects(const QDBusMessage &reply) {
    Objects objects;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty() ||
        reply.signature() != QLatin1String("a{oa{sa{sv}}}"))
        return objects;
    const auto arg = reply.arguments().constFirst().value<QDBusArgument>();
    arg.beginMap();
    while (!arg.atEnd()) {
        QDBusObjectPath path;
        arg.beginMapEntry();
        arg >> path;
        objects.insert(path.path(), readInterfaces(arg));
        arg.endMapEntry();
    }
    arg.endMap();
    return objects;
}

Bluez::Interfaces Bluez::InterfacesOf(const QVariant &argument) {
    if (!argument.canConvert<QDBusArgument>())
        return {};
    const auto arg = argument.value<QDBusArgument>();
    if (arg.currentSignature() != QLatin1String("a{sa{sv}}"))
        return {};
    return readInterfaces(arg);
}

QVariantMap Bluez::PropertiesOf(const QVariant &argument) {
    if (!argument.canConvert<QDBusArgument>())
        return {};
    const auto arg = argument.value<QDBusArgument>();
    if (arg.currentSignature() != QLatin1String("a{sv}"))
        return {};
    return readProperties(arg);
}

bool Bluez::IsAttached(const Objects &objects, const QVariantMap &device) {
    const QString adapter = device.value(QStringLiteral("Adapter")).value<QDBusObjectPath>().path();
    const auto it = objects.constFind(adapter);
    return it != objects.constEnd() && it->contains(AdapterInterface);
}

bool Bluez::IsAbsent(const QDBusMessage &error) {
    const QDBusError::ErrorType type = QDBusError(error).type();
    // Without a system bus at all there is no BlueZ either.
    return type == QDBusError::ServiceUnknown || type == QDBusError::Disconnected ||
           error.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

} // namespace Platform::Bluetooth
