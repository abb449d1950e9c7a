#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace Corvane::LIB::Xtra {

// Display texts of byte counts, speeds and remaining times, and hexadecimal text to bytes.
class Utility {
public:
    static inline const std::array<QString, 9> SIZEPOSTFIX = {
        QStringLiteral("bytes"), QStringLiteral("KiB"), QStringLiteral("MiB"), QStringLiteral("GiB"), QStringLiteral("TiB"),
        QStringLiteral("PiB"),   QStringLiteral("EiB"), QStringLiteral("ZiB"), QStringLiteral("YiB")};
    static constexpr double MAGIC_KILO = 0.0009765625; // 1/1024
    static constexpr qint64 ONE_KILO = 1024;

    // What speedString and etaString show for a value that is no speed or time (not finite, negative,
    // or a time whose hours do not fit 32 bits).
    static inline const QString NO_SPEED = QStringLiteral("-- bytes/s");
    static inline const QString NO_ETA = QStringLiteral("--:--:--");

    // Up to 1024 bytes "1,024 bytes"; above, one unit per factor 1024 with two decimals ("1.50 KiB").
    static QString sizeString(qint64 size);
    // "1.50 KiB/s"; a speed beyond the last unit stays in YiB.
    static QString speedString(double speed);
    // Seconds as "hh:mm:ss", hours not limited to two digits.
    static QString etaString(double eta);
    // Hexadecimal digits (either case) two by two into bytes; absent or empty text gives no bytes.
    // Raises an argument error for an odd number of digits and a format error for a non-digit.
    static QByteArray hex2buf(const std::optional<QString> &hstr);
};

} // namespace Corvane::LIB::Xtra
