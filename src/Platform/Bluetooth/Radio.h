#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

namespace Platform::Bluetooth {

// A Bluetooth radio of this machine: a BlueZ adapter. A plain value; the radio watcher reports
// its state changes by id.
class Radio {
    Q_GADGET
    Q_PROPERTY(QString Id READ Id CONSTANT)
    Q_PROPERTY(QString Name READ Name CONSTANT)
    Q_PROPERTY(RadioKind Kind READ Kind CONSTANT)
    Q_PROPERTY(RadioState State READ State CONSTANT)

public:
    enum class RadioKind { Other, WiFi, MobileBroadband, Bluetooth, FM };
    Q_ENUM(RadioKind)
    enum class RadioState { Unknown, On, Off, Disabled };
    Q_ENUM(RadioState)

    Radio() = default;
    Radio(QString id, QString name, RadioState state) : m_id(std::move(id)), m_name(std::move(name)), m_state(state) {}

    // The adapter's object path ("/org/bluez/hci0").
    const QString &Id() const noexcept { return m_id; }
    // The adapter's alias, else its name, else the last part of its path.
    const QString &Name() const noexcept { return m_name; }
    RadioKind Kind() const noexcept { return RadioKind::Bluetooth; }
    // On while the adapter is powered.
    RadioState State() const noexcept { return m_state; }

    friend bool operator==(const Radio &, const Radio &) = default;

private:
    QString m_id;
    QString m_name;
    RadioState m_state = RadioState::Unknown;
};

} // namespace Platform::Bluetooth

Q_DECLARE_METATYPE(Platform::Bluetooth::Radio)
