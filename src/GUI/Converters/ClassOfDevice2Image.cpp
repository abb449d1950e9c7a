/*
 * Splits a class of device into its major and minor fields and picks a picture name from them,
 * which Convert wraps into a package address. The raw value 0x20C, for example, has major 2 and
 * minor 3 and gives "cod_smartphone.png". Each major class with minor kinds has a general picture
 * for the minors it does not list.
 */
#include "GUI/Converters/ClassOfDevice2Image.h"

namespace Corvane::GUI::Converters {

QString ClassOfDevice2Image::pictureName(const std::optional<quint32> &cod) {
    const quint32 minorClass = minor(cod);
    // An absent class gives NO_CLASS for both fields, which matches no case here and so ends at
    // "default".
    switch (major(cod)) {
    case 1: // computer
        switch (minorClass) {
        case 2: return QStringLiteral("server");
        case 3: return QStringLiteral("notebook");
        case 4: return QStringLiteral("handheld");
        case 5: return QStringLiteral("palm");
        case 6: return QStringLiteral("wearable");
        default: return QStringLiteral("desktop");
        }
    case 2: // phone
        switch (minorClass) {
        case 2: return QStringLiteral("cordless");
        case 3: return QStringLiteral("smartphone");
        case 4:
        case 5: return QStringLiteral("modem");
        default: return QStringLiteral("cellular");
        }
    case 3:
        return QStringLiteral("network");
    case 4: // audio and video
        switch (minorClass) {
        case 1:
        case 2:
        case 6: return QStringLiteral("headset");
        case 4: return QStringLiteral("microphone");
        case 7:
        case 18: return QStringLiteral("portableaudio");
        case 8:
        case 9:
        case 10: return QStringLiteral("radio");
        default: return QStringLiteral("loud");
        }
    case 5: // peripheral, by the kind in the minor field's low four bits
        // The mask drops the field's upper two bits, so minor 18 (0x12) counts as kind 2, a
        // gamepad, and minor 16 as kind 0, a keyboard.
        switch (minorClass & 0xF) {
        case 1: return QStringLiteral("joystick");
        case 2: return QStringLiteral("gamepad");
        case 3: return QStringLiteral("remotecontrol");
        case 4: return QStringLiteral("sensing");
        case 5: return QStringLiteral("tablet");
        default: return QStringLiteral("keyboard");
        }
    default:
        return QStringLiteral("default");
    }
}

QVariant ClassOfDevice2Image::Convert(const QVariant &value, const QVariant &) const {
    return PATH + QStringLiteral("cod_") + pictureName(classOf(value)) + QStringLiteral(".png");
}

} // namespace Corvane::GUI::Converters
