#pragma once

#include "GUI/Converters/Bluetooth_Cod2.h"

namespace Corvane::GUI::Converters {

// The address of a Bluetooth device's picture in the package, by its class of device:
// PATH + "cod_" + name + ".png", for example "/Assets/Bluetooth/cod_smartphone.png"; "cod_default"
// for a device without a class or of a kind that has no picture of its own.
class ClassOfDevice2Image : public Bluetooth_Cod2 {
public:
    static inline const QString PATH = QStringLiteral("/Assets/Bluetooth/");

    // A text, not a URL.
    QVariant Convert(const QVariant &value, const QVariant &parameter) const override;

    // The picture name of a class ("smartphone"); absent is no class.
    static QString pictureName(const std::optional<quint32> &cod);
};

} // namespace Corvane::GUI::Converters
