/*
 * Maps a list view's selection mode to a bool and back; the round trip keeps only Multiple and
 * None, so another mode comes back as None.
 */
#include "GUI/Converters/Selection2Boolean.h"

namespace Corvane::GUI::Converters {

using Platform::ListViewSelectionMode;

QVariant Selection2Boolean::Convert(const QVariant &value, const QVariant &) const {
    // The exact type is required first, before value() could convert something else into a mode.
    return value.metaType() == QMetaType::fromType<ListViewSelectionMode>() &&
           value.value<ListViewSelectionMode>() == ListViewSelectionMode::Multiple;
}

QVariant Selection2Boolean::ConvertBack(const QVariant &value, const QVariant &) const {
    const bool multiple = value.typeId() == QMetaType::Bool && value.toBool();
    return QVariant::fromValue(multiple ? ListViewSelectionMode::Multiple : ListViewSelectionMode::None);
}

} // namespace Corvane::GUI::Converters
