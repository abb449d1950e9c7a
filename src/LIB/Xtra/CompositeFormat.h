#pragma once

#include <QString>
#include <QVariantList>

#include <optional>

namespace Corvane::LIB::Xtra {

// Composite formatting of message and display texts, in the current locale: "{0}", "{1,8}" or
// "{1,-8}" (padded to a width, right or left aligned), "{2:N0}", "{2:F2}", "{2:D2}" for numbers;
// "{{" and "}}" are braces.
class CompositeFormat {
public:
    // Absent when the text names an argument that is not given, is malformed, or asks a number format
    // of a value that is not a number.
    static std::optional<QString> tryFormat(const QString &text, const QVariantList &args);
    // Messages often embed names that come from devices and files, so a text that is not a valid format
    // for the arguments given comes back unformatted instead of failing, and a text with no arguments is
    // never parsed at all.
    static QString format(const QString &text, const QVariantList &args);
};

} // namespace Corvane::LIB::Xtra
