/*
 * Turns an enumeration value into display text in two steps: name finds the enumerator's name
 * through Qt's meta-object system, and toText uses it to look up a resource. Convert adapts this
 * to bindings, with a null value for anything that is not an enumeration.
 */
#include "GUI/Converters/EnumeratorToString.h"

#include "Platform/Resources.h"

#include <QMetaEnum>

#include <limits>

namespace Corvane::GUI::Converters {

std::optional<QString> EnumeratorToString::name(const QVariant &e) {
    const QMetaType type = e.metaType();
    if (!(type.flags() & QMetaType::IsEnumeration))
        return std::nullopt;
    const bool isUnsigned = type.flags() & QMetaType::IsUnsignedEnumeration;
    const qlonglong number = e.toLongLong();
    // Registered enumerations know their enclosing meta-object; the enumerator is found there by the
    // type's own name (the last part of "Namespace::Class::Enum").
    const QMetaObject *meta = type.metaObject();
    // valueToKey takes an int here, so a larger number would be cut down and could match a wrong
    // enumerator. Unsigned types are compared unsigned, so that a huge value does not pass as a
    // negative one.
    const bool fitsInt = isUnsigned ? e.toULongLong() <= quint64(std::numeric_limits<int>::max())
                                    : number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
    if (meta && fitsInt) {
        QByteArray typeName(type.name());
        // Without a colon lastIndexOf gives -1, so mid(0) keeps the whole name.
        typeName = typeName.mid(typeName.lastIndexOf(':') + 1);
        const int index = meta->indexOfEnumerator(typeName.constData());
        if (index >= 0)
            if (const char *key = meta->enumerator(index).valueToKey(int(number)))
                return QString::fromLatin1(key);
    }
    // A number without a known enumerator stands as its own name, so 7 gives "7".
    return isUnsigned ? QString::number(e.toULongLong()) : QString::number(number);
}

std::optional<QString> EnumeratorToString::toText(const QVariant &e, const std::optional<QString> &parameter) {
    const std::optional<QString> enumerator = name(e);
    if (!enumerator)
        return std::nullopt;
    const QString key = QStringLiteral("Enum_%1/%2").arg(*enumerator, parameter.value_or(DEFAULT_PARAMETER));
    const QString text = Platform::Resources::getString(key);
    // Without a resource text the enumerator's name is shown, so an enumeration never gives an
    // empty text.
    return text.isEmpty() ? *enumerator : text;
}

QVariant EnumeratorToString::Convert(const QVariant &value, const QVariant &parameter) const {
    // A parameter that is not a text counts as none, and toText then uses DEFAULT_PARAMETER.
    const std::optional<QString> text =
        toText(value, parameter.typeId() == QMetaType::QString ? std::optional<QString>(parameter.toString()) : std::nullopt);
    return text ? QVariant(*text) : QVariant();
}

} // namespace Corvane::GUI::Converters
