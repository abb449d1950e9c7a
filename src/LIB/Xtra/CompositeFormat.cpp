/*
 * Fills numbered placeholders such as {0} or {1,8:N0} with values from a list, in the manner of
 * .NET composite formatting. tryFormat walks the template once, copying plain characters and
 * passing each placeholder's value and specifier to argumentText, which classifies the value
 * before choosing its form. The first placeholder or brace that cannot be read or applied makes
 * the whole result absent, and format then falls back to the unchanged template.
 */
#include "LIB/Xtra/CompositeFormat.h"

#include "LIB/Xtra/NumberFormat.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <limits>

namespace Corvane::LIB::Xtra {

namespace {

std::optional<qint64> integral(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return value.toLongLong();
    case QMetaType::ULongLong:
        // A larger value would turn negative as a qint64, so it counts as not integral;
        // argumentText prints it separately when there is no specifier.
        if (value.toULongLong() <= quint64(std::numeric_limits<qint64>::max()))
            return value.toLongLong();
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<double> floating(const QVariant &value) {
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return value.toDouble();
    return std::nullopt;
}

// The value as text for the format specifier (empty for none); absent when specifier does not apply.
std::optional<QString> argumentText(const QVariant &value, const QString &specifier) {
    const std::optional<qint64> whole = integral(value);
    const std::optional<double> real = floating(value);
    if (specifier.isEmpty()) {
        if (!value.isValid() || value.typeId() == QMetaType::Nullptr)
            return QString();
        if (value.typeId() == QMetaType::Bool)
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        if (whole)
            return QString::number(*whole);
        // Reached only by values above the qint64 range, since smaller ones were already returned
        // through whole.
        if (value.typeId() == QMetaType::ULongLong)
            return QString::number(value.toULongLong());
        if (real) {
            // Uses the default locale's decimal sign but no group separators, with the fewest
            // digits that still read back as the same number.
            QLocale locale;
            locale.setNumberOptions(QLocale::OmitGroupSeparator);
            return locale.toString(*real, 'g', QLocale::FloatingPointShortest);
        }
        if (value.typeId() == QMetaType::QDateTime)
            return QLocale().toString(value.toDateTime(), QLocale::ShortFormat);
        return value.toString();
    }
    // A text takes no number format; it shows as it is.
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    // Specifiers match in either case, so "n0" works as "N0". N0 and D2 take whole numbers only; a
    // double with either of them ends up absent.
    const QString upper = specifier.toUpper();
    if (upper == u"N0" && whole)
        return NumberFormat::N0(*whole);
    if (upper == u"D2" && whole)
        return NumberFormat::D2(*whole);
    if (upper == u"F2") {
        const std::optional<double> number = real ? real : whole ? std::optional<double>(double(*whole)) : std::nullopt;
        // Infinity and NaN have no two-decimal form and fall through to absent.
        if (number && std::isfinite(*number))
            return NumberFormat::F2(*number);
    }
    return std::nullopt;
}

// Reads a run of decimal digits at pos; absent when there is none or it is absurdly long.
std::optional<int> digits(const QString &text, qsizetype &pos) {
    const qsizetype start = pos;
    while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9')
        ++pos;
    // At most six digits, so the result never exceeds 999999 and toInt cannot overflow. pos has
    // moved past the run even on failure, so a caller must give up and not read on.
    if (pos == start || pos - start > 6)
        return std::nullopt;
    return text.mid(start, pos - start).toInt();
}

} // namespace

std::optional<QString> CompositeFormat::tryFormat(const QString &format, const QVariantList &args) {
    QString out;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        // Doubled braces stand for one: "{{0}}" comes out as "{0}" without touching the arguments.
        // A single closing brace outside a placeholder is an error.
        if (c == u'}') {
            if (i + 1 < format.size() && format[i + 1] == u'}') {
                out += u'}';
                i += 2;
                continue;
            }
            return std::nullopt;
        }
        if (c != u'{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == u'{') {
            out += u'{';
            i += 2;
            continue;
        }
        // An item: {index[,alignment][:specifier]}.
        qsizetype pos = i + 1;
        const std::optional<int> index = digits(format, pos);
        if (!index || *index >= args.size())
            return std::nullopt;
        // The sign carries the side: positive pads on the left, negative on the right, and 0 means
        // no padding.
        int width = 0;
        if (pos < format.size() && format[pos] == u',') {
            ++pos;
            const bool left = pos < format.size() && format[pos] == u'-';
            if (left)
                ++pos;
            const std::optional<int> w = digits(format, pos);
            if (!w)
                return std::nullopt;
            width = left ? -*w : *w;
        }
        QString specifier;
        if (pos < format.size() && format[pos] == u':') {
            // The specifier runs to the next closing brace, so a doubled one is no escape here.
            // "{0:}" gives an empty specifier, the same as "{0}".
            const qsizetype end = format.indexOf(u'}', pos + 1);
            if (end < 0)
                return std::nullopt;
            specifier = format.mid(pos + 1, end - pos - 1);
            if (specifier.contains(u'{'))
                return std::nullopt;
            pos = end;
        }
        if (pos >= format.size() || format[pos] != u'}')
            return std::nullopt;
        const std::optional<QString> text = argumentText(args[*index], specifier);
        if (!text)
            return std::nullopt;
        // For 42, "{0,5}" puts three spaces before it and "{0,-5}" three after it. A text longer
        // than the width gives a negative pad and is written in full.
        const qsizetype pad = std::abs(width) - text->size();
        if (pad > 0 && width > 0)
            out += QString(pad, u' ');
        out += *text;
        if (pad > 0 && width < 0)
            out += QString(pad, u' ');
        i = pos + 1;
    }
    return out;
}

QString CompositeFormat::format(const QString &text, const QVariantList &args) {
    // Without arguments the text is not parsed at all, so single braces are allowed and doubled
    // ones stay doubled.
    if (args.isEmpty())
        return text;
    return tryFormat(text, args).value_or(text);
}

} // namespace Corvane::LIB::Xtra
