/*
 * Keeps a local copy of BlueZ's object tree, cut down to the interfaces being watched, and signals
 * when it changes. Start subscribes to the bus signals and then fetches the whole tree; each
 * accepted answer replaces the copy, while the three bus handlers edit it in place between
 * answers. The first answer after Start emits EnumerationCompleted, later ones emit Changed. The
 * serial in m_fetch ties an answer to its request, so Stop, a newer fetch or the loss of BlueZ
 * makes older answers void.
 */
#include "Platform/Bluetooth/BluezObjectWatcher.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QTimer>
#include <array>

namespace Platform::Bluetooth {

namespace {

// One bus signal to listen to. Start and Stop pass the same values, since a disconnect must match
// its connect. The slot pointer refers to a SLOT() literal, which outlives every use.
struct Subscription {
    QString path;
    QString interface;
    QString name;
    const char *slot;
};

// Qt DBus only calls handlers that take the raw message for these signatures (a typed handler for
// a{sa{sv}} is refused), and refuses silently: every connect is checked.
const std::array<Subscription, 3> &subscriptions() {
    // Built on first use rather than at program start, so it does not depend on when the Bluez
    // name constants of another source file are initialized.
    static const std::array<Subscription, 3> list{{
        {QStringLiteral("/"), Bluez::ObjectManagerInterface, QStringLiteral("InterfacesAdded"),
         SLOT(onInterfacesAdded(QDBusMessage))},
        {QStringLiteral("/"), Bluez::ObjectManagerInterface, QStringLiteral("InterfacesRemoved"),
         SLOT(onInterfacesRemoved(QDBusMessage))},
        // Every object's properties: an empty path matches all of them.
        {QString(), Bluez::PropertiesInterface, QStringLiteral("PropertiesChanged"),
         SLOT(onPropertiesChanged(QDBusMessage))},
    }};
    return list;
}

} // namespace

BluezObjectWatcher::BluezObjectWatcher(QStringList interfaces, QObject *parent)
    : QObject(parent), m_interfaces(std::move(interfaces)) {}

BluezObjectWatcher::~BluezObjectWatcher() { Stop(); }

void BluezObjectWatcher::Start() {
    if (m_started)
        return;
    m_started = true;
    m_enumerated = false;
    m_objects.clear();
    QDBusConnection bus = QDBusConnection::systemBus();
    if (bus.isConnected()) {
        // Subscribing comes before the fetch, so a change made while the tree is being read is
        // still heard.
        for (const Subscription &s : subscriptions())
            if (!bus.connect(Bluez::Service, s.path, s.interface, s.name, this, s.slot))
                qWarning("Bluetooth: cannot subscribe to %s on the system bus", qPrintable(s.name));
        m_owner = new QDBusServiceWatcher(Bluez::Service, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(m_owner, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString &, const QString &, const QString &newOwner) { ownerChanged(newOwner); });
    }
    // Also runs without a bus, so that EnumerationCompleted still comes.
    fetch();
}

void BluezObjectWatcher::Stop() {
    if (!m_started)
        return;
    m_started = false;
    m_enumerated = false;
    m_fetching = false;
    // Voids an answer still under way: if the fetch took serial 4, this makes it 5 and the late
    // answer returns at its check.
    ++m_fetch;
    m_objects.clear();
    delete m_owner;
    m_owner = nullptr;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (bus.isConnected())
        for (const Subscription &s : subscriptions())
            bus.disconnect(Bluez::Service, s.path, s.interface, s.name, this, s.slot);
}

void BluezObjectWatcher::fetch() {
    const quint64 serial = ++m_fetch;
    m_fetching = true;
    m_changedMeanwhile = false;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        // No system bus at all: an empty tree, announced from the event loop like any answer.
        QTimer::singleShot(0, this, [this, serial] {
            if (serial != m_fetch)
                return;
            m_fetching = false;
            fetched({});
        });
        return;
    }
    auto *call = new QDBusPendingCallWatcher(bus.asyncCall(Bluez::GetManagedObjectsCall()), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this, call, serial] {
        call->deleteLater();
        // An outdated answer must leave m_fetching alone, as the flag may now belong to a newer
        // request.
        if (serial != m_fetch)
            return;
        m_fetching = false;
        // Qt may hand over announcements made after BlueZ answered before the answer itself: a
        // tree older than what they told would undo them. Ask again until no change came between.
        if (m_changedMeanwhile) {
            fetch();
            return;
        }
        const QDBusMessage reply = call->reply();
        // An error is only logged; it decodes to an empty tree, so enumeration completes all the
        // same.
        if (reply.type() == QDBusMessage::ErrorMessage && !Bluez::IsAbsent(reply))
            qWarning("Bluetooth: BlueZ did not list its objects: %s", qPrintable(reply.errorMessage()));
        fetched(Bluez::ManagedObjects(reply));
    });
}

