#pragma once

#include "Platform/Bluetooth/Bluez.h"

#include <QDBusMessage>
#include <QObject>
#include <QStringList>

class QDBusServiceWatcher;

namespace Platform::Bluetooth {

// A live copy of the part of BlueZ's object tree that carries some interfaces, kept from
// GetManagedObjects, InterfacesAdded, InterfacesRemoved and PropertiesChanged on the system bus.
// BlueZ missing from the bus is an empty tree; BlueZ appearing later is fetched, BlueZ leaving
// empties the tree. Lives on the UI thread, where Qt DBus delivers.
class BluezObjectWatcher : public QObject {
    Q_OBJECT

public:
    explicit BluezObjectWatcher(QStringList interfaces, QObject *parent = nullptr);
    ~BluezObjectWatcher() override;

    // Subscribes and fetches the tree; EnumerationCompleted follows once it is known (also when
    // BlueZ is absent), Changed after every later change. Does nothing while started.
    void Start();
    // Unsubscribes and forgets the tree; no signal follows, not even from answers still on the way.
    void Stop();
    bool IsStarted() const noexcept { return m_started; }
    bool IsEnumerated() const noexcept { return m_enumerated; }
    // The objects that carry at least one of the interfaces, with those interfaces only.
    const Bluez::Objects &Objects() const noexcept { return m_objects; }

Q_SIGNALS:
    void EnumerationCompleted();
    void Changed();

private Q_SLOTS:
    void onInterfacesAdded(const QDBusMessage &message);
    void onInterfacesRemoved(const QDBusMessage &message);
    void onPropertiesChanged(const QDBusMessage &message);

private:
    void fetch();
    void fetched(const Bluez::Objects &objects);
    void ownerChanged(const QString &newOwner);
    void changed();
    bool watches(const QStringList &interfaces) const;
    // The watched ones among an object's interfaces.
    Bluez::Interfaces watchedOf(const Bluez::Interfaces &interfaces) const;

    QStringList m_interfaces;
    Bluez::Objects m_objects;
    QDBusServiceWatcher *m_owner = nullptr;
    bool m_started = false;
    bool m_enumerated = false;
    // Answers to an older fetch, or to one made before a Stop, are dropped by this count.
    quint64 m_fetch = 0;
    // A fetch is under way, and a change of the watched interfaces was announced since it was sent.
    bool m_fetching = false;
    bool m_changedMeanwhile = false;
};

} // namespace Platform::Bluetooth
