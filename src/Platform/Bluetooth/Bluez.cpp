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

// The map an argument of that D-Bus signature holds, decoded by Qt's own map reading; {} for
// anything else. Values that are themselves containers stay as Qt gives them (the "as" of UUIDs
// becomes a QStringList, others a QDBusArgument); the callers read plain values only.
template <typename Map>
Map decoded(const QVariant &argument, QLatin1String signature) {
    Map map;
    if (!argument.canConvert<QDBusArgument>())
        return map;
    const auto arg = argument.value<QDBusArgument>();
    if (arg.currentSignature() == signature)
        arg >> map;
    return map;
}

} // namespace

QDBusMessage Bluez::GetManagedObjectsCall() {
    return QDBusMessage::createMethodCall(Service, QStringLiteral("/"), ObjectManagerInterface,
                                          QStringLiteral("GetManagedObjects"));
}

Bluez::Objects Bluez::ManagedObjects(const QDBusMessage &reply) {
    Objects objects;
    const QLatin1String signature("a{oa{sa{sv}}}");
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty() || reply.signature() != signature)
        return objects;
    const auto byPath = decoded<QMap<QDBusObjectPath, Interfaces>>(reply.arguments().constFirst(), signature);
    for (auto it = byPath.constBegin(); it != byPath.constEnd(); ++it)
        objects.insert(it.key().path(), it.value());
    return objects;
}

Bluez::Interfaces Bluez::InterfacesOf(const QVariant &argument) {
    return decoded<Interfaces>(argument, QLatin1String("a{sa{sv}}"));
}

QVariantMap Bluez::PropertiesOf(const QVariant &argument) { return decoded<QVariantMap>(argument, QLatin1String("a{sv}")); }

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
