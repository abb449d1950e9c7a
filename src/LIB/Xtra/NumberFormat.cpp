#include "LIB/Xtra/NumberFormat.h"

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Corvane::LIB::Xtra {

namespace {

// Locales with their own digits still show ASCII digits, as the original's formatter does.
QString asciiDigits(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (const char32_t cp : text.toUcs4()) {
        const int digit = QChar::digitValue(cp);
        if (digit >= 0 && QChar::category(cp) == QChar::Number_DecimalDigit)
            out += QChar(u'0' + digit);
        else
            out += QString::fromUcs4(&cp, 1);
    }
    return out;
}

QString magnitudeDigits(quint64 magnitude, int minimumDigits) {
    QString digits = QString::number(magnitude);
    if (digits.size() < minimumDigits)
        digits.prepend(QString(minimumDigits - digits.size(), u'0'));
    return digits;
}

quint64 magnitudeOf(qint64 value) { return value < 0 ? quint64(0) - quint64(value) : quint64(value); }

} // namespace

QString NumberFormat::N0(qint64 value) {
    QLocale locale;
    // Qt leaves grouping out for the C locale by default; the original groups in every culture.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return asciiDigits(locale.toString(qlonglong(value)));
}

QString NumberFormat::F2(double value) {
    constexpr int DECIMALS = 2;
    constexpr int SIGNIFICANT = 15;
    // d.dddddddddddddde±X: the 15 significant digits and the decimal exponent.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", SIGNIFICANT - 1, std::fabs(value));
    QByteArray digits;
    const char *p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;

    // Keep the digits down to the hundredths and round the rest half away from zero.
    const int kept = exponent + 1 + DECIMALS;
    QByteArray result;
    if (kept >= 0) {
        result = digits.left(kept);
        if (kept > digits.size())
            result += QByteArray(kept - digits.size(), '0');
        if (kept < digits.size() && digits[kept] >= '5') {
            int i = int(result.size()) - 1;
            for (; i >= 0 && result[i] == '9'; --i)
                result[i] = '0';
            if (i >= 0)
                result[i] = char(result[i] + 1);
            else
                result.prepend('1');
        }
    }
    if (result.size() < DECIMALS + 1)
        result.prepend(QByteArray(DECIMALS + 1 - result.size(), '0'));
    // Drop leading zeros of the integer part, keeping one.
    qsizetype lead = 0;
    while (lead < result.size() - DECIMALS - 1 && result[lead] == '0')
        ++lead;
    result.remove(0, lead);

    const QLocale locale;
    const bool zero = result.count('0') == result.size();
    QString text;
    if (value < 0 && !zero)
        text += locale.negativeSign();
    text += QString::fromLatin1(result.left(result.size() - DECIMALS));
    text += locale.decimalPoint();
    text += QString::fromLatin1(result.right(DECIMALS));
    return text;
}

QString NumberFormat::D2(qint64 value) {
    const QString digits = magnitudeDigits(magnitudeOf(value), 2);
    return value < 0 ? QLocale().negativeSign() + digits : digits;
}

} // namespace Corvane::LIB::Xtra
