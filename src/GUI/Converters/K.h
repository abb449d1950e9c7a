#pragma once

#include "GUI/Converters/Operator.h"

#include <QString>
#include <QUrl>
#include <QVariant>

#include <optional>

namespace Corvane::GUI::Converters {

// What the converters share: comparison expressions, the "not" parameter, picture addresses and the
// two opacities.
class K {
public:
    K() = delete;

    static inline const QString BASE_IMAGE = QStringLiteral("/Assets/GUI/");
    static inline const QString FEXT_IMAGE = QStringLiteral(".png");
    static constexpr double HALF_ALPHA = 0.3;
    static constexpr double FULL_ALPHA = 1.0;

    // ">" ">=" "<" "<=" "==" and "!=" or "<>"; anything else (absent included) is NONE.
    static Operator getOperator(const std::optional<QString> &op);
    // Compares value with the first comparison expression found anywhere in parameter, such as ">= 2"
    // or "<>0". The value must be an int, an enumeration value (both read as 32-bit signed) or a uint;
    // the parameter must be a text. Any other value or parameter, a text without an expression and a
    // number beyond the 32-bit signed range all give false: markup constants never fail a binding.
    static bool testOp(const QVariant &value, const QVariant &parameter);
    // input negated when parameter is the text "not" in any case, else input.
    static bool checkNot(const QVariant &parameter, bool input);
    static bool isNot(const QVariant &parameter);
    // The package picture BASE_IMAGE + name + FEXT_IMAGE; absent for an absent name.
    static std::optional<QUrl> img(const std::optional<QString> &name);
};

} // namespace Corvane::GUI::Converters
