#pragma once

#include <QDateTime>
#include <QString>

namespace Corvane::LIB::Bluetooth::OBEX {

class OBEX_Utily {
public:
    OBEX_Utily() = delete;

    // Parses OBEX time text (YYYYMMDDThhmmss, a trailing Z or not) at its fixed positions into a UTC
    // date. Gives false and leaves date untouched when the text does not make a valid date.
    static bool stringToTime(const QString &text, QDateTime &date);
};

} // namespace Corvane::LIB::Bluetooth::OBEX
