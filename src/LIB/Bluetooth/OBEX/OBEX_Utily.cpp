#include "LIB/Bluetooth/OBEX/OBEX_Utily.h"

#include <QTimeZone>

namespace Corvane::LIB::Bluetooth::OBEX {

namespace {

// The ordinary decimal parse: blanks around the digits and a sign are accepted.
bool slice(const QString &text, qsizetype from, qsizetype count, int &value) {
    bool ok = false;
    value = text.mid(from, count).trimmed().toInt(&ok, 10);
    return ok;
}

} // namespace

bool OBEX_Utily::stringToTime(const QString &text, QDateTime &date) {
    if (text.size() < 15)
        return false;
    int year, month, day, hour, minute, second;
    // Position 8 (the letter T) and everything after position 14 (such as Z) are not looked at.
    if (!slice(text, 0, 4, year) || !slice(text, 4, 2, month) || !slice(text, 6, 2, day) ||
        !slice(text, 9, 2, hour) || !slice(text, 11, 2, minute) || !slice(text, 13, 2, second))
        return false;
    if (year < 1 || year > 9999)
        return false;
    const QDate d(year, month, day);
    const QTime t(hour, minute, second);
    if (!d.isValid() || !t.isValid())
        return false;
    date = QDateTime(d, t, QTimeZone::utc());
    return true;
}

} // namespace Corvane::LIB::Bluetooth::OBEX
