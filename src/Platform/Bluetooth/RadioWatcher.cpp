/*
 * Turns BlueZ's adapters into a list of radios and reports the differences between one list and
 * the next. The object watcher's signals both run update, which rebuilds the list from the whole
 * tree, stores it in m_radios and only then emits, so handlers read the new state.
 */
#include "Platform/Bluetooth/RadioWatcher.h"

#include "Platform/Bluetooth/BluezObjectWatcher.h"
#include "Platform/Bluetooth/SnapshotDiff.h"

#include <QPointer>

namespace Platform::Bluetooth {

RadioWatcher::RadioWatcher(QObject *parent)
    : QObject(parent), m_objects(new BluezObjectWatcher({Bluez::AdapterInterface}, this)) {
    connect(m_objects, &BluezObjectWatcher::EnumerationCompleted, this, [this] { update(true); });
    connect(m_objects, &BluezObjectWatcher::Changed, this, [this] { update(false); });
}

RadioWatcher::~RadioWatcher() { Stop(); }

void RadioWatcher::Start() {
    if (m_objects->IsStarted())
        return;
    m_radios.clear();
    m_objects->Start();
}

void RadioWatcher::Stop() {
    m_objects->Stop();
    m_radios.clear();
}

bool RadioWatcher::IsStarted() const noexcept { return m_objects->IsStarted(); }

void RadioWatcher::update(bool completed) {
    QList<Radio> now;
    for (auto it = m_objects->Objects().cbegin(); it != m_objects->Objects().cend(); ++it) {
        const auto adapter = it->constFind(Bluez::AdapterInterface);
        if (adapter == it->constEnd())
            continue;
        QString name = adapter->value(QStringLiteral("Alias")).toString();
        if (name.isEmpty())
            name = adapter->value(QStringLiteral("Name")).toString();
        // An adapter at /org/bluez/hci0 with neither alias nor name is called hci0.
        if (name.isEmpty())
            name = it.key().section(u'/', -1);
        // A missing property reads as false, so the radio is reported Off; Unknown and Disabled
        // are not produced here.
        const bool powered = adapter->value(QStringLiteral("Powered")).toBool();
        now.append(Radio(it.key(), name, powered ? Radio::RadioState::On : Radio::RadioState::Off));
    }
    const QList<Radio> before = std::exchange(m_radios, now);

    // A handler may delete or stop the watcher, so this is checked again before
    // EnumerationCompleted.
    QPointer<RadioWatcher> self(this);
    auto live = [self] { return self && self->IsStarted(); };
    announceDifferences(
        before, now, [](const Radio &r) { return r.Id(); }, live,
        [this](const Radio &r) { Q_EMIT Removed(r.Id()); }, [this](const Radio &r) { Q_EMIT Added(r); },
        [this](const Radio &old, const Radio &radio) {
            // A changed name alone updates Radios() but emits nothing.
            if (old.State() != radio.State())
                Q_EMIT StateChanged(radio.Id(), radio.State());
        });
    if (completed && live())
        Q_EMIT EnumerationCompleted();
}

} // namespace Platform::Bluetooth
