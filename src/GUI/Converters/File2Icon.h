#pragma once

#include "Platform/IValueConverter.h"

namespace Corvane::GUI::Converters {

// The picture of a file item (a FileItemPtr): K::img("fit_" + its Icon key), so a folder shows
// "qrc:/Assets/GUI/fit_path.png"; anything else, a null item included, shows fit_none.
class File2Icon : public Platform::IValueConverter {
public:
    static inline const QString PREFIX = QStringLiteral("fit_");
    static inline const QString NO_ITEM = QStringLiteral("none");

    // A QUrl.
    QVariant Convert(const QVariant &value, const QVariant &parameter) const override;
};

} // namespace Corvane::GUI::Converters
