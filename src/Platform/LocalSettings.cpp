/*
 * Forwards settings calls to the shared store, adding the handle's own container as the address.
 * An absent container means the root, so CreateContainer yields a handle on the same store that
 * differs only in carrying a name.
 */
#include "Platform/LocalSettings.h"

#include "Platform/Errors.h"
#include "Platform/LocalSettingsStore.h"

namespace Platform {

LocalSettings LocalSettings::root() { return LocalSettings(LocalSettingsStore::current()); }

LocalSettings::LocalSettings(std::shared_ptr<LocalSettingsStore> store) : LocalSettings(std::move(store), std::nullopt) {}

LocalSettings::LocalSettings(std::shared_ptr<LocalSettingsStore> store, std::optional<QString> container)
    : m_store(std::move(store)), m_container(std::move(container)) {
    // Checked here because the other methods dereference m_store without testing it.
    if (!m_store)
        throw ArgumentNullException(QStringLiteral("store"));
}

LocalSettings LocalSettings::CreateContainer(const QString &name) const {
    if (m_container)
        throw InvalidOperationException(QStringLiteral("LocalSettings::CreateContainer - Containers are one level deep."));
    // Recorded before the handle is made, so a failing store throws and the caller gets no handle.
    m_store->createContainer(name);
    return LocalSettings(m_store, name);
}

bool LocalSettings::ContainsKey(const QString &key) const { return m_store->contains(m_container, key); }

std::optional<SettingValue> LocalSettings::value(const QString &key) const { return m_store->read(m_container, key); }

void LocalSettings::insert(const QString &key, const SettingValue &value) const { m_store->write(m_container, key, value); }

bool LocalSettings::Remove(const QString &key) const { return m_store->remove(m_container, key); }

} // namespace Platform
