/*
 * Formats a signed or unsigned 64-bit size as text and answers null for the rest.
 */
#include "GUI/Converters/File2Size.h"

#include "LIB/Xtra/Utility.h"

#include <limits>

namespace Corvane::GUI::Converters {

QVariant File2Size::Convert(const QVariant &value, const QVariant &) const {
    if (value.typeId() == QMetaType::LongLong) {
        const qint64 size = value.toLongLong();
        if (size >= 0)
            return LIB::Xtra::Utility::sizeString(size);
    } else if (value.typeId() == QMetaType::ULongLong) {
        const quint64 size = value.toULongLong();
        // Checked before the cast: a quint64 above 9223372036854775807 would turn into a negative
        // qint64.
        if (size <= quint64(std::numeric_limits<qint64>::max()))
            return LIB::Xtra::Utility::sizeString(qint64(size));
    }
    return {};
}

} // namespace Corvane::GUI::Converters
