#include "LIB/Xtra/CompositeFormat.h"

#include "LIB/Xtra/NumberFormat.h"

#include <QLocale>

#include <cmath>
#include <optional>

namespace Corvane::LIB::Xtra {

namespace {

bool isInteger(const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

std::optional<QString> formatted(const QVariant &value, const QString &spec) {
    if (spec.isEmpty()) return CompositeFormat::argumentText(value);
    const bool number = isInteger(value) || value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
    if (!number) return std::nullopt;
    const double d = value.toDouble();
    if (spec == u"N0") {
        if (!std::isfinite(d)) return std::nullopt;
        return NumberFormat::N0(isInteger(value) ? value.toLongLong() : qint64(std::llround(d)));
    }
    if (spec == u"F2") {
        if (!std::isfinite(d)) return std::nullopt;
        return NumberFormat::F2(d);
    }
    if (spec == u"D2" && isInteger(value)) return NumberFormat::D2(value.toLongLong());
    return std::nullopt;
}

} // namespace

QString CompositeFormat::argumentText(const QVariant &value, const QString &spec) {
    if (!spec.isEmpty()) return formatted(value, spec).value_or(QString());
    if (!value.isValid() || value.isNull()) return QString();
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QLocale().toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (isInteger(value)) return QLocale().toString(value.toLongLong());
    if (value.typeId() == QMetaType::QChar) return QString(value.toChar());
    return value.toString();
}

QString CompositeFormat::format(const QString &text, const QVariantList &args) {
    if (args.isEmpty()) return text;
    QString out;
    out.reserve(text.size() + 16 * args.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'}') {
            if (i + 1 < text.size() && text[i + 1] == u'}') {
                out += u'}';
                ++i;
                continue;
            }
            return text;
        }
        if (c != u'{') {
            out += c;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == u'{') {
            out += u'{';
            ++i;
            continue;
        }
        const qsizetype close = text.indexOf(u'}', i + 1);
        if (close < 0) return text;
        const QString field = text.mid(i + 1, close - i - 1);
        const qsizetype colon = field.indexOf(u':');
        bool ok = false;
        const int index = (colon < 0 ? field : field.left(colon)).trimmed().toInt(&ok);
        if (!ok || index < 0 || index >= args.size()) return text;
        const std::optional<QString> piece = formatted(args[index], colon < 0 ? QString() : field.mid(colon + 1));
        if (!piece) return text;
        out += *piece;
        i = close;
    }
    return out;
}

} // namespace Corvane::LIB::Xtra
