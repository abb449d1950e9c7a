/*
 * Bridges QML bindings to the converter classes. A call first adapts its QML value, by fromQml for
 * null or by one of the as... helpers for numbers that need an exact type, then runs a converter
 * created for that call, and finally brings the result into a type QML can use. All of this
 * happens inside guarded, which turns an exception into a logged warning and the caller's
 * fallback. No state is kept between calls, so the order of calls does not matter.
 */
#include "GUI/Converters/Converters.h"

#include "GUI/Converters/Bool2Style.h"
#include "GUI/Converters/Boolean2Opacity.h"
#include "GUI/Converters/Boolean2Visibility.h"
#include "GUI/Converters/BooleanNot.h"
#include "GUI/Converters/ClassOfDevice2Image.h"
#include "GUI/Converters/ClassOfDevice2String.h"
#include "GUI/Converters/EnumeratorToString.h"
#include "GUI/Converters/File2Date.h"
#include "GUI/Converters/File2Icon.h"
#include "GUI/Converters/File2Size.h"
#include "GUI/Converters/Integer2Boolean.h"
#include "GUI/Converters/Integer2Style.h"
#include "GUI/Converters/Integer2Visibility.h"
#include "GUI/Converters/K.h"
#include "GUI/Converters/Selection2Boolean.h"
#include "GUI/Converters/SortDirection.h"
#include "GUI/Converters/StringFormatter.h"
#include "LIB/Extension/StringEx.h"
#include "Platform/Errors.h"

#include <QDebug>

#include <cmath>
#include <limits>

