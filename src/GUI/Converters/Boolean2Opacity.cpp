/*
 * Maps a Boolean to an opacity, with a finite number in the text parameter replacing the default
 * pair of values.
 */
#include "GUI/Converters/Boolean2Opacity.h"

#include "GUI/Converters/K.h"

#include <QLocale>

#include <cmath>

namespace Corvane::GUI::Converters {

QVariant Boolean2Opacity::Convert(const QVariant &value, const QVariant &parameter) const {
    if (value.typeId() != QMetaType::Bool)
        return K::FULL_ALPHA;
    const bool on = value.toBool();
    if (parameter.typeId() == QMetaType::QString) {
        const QString text = parameter.toString();
        // The sign is taken from the text because the number loses it for zero: "-0" gives 0 for
        // false and 1 for true.
        const bool inverted = text.startsWith(u'-');
        bool ok = false;
        const double number = QLocale::c().toDouble(text, &ok);
        // "inf" and "nan" are no opacity: such a parameter counts as none.
        if (ok && std::isfinite(number))
            return on == inverted ? K::FULL_ALPHA : std::abs(number);
    }
    return on ? K::HALF_ALPHA : K::FULL_ALPHA;
}

} // namespace Corvane::GUI::Converters
