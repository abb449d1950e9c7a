#include "LIB/Xtra/Utility.h"

#include "LIB/Xtra/NumberFormat.h"
#include "Platform/Errors.h"

#include <cmath>

namespace Corvane::LIB::Xtra {

QString Utility::sizeString(qint64 size) {
    if (size <= ONE_KILO)
        return QStringLiteral("%1 %2").arg(NumberFormat::N0(size), SIZEPOSTFIX[0]);
    // Only the last division contributes a fraction; the lower remainders are dropped.
    qint64 quotient = size;
    qint64 remainder = 0;
    size_t unit = 0;
    while (quotient > ONE_KILO) {
        remainder = quotient % ONE_KILO;
        quotient /= ONE_KILO;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(NumberFormat::F2(double(quotient) + double(remainder) * MAGIC_KILO),
                                       SIZEPOSTFIX[unit]);
}

QString Utility::speedString(double speed) {
    // An infinite speed would never leave the loop below and a NaN is no speed at all.
    if (!std::isfinite(speed) || speed < 0)
        return NO_SPEED;
    size_t unit = 0;
    while (speed > 1024.0 && unit + 1 < SIZEPOSTFIX.size()) {
        speed *= MAGIC_KILO;
        ++unit;
    }
    return QStringLiteral("%1 %2/s").arg(NumberFormat::F2(speed), SIZEPOSTFIX[unit]);
}

QString Utility::etaString(double eta) {
    // Truncating a value outside the 32-bit range is undefined; such a time is shown as unknown.
    constexpr double HOURS_LIMIT = 2147483648.0; // 2^31
    if (!std::isfinite(eta) || eta < 0 || eta / 3600 >= HOURS_LIMIT)
        return NO_ETA;
    const auto hours = qint32(eta / 3600);
    const auto minutes = qint32(std::fmod(eta / 60, 60));
    const auto seconds = qint32(std::fmod(eta, 60));
    return QStringLiteral("%1:%2:%3").arg(NumberFormat::D2(hours), NumberFormat::D2(minutes), NumberFormat::D2(seconds));
}

QByteArray Utility::hex2buf(const std::optional<QString> &hstr) {
    if (!hstr || hstr->isEmpty())
        return {};
    const QString &text = *hstr;
    // An odd digit count is refused rather than silently losing the last digit.
    if (text.size() % 2 != 0)
        throw Platform::ArgumentException(
            QStringLiteral("Utility::hex2buf - The text has an odd number of digits: %1.").arg(text.size()));
    QByteArray bytes(text.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            throw Platform::FormatException(
                QStringLiteral("Utility::hex2buf - Not a hexadecimal digit at position %1.").arg(i));
        if (i % 2 == 0)
            bytes[i / 2] = char(digit << 4);
        else
            bytes[i / 2] = char(bytes[i / 2] | digit);
    }
    return bytes;
}

} // namespace Corvane::LIB::Xtra
