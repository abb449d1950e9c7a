#include "GUI/Converters/ClassOfDevice2String.h"

#include "Platform/Resources.h"

namespace Corvane::GUI::Converters {

namespace {

const QString SEPARATOR = QStringLiteral(" > ");
const QString KIND_SEPARATOR = QStringLiteral(" / ");

QString T(const QString &key) { return Platform::Resources::getString(ClassOfDevice2String::RESX_PATH, key); }

QString uncategorized() { return T(QStringLiteral("cod_uncategorized")); }

// T(prefix + minor) for a minor from 1 to last, else the uncategorized text.
QString numbered(const QString &prefix, quint32 minor, quint32 last) {
    return minor >= 1 && minor <= last ? T(prefix + QString::number(minor)) : uncategorized();
}

} // namespace

QString ClassOfDevice2String::text(const std::optional<quint32> &cod) {
    const quint32 majorClass = major(cod);
    const quint32 minorClass = minor(cod);
    const QString head = T(QStringLiteral("cod_major") + QString::number(majorClass));
    switch (majorClass) {
    case 0: // miscellaneous
    case 7: // wearable
    case 8: // toy
    case 9: // health
        return head;
    case 1: // computer
        return head + SEPARATOR + numbered(QStringLiteral("cod_major1_minor"), minorClass, 6);
    case 2: // phone
        return head + SEPARATOR + numbered(QStringLiteral("cod_major2_minor"), minorClass, 5);
    case 3: // network access point: the minor field's upper three bits are its load
        return head + SEPARATOR + T(QStringLiteral("cod_major3_minor") + QString::number(minorClass >> 3));
    case 4: // audio and video
        return head + SEPARATOR + numbered(QStringLiteral("cod_major4_minor"), minorClass, 18);
    case 5: { // peripheral: keyboard and pointing bits, then the kind of device in the low four bits
        const quint32 a = (minorClass >> 4) & 3;
        const quint32 b = minorClass & 0xF;
        return head + SEPARATOR + T(QStringLiteral("cod_major5_minor_a") + QString::number(a)) +
               numbered(QStringLiteral("cod_major5_minor_b"), b, 6);
    }
    case 6: { // imaging: one bit per kind in the minor field's upper four bits; its low two are reserved
        QString kinds;
        const quint32 bits = (minorClass >> 2) & 0xF;
        for (const quint32 bit : {1u, 2u, 4u, 8u}) {
            if (!(bits & bit))
                continue;
            if (!kinds.isEmpty())
                kinds += KIND_SEPARATOR;
            kinds += T(QStringLiteral("cod_major6_minor") + QString::number(bit));
        }
        return head + SEPARATOR + kinds;
    }
    default:
        return uncategorized();
    }
}

QVariant ClassOfDevice2String::Convert(const QVariant &value, const QVariant &) const { return text(classOf(value)); }

} // namespace Corvane::GUI::Converters
