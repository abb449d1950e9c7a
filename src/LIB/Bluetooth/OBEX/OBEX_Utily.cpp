#include "LIB/Bluetooth/OBEX/OBEX_Utily.h"

#include <QTimeZone>

namespace Corvane::LIB::Bluetooth::OBEX {

namespace {

// The ordinary decimal parse: blanks around the digits and a sign are accepted.
bool slice(const QString &text, qsizetype from, qsizetype count, int &value) {
    const QStringView part = QStringView(text).mid(from, count);
    // Plain digits, the form devices send, are read directly (folder listings carry one date per
    // entry); anything else takes the full parse.
    int digits = 0;
    bool plain = !part.isEmpty();
    for (QChar c : part) {
        if (c < u'0' || c > u'9') {
            plain = false;
            break;
        }
        digits = digits * 10 + (c.unicode() - u'0');
    }
    if (plain) {
        value = digits;
        return true;
    }
    bool ok = false;
    value = part.trimmed().toInt(&ok, 10);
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
    date = QDateTime(d, t, Qt::UTC);
    return true;
}

} // namespace Corvane::LIB::Bluetooth::OBEX
