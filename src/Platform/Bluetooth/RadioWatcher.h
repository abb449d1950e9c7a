#pragma once

#include "Platform/Bluetooth/Radio.h"

#include <QList>
#include <QObject>

namespace Platform::Bluetooth {

class BluezObjectWatcher;

// Watches this machine's Bluetooth radios (BlueZ adapters on the system bus). After Start, Added
// for every radio present, then EnumerationCompleted (at once empty when BlueZ is not running);
// later Added, Removed and StateChanged as adapters come and go (BlueZ starting or stopping
// included) and are powered on or off. Signals arrive on the UI thread; none after Stop.
class RadioWatcher : public QObject {
    Q_OBJECT

public:
    explicit RadioWatcher(QObject *parent = nullptr);
    ~RadioWatcher() override;

    void Start();
    void Stop();
    bool IsStarted() const noexcept;
    // The radios known now, by id.
    QList<Radio> Radios() const { return m_radios; }

Q_SIGNALS:
    void Added(const Platform::Bluetooth::Radio &radio);
    void Removed(const QString &id);
    void StateChanged(const QString &id, Platform::Bluetooth::Radio::RadioState state);
    void EnumerationCompleted();

private:
    void update(bool completed);

    BluezObjectWatcher *m_objects;
    QList<Radio> m_radios;
};

} // namespace Platform::Bluetooth
