#pragma once

#include "GUI/Converters/Bluetooth_Cod2.h"

namespace Corvane::GUI::Converters {

// The kind of a Bluetooth device as text from the resource map "BT": the major class's text, then
// " > " and the minor class's text where the major class has minor kinds ("Phone > Smartphone").
// Imaging devices list each of their kinds (display, camera, scanner, printer) joined by " / ". A
// device without a class, or with a major class beyond the assigned ones, is uncategorized.
class ClassOfDevice2String : public Bluetooth_Cod2 {
public:
    static inline const QString RESX_PATH = QStringLiteral("BT");

    // A text.
    QVariant Convert(const QVariant &value, const QVariant &parameter) const override;

    // The text of a class; absent is no class.
    static QString text(const std::optional<quint32> &cod);
};

} // namespace Corvane::GUI::Converters
