#pragma once

#include "Platform/IValueConverter.h"

#include <optional>
#include <type_traits>

namespace Corvane::GUI::Converters {

// The display text of an enumeration value: the default map's text under "Enum_" + the enumerator's
// name + "/" + the parameter ("Text" when none is given), or the name itself when that text is missing
// or empty. Names are known for enumerations registered with Q_ENUM or Q_ENUM_NS; a value without a
// name (an unregistered enumeration, a number no enumerator has) uses its decimal text instead.
class EnumeratorToString : public Platform::IValueConverter {
public:
    static inline const QString DEFAULT_PARAMETER = QStringLiteral("Text");

    // A text; null for a value that is not an enumeration. A parameter that is not a text counts as none.
    QVariant Convert(const QVariant &value, const QVariant &parameter) const override;

    // The rule of Convert for callers outside the markup; absent for a value that is not an enumeration.
    static std::optional<QString> toText(const QVariant &e, const std::optional<QString> &parameter = std::nullopt);
    template <typename E>
        requires std::is_enum_v<E>
    static QString toText(E e, const std::optional<QString> &parameter = std::nullopt) {
        return *toText(QVariant::fromValue(e), parameter);
    }

    // The enumerator's name, else the value's decimal text; absent for a value that is not an enumeration.
    static std::optional<QString> name(const QVariant &e);
};

} // namespace Corvane::GUI::Converters