namespace Corvane::GUI::Converters {

namespace {

// Runs one conversion inside a binding: nothing may leave it, so a failure gives fallback.
template <typename R, typename F>
R guarded(const char *converter, R fallback, F &&convert) noexcept {
    // The function is noexcept, so an exception that got past these handlers would end the
    // program; the last handler therefore takes whatever the first two do not. The return type R
    // comes from the fallback alone, and the result of convert is converted to it.
    try {
        return convert();
    } catch (const Platform::Exception &e) {
        qWarning("%s: %s", converter, qUtf8Printable(e.completeText()));
    } catch (const std::exception &e) {
        qWarning("%s: %s", converter, e.what());
    } catch (...) {
        qWarning("%s: conversion failed", converter);
    }
    return fallback;
}

// QML's null is a null pointer; the converters know it as the null value.
QVariant fromQml(const QVariant &value) { return value.typeId() == QMetaType::Nullptr ? QVariant() : value; }

// A whole number from QML (an int, or a double without fraction within the exactly representable
// range), else absent.
std::optional<qint64> wholeNumber(const QVariant &value) {
    // The listed integer types all fit into a qint64 without loss. A Boolean, a text or a
    // ULongLong is absent here, and the callers decide what to do with it.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double: {
        const double d = value.toDouble();
        constexpr double limit = 9007199254740992.0; // 2^53
        // Accepts 3.0 as 3, but neither 3.5 nor NaN. Beyond 2^53 a double can no longer hold every
        // whole number, so a larger one may already differ from the number meant. The test also
        // keeps the cast to qint64 within its range.
        if (std::isfinite(d) && std::trunc(d) == d && std::abs(d) <= limit)
            return qint64(d);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

QVariant asSize(const QVariant &value) {
    // An unsigned size keeps its type: wholeNumber does not take it, and above the qint64 range it
    // would turn negative there.
    if (value.typeId() == QMetaType::ULongLong)
        return value;
    const std::optional<qint64> n = wholeNumber(value);
    // A value that is no whole number, such as 3.5, goes on unchanged, and null becomes the null
    // value; the converter decides what they mean.
    return n ? QVariant::fromValue(*n) : fromQml(value);
}

QVariant asClassOfDevice(const QVariant &value) {
    const std::optional<qint64> n = wholeNumber(value);
    // The range is checked before narrowing, since 4294967296 would otherwise wrap to 0 and pass
    // for a real class. Such a number keeps its own type instead, which Bluetooth_Cod2::classOf
    // reads as no class.
    if (n && *n >= 0 && *n <= qint64(std::numeric_limits<quint32>::max()))
        return QVariant::fromValue(quint32(*n));
    return fromQml(value);
}

QVariant asSelectionMode(const QVariant &value) {
    const std::optional<qint64> n = wholeNumber(value);
    // Only the int32_t range is checked, not whether a mode with this number exists; a number
    // outside it stays a plain number.
    if (n && *n >= std::numeric_limits<int32_t>::min() && *n <= std::numeric_limits<int32_t>::max())
        return QVariant::fromValue(Platform::ListViewSelectionMode(int32_t(*n)));
    return fromQml(value);
}

QString text(const QVariant &converted) { return converted.isValid() ? converted.toString() : QString(); }

// A package address ("/Assets/...") as the URL QML loads it from.
QUrl packageUrl(const QString &address) { return LIB::Extension::StringEx::asLocalUri(address).value_or(QUrl()); }

template <typename Styles>
QVariant styled(const QVariant &value, const QVariant &parameter, const QVariant &trueStyle, const QVariant &falseStyle) {
    // Both styles must be set before Convert, which chooses between them. A fresh converter for
    // each call keeps the styles of one binding out of another.
    Styles converter;
    converter.setTrueStyle(trueStyle);
    converter.setFalseStyle(falseStyle);
    return converter.Convert(fromQml(value), fromQml(parameter));
}

} // namespace

bool Converters::boolean2Visibility(const QVariant &value, const QVariant &parameter) const {
    // The parameter passes through fromQml too, so a null from the markup arrives as the null
    // value, just like an omitted one.
    return guarded("Boolean2Visibility", false,
                   [&] { return Boolean2Visibility().Convert(fromQml(value), fromQml(parameter)).toBool(); });
}

bool Converters::booleanNot(const QVariant &value) const {
    return guarded("BooleanNot", true, [&] { return BooleanNot().Convert(fromQml(value), {}).toBool(); });
}

bool Converters::booleanNotBack(const QVariant &value) const {
    // Goes through ConvertBack although it gives the same result as Convert today, so a two-way
    // binding follows the converter if its directions ever differ.
    return guarded("BooleanNot", true, [&] { return BooleanNot().ConvertBack(fromQml(value), {}).toBool(); });
}

double Converters::boolean2Opacity(const QVariant &value, const QVariant &parameter) const {
    return guarded("Boolean2Opacity", K::FULL_ALPHA,
                   [&] { return Boolean2Opacity().Convert(fromQml(value), fromQml(parameter)).toDouble(); });
}

QVariant Converters::bool2Style(const QVariant &value, const QVariant &trueStyle, const QVariant &falseStyle) const {
    return guarded("Bool2Style", falseStyle, [&] { return styled<Bool2Style>(value, {}, trueStyle, falseStyle); });
}

bool Converters::integer2Boolean(const QVariant &value, const QVariant &parameter) const {
    // Only null is translated here; an int or a double reaches the converter in the type QML gave
    // it.
    return guarded("Integer2Boolean", false,
                   [&] { return Integer2Boolean().Convert(fromQml(value), fromQml(parameter)).toBool(); });
}

bool Converters::integer2Visibility(const QVariant &value, const QVariant &parameter) const {
    return guarded("Integer2Visibility", false,
                   [&] { return Integer2Visibility().Convert(fromQml(value), fromQml(parameter)).toBool(); });
}

QVariant Converters::integer2Style(const QVariant &value, const QVariant &parameter, const QVariant &trueStyle,
                                   const QVariant &falseStyle) const {
    return guarded("Integer2Style", falseStyle,
                   [&] { return styled<Integer2Style>(value, parameter, trueStyle, falseStyle); });
}

bool Converters::selection2Boolean(const QVariant &value) const {
    // QML holds the mode as a number, so it is first made a ListViewSelectionMode, the type the
    // converter takes.
    return guarded("Selection2Boolean", false,
                   [&] { return Selection2Boolean().Convert(asSelectionMode(value), {}).toBool(); });
}

int Converters::selection2BooleanBack(const QVariant &value) const {
    return guarded("Selection2Boolean", int(Platform::ListViewSelectionMode::None), [&] {
        // The mode leaves as its number, the form in which selection2Boolean takes it again.
        return int(Selection2Boolean().ConvertBack(fromQml(value), {}).value<Platform::ListViewSelectionMode>());
    });
}

QString Converters::sortDirection(const QVariant &value) const {
    // The fallback is made a QString explicitly, because its type becomes guarded's return type
    // and the converted text must fit it.
    return guarded("SortDirection", QString(QChar(SortDirection::GLYPH_UP)),
                   [&] { return SortDirection().Convert(fromQml(value), {}).toString(); });
}

QVariant Converters::stringFormatter(const QVariant &value, const QVariant &parameter) const {
    // The fallback is the value as QML passed it, so a null pointer comes back as that and not as
    // the null value fromQml makes of it.
    return guarded("StringFormatter", value, [&] { return StringFormatter().Convert(fromQml(value), fromQml(parameter)); });
}

QString Converters::enumeratorToString(const QVariant &value, const QVariant &parameter) const {
    return guarded("EnumeratorToString", QString(),
                   [&] { return text(EnumeratorToString().Convert(fromQml(value), fromQml(parameter))); });
}

QString Converters::file2Date(const QVariant &value) const {
    return guarded("File2Date", QString(), [&] { return text(File2Date().Convert(fromQml(value), {})); });
}

QString Converters::file2Size(const QVariant &value) const {
    // With asSize an int 1500 and a double 1500.0 both reach the converter as the qint64 1500.
    return guarded("File2Size", QString(), [&] { return text(File2Size().Convert(asSize(value), {})); });
}

QUrl Converters::file2Icon(const QVariant &value) const {
    // The fallback is built on every call, not just after a failure; it is an empty URL if K::img
    // gives no address.
    return guarded("File2Icon", K::img(File2Icon::PREFIX + File2Icon::NO_ITEM).value_or(QUrl()),
                   [&] { return File2Icon().Convert(fromQml(value), {}).toUrl(); });
}

QString Converters::classOfDevice2String(const QVariant &value) const {
    return guarded("ClassOfDevice2String", QString(),
                   [&] { return ClassOfDevice2String().Convert(asClassOfDevice(value), {}).toString(); });
}

QUrl Converters::classOfDevice2Image(const QVariant &value) const {
    // The fallback converts a null value, which has no class and so gives the default picture. For
    // the number 524 (0x20C) the converter gives "/Assets/Bluetooth/cod_smartphone.png", which
    // packageUrl turns into the URL; an address it cannot turn into one gives an empty URL.
    return guarded("ClassOfDevice2Image", packageUrl(ClassOfDevice2Image().Convert({}, {}).toString()),
                   [&] { return packageUrl(ClassOfDevice2Image().Convert(asClassOfDevice(value), {}).toString()); });
}

} // namespace Corvane::GUI::Converters