// Objects without a watched interface are dropped, so m_objects holds no entry with an empty
// interface map. The add and remove handlers keep to this as well.
void BluezObjectWatcher::fetched(const Bluez::Objects &objects) {
    m_objects.clear();
    for (auto it = objects.cbegin(); it != objects.cend(); ++it)
        if (const Bluez::Interfaces kept = watchedOf(*it); !kept.isEmpty())
            m_objects.insert(it.key(), kept);
    if (m_enumerated) {
        Q_EMIT Changed();
        return;
    }
    // Set before the signal, so changes that follow from a handler are already announced.
    m_enumerated = true;
    Q_EMIT EnumerationCompleted();
}

void BluezObjectWatcher::ownerChanged(const QString &newOwner) {
    if (!m_started)
        return;
    // Whatever the old owner had is gone with it; a new owner is asked afresh.
    if (!newOwner.isEmpty()) {
        fetch();
        return;
    }
    // BlueZ has left the bus: a pending answer is voided and the empty tree announced at once.
    // Before the first answer, this itself completes the enumeration.
    ++m_fetch;
    m_fetching = false;
    fetched({});
}

// Edits made before the first answer stay silent, because EnumerationCompleted will announce the
// whole tree.
void BluezObjectWatcher::changed() {
    if (m_enumerated)
        Q_EMIT Changed();
}

bool BluezObjectWatcher::watches(const QStringList &interfaces) const {
    for (const QString &interface : interfaces)
        if (m_interfaces.contains(interface))
            return true;
    return false;
}

Bluez::Interfaces BluezObjectWatcher::watchedOf(const Bluez::Interfaces &interfaces) const {
    Bluez::Interfaces kept;
    for (const QString &interface : std::as_const(m_interfaces))
        if (interfaces.contains(interface))
            kept.insert(interface, interfaces.value(interface));
    return kept;
}

void BluezObjectWatcher::onInterfacesAdded(const QDBusMessage &message) {
    const QVariantList args = message.arguments();
    if (!m_started || args.size() < 2)
        return;
    const QString path = args.at(0).value<QDBusObjectPath>().path();
    const Bluez::Interfaces added = watchedOf(Bluez::InterfacesOf(args.at(1)));
    if (added.isEmpty())
        return;
    // Only watched interfaces force another fetch; other traffic on the bus would otherwise keep
    // repeating it.
    if (m_fetching)
        m_changedMeanwhile = true;
    // Creates the object if it is new. An interface already there gets the new properties as a
    // whole, and the object's other interfaces stay.
    for (auto it = added.cbegin(); it != added.cend(); ++it)
        m_objects[path].insert(it.key(), it.value());
    changed();
}

void BluezObjectWatcher::onInterfacesRemoved(const QDBusMessage &message) {
    const QVariantList args = message.arguments();
    if (!m_started || args.size() < 2)
        return;
    const QString path = args.at(0).value<QDBusObjectPath>().path();
    // Checked before the lookup, because during the first fetch the object may exist only in the
    // answer still to come.
    if (m_fetching && watches(args.at(1).toStringList()))
        m_changedMeanwhile = true;
    const auto it = m_objects.find(path);
    if (it == m_objects.end())
        return;
    bool any = false;
    // Names that were not kept remove nothing, so losing only unwatched interfaces causes no
    // Changed.
    for (const QString &interface : args.at(1).toStringList())
        any |= it->remove(interface) > 0;
    if (it->isEmpty())
        m_objects.erase(it);
    if (any)
        changed();
}

void BluezObjectWatcher::onPropertiesChanged(const QDBusMessage &message) {
    const QVariantList args = message.arguments();
    if (!m_started || args.size() < 3)
        return;
    const QString interface = args.at(0).toString();
    if (m_fetching && m_interfaces.contains(interface))
        m_changedMeanwhile = true;
    // The subscription covers all paths, so the message's own path tells which object changed.
    const auto object = m_objects.find(message.path());
    if (object == m_objects.end())
        return;
    const auto properties = object->find(interface);
    if (properties == object->end())
        return;
    // The signal carries only the properties that changed, so they are merged into the stored
    // ones.
    const QVariantMap changedValues = Bluez::PropertiesOf(args.at(1));
    for (auto it = changedValues.cbegin(); it != changedValues.cend(); ++it)
        properties->insert(it.key(), it.value());
    // The third argument names properties that were invalidated without a new value; dropping them
    // keeps stale values from being read.
    for (const QString &name : args.at(2).toStringList())
        properties->remove(name);
    changed();
}

} // namespace Platform::Bluetooth
