/*
 * Picks one of two glyphs by a strict bool test, so the integer 1 gives the up arrow.
 */
#include "GUI/Converters/SortDirection.h"

namespace Corvane::GUI::Converters {

QVariant SortDirection::Convert(const QVariant &value, const QVariant &) const {
    const bool down = value.typeId() == QMetaType::Bool && value.toBool();
    return QString(QChar(down ? GLYPH_DOWN : GLYPH_UP));
}

} // namespace Corvane::GUI::Converters
