/*
 * Builds the address of a file item's picture from its icon key, with a fixed key to fall back on.
 */
#include "GUI/Converters/File2Icon.h"

#include "GUI/Converters/K.h"
#include "LIB/FileEngine/FileItem.h"

namespace Corvane::GUI::Converters {

using LIB::FileEngine::FileItemPtr;

QVariant File2Icon::Convert(const QVariant &value, const QVariant &) const {
    // Stays in force when the variant holds another type or a null item.
    QString key = NO_ITEM;
    if (value.metaType() == QMetaType::fromType<FileItemPtr>())
        if (const FileItemPtr item = value.value<FileItemPtr>())
            key = item->Icon();
    const std::optional<QUrl> picture = K::img(PREFIX + key);
    return picture ? QVariant(*picture) : QVariant();
}

} // namespace Corvane::GUI::Converters
