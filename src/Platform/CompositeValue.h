#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace Platform {

// A small dictionary of named fields stored and read back as one settings value. The program writes
// unsigned 32-bit integers and Booleans into it; each field reads back with the kind it was written.
class CompositeValue {
public:
    using Field = std::variant<quint32, bool>;

    void insert(const QString &name, quint32 value) { m_fields.insert(name, Field(value)); }
    void insert(const QString &name, bool value) { m_fields.insert(name, Field(value)); }
    bool contains(const QString &name) const { return m_fields.contains(name); }
    bool remove(const QString &name) { return m_fields.remove(name) > 0; }
    QStringList keys() const { return m_fields.keys(); }
    qsizetype size() const { return m_fields.size(); }

    // The field, when it is present and of the kind asked for.
    std::optional<quint32> uint32Field(const QString &name) const { return field<quint32>(name); }
    std::optional<bool> boolField(const QString &name) const { return field<bool>(name); }

    friend bool operator==(const CompositeValue &a, const CompositeValue &b) { return a.m_fields == b.m_fields; }

    // The stored form; fromBytes gives nothing for bytes that are not a composite's stored form.
    QByteArray toBytes() const;
    static std::optional<CompositeValue> fromBytes(const QByteArray &bytes);

private:
    template <typename T>
    std::optional<T> field(const QString &name) const {
        const auto it = m_fields.constFind(name);
        if (it == m_fields.constEnd() || !std::holds_alternative<T>(*it))
            return std::nullopt;
        return std::get<T>(*it);
    }

    QMap<QString, Field> m_fields;
};

// One value of the local settings store: text, Boolean, signed or unsigned 32-bit integer, or composite.
using SettingValue = std::variant<QString, bool, qint32, quint32, CompositeValue>;

} // namespace Platform
