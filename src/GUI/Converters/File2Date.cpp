/*
 * Turns a QDateTime into short locale text, and gives a null variant for whatever has no date to
 * show.
 */
#include "GUI/Converters/File2Date.h"

#include "LIB/FileEngine/FileItem.h"

#include <QDateTime>
#include <QLocale>

namespace Corvane::GUI::Converters {

QVariant File2Date::Convert(const QVariant &value, const QVariant &) const {
    if (value.typeId() != QMetaType::QDateTime)
        return {};
    const QDateTime date = value.toDateTime();
    // Checked first, because QLocale would turn an invalid date into an empty text instead of a
    // null variant.
    if (!date.isValid() || date == LIB::FileEngine::FileItem::MinimumDate())
        return {};
    return QLocale().toString(date, QLocale::ShortFormat);
}

} // namespace Corvane::GUI::Converters
