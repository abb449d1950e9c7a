/*
 * Evaluates comparison expressions against bound values, recognises the "not" parameter and builds
 * picture addresses. In testOp, comparable widens the value to 64 bits, a regular expression
 * splits the parameter into operator and bound, and getOperator turns the operator text into the
 * case that compares the two. Unusable input ends in false at whichever step meets it.
 */
#include "GUI/Converters/K.h"

#include "LIB/Extension/StringEx.h"

#include <QRegularExpression>

namespace Corvane::GUI::Converters {

namespace {

// The number a comparison reads from a bound value, widened to 64 bits.
std::optional<qint64> comparable(const QVariant &value) {
    // Types are matched exactly, so a qint64, a double or a numeric text yields nothing instead of
    // being converted.
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<int>())
        return value.toInt();
    // Needs the wider result: 4294967295 stays positive and compares greater than an int bound.
    if (type == QMetaType::fromType<uint>())
        return value.toUInt();
    // An enumeration counts by its 32-bit signed number; one wider than that is no number here.
    if ((type.flags() & QMetaType::IsEnumeration) && type.sizeOf() <= qsizetype(sizeof(int32_t)))
        return static_cast<int32_t>(value.toLongLong());
    return std::nullopt;
}

bool isText(const QVariant &v) { return v.metaType() == QMetaType::fromType<QString>(); }

} // namespace

Operator K::getOperator(const std::optional<QString> &op) {
    if (!op)
        return Operator::NONE;
    if (*op == u">")
        return Operator::GREATER;
    if (*op == u">=")
        return Operator::GREATER_EQUAL;
    if (*op == u"<")
        return Operator::LESS;
    if (*op == u"<=")
        return Operator::LESS_EQUAL;
    if (*op == u"==")
        return Operator::EQUAL;
    if (*op == u"!=" || *op == u"<>")
        return Operator::NOT_EQUAL;
    return Operator::NONE;
}

bool K::testOp(const QVariant &value, const QVariant &parameter) {
    if (!isText(parameter))
        return false;
    const std::optional<qint64> number = comparable(value);
    if (!number)
        return false;
    // Two-character operators come first, so ">=" is never read as ">". Not anchored: the first
    // expression anywhere in the text counts. Unicode blanks count as blanks.
    static const QRegularExpression expression(QStringLiteral("(?:\\s*)(>=|<=|==|!=|<>|<|>)(?:\\s*)(-?[0-9]+)"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    // For "x >= 2" the first capture is ">=" and the second is "2".
    const QRegularExpressionMatch match = expression.match(parameter.toString());
    if (!match.hasMatch())
        return false;
    bool ok = false;
    // toInt fails outside the int range, so "< 3000000000" is false whatever the value.
    const qint64 bound = match.captured(2).toInt(&ok);
    if (!ok)
        return false;
    switch (getOperator(match.captured(1))) {
    case Operator::GREATER:
        return *number > bound;
    case Operator::GREATER_EQUAL:
        return *number >= bound;
    case Operator::LESS:
        return *number < bound;
    case Operator::LESS_EQUAL:
        return *number <= bound;
    case Operator::EQUAL:
        return *number == bound;
    case Operator::NOT_EQUAL:
        return *number != bound;
    // The expression captures only operators that getOperator knows; this case completes the
    // switch.
    case Operator::NONE:
        break;
    }
    return false;
}

// The whole text must match: "NOT" negates, but "not " with a trailing blank does not.
bool K::isNot(const QVariant &parameter) {
    return isText(parameter) && parameter.toString().compare(QStringLiteral("not"), Qt::CaseInsensitive) == 0;
}

bool K::checkNot(const QVariant &parameter, bool input) { return isNot(parameter) ? !input : input; }

std::optional<QUrl> K::img(const std::optional<QString> &name) {
    if (!name)
        return std::nullopt;
    return LIB::Extension::StringEx::asLocalUri(BASE_IMAGE + *name + FEXT_IMAGE);
}

} // namespace Corvane::GUI::Converters
