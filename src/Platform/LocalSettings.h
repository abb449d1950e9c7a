#pragma once

#include "Platform/CompositeValue.h"

#include <QString>

#include <memory>
#include <optional>

namespace Platform {

class LocalSettingsStore;

// One container of the application's local settings: the root, or a named child of the root. A cheap
// handle; every call goes straight to the store, so a write is durable when the call returns and is seen
// by the next read from any thread. Keys are any text and are compared ordinally.
class LocalSettings {
public:
    // The root container of the application's store (QStandardPaths::AppLocalDataLocation).
    static LocalSettings root();
    // The root container of a given store (tests open stores on their own files).
    explicit LocalSettings(std::shared_ptr<LocalSettingsStore> store);

    // Opens the named child container, creating it when missing. Containers are one level deep:
    // only the root has children.
    LocalSettings CreateContainer(const QString &name) const;
    // The container's name; absent for the root.
    std::optional<QString> name() const { return m_container; }

    bool ContainsKey(const QString &key) const;
    // The stored value with the kind it was written with; no value for a missing key.
    std::optional<SettingValue> value(const QString &key) const;
    // The stored value when it is of kind T (QString, bool, qint32, quint32, CompositeValue).
    template <typename T>
    std::optional<T> valueAs(const QString &key) const {
        std::optional<SettingValue> v = value(key);
        if (!v || !std::holds_alternative<T>(*v))
            return std::nullopt;
        return std::get<T>(std::move(*v));
    }
    // Inserts or overwrites.
    void insert(const QString &key, const SettingValue &value) const;
    // True when something was removed.
    bool Remove(const QString &key) const;

private:
    LocalSettings(std::shared_ptr<LocalSettingsStore> store, std::optional<QString> container);

    std::shared_ptr<LocalSettingsStore> m_store;
    std::optional<QString> m_container;
};

} // namespace Platform
