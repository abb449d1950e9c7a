#pragma once

#include <QString>
#include <QVariantList>

namespace Corvane::LIB::Xtra {

// Composite formatting of message texts: "{0}", "{1:N0}", "{2:F2}", "{3:D2}" take the argument of that
// index in the current locale; "{{" and "}}" are literal braces. Messages often embed names that come
// from devices and files, so a text that is not a valid format for the arguments given is returned
// unformatted instead of failing, and a text with no arguments is never parsed at all.
class CompositeFormat {
public:
    static QString format(const QString &text, const QVariantList &args);
    // The text of one argument in the current locale (numbers grouped as N0 when no format is given
    // for integers, as the shortest round-trip text for doubles), or "" for an invalid value.
    static QString argumentText(const QVariant &value, const QString &spec = QString());
};

} // namespace Corvane::LIB::Xtra
