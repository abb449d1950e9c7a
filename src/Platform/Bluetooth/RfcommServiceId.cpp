/*
 * Derives the 128-bit and text forms of a service from its short id.
 */
#include "Platform/Bluetooth/RfcommServiceId.h"

namespace Platform::Bluetooth {

QUuid RfcommServiceId::Uuid() const {
    return QUuid(m_shortId, 0x0000, 0x1000, 0x80, 0x00, 0x00, 0x80, 0x5f, 0x9b, 0x34, 0xfb);
}

QString RfcommServiceId::ShortIdText() const {
    // Padded to four digits: 0x112f gives 112F.
    return QStringLiteral("%1").arg(m_shortId, 4, 16, QLatin1Char('0')).toUpper();
}

QString RfcommServiceId::UuidText() const { return Uuid().toString(QUuid::WithoutBraces); }

} // namespace Platform::Bluetooth
