#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

namespace Corvane::LIB::Extension {

// Virtual strings: a text of at least two characters beginning with U+0000 names a resource key of the
// default map instead of holding the text to show. A user override of a key lives in the local settings
// root container under the bare key. Nothing is cached, so an override shows at the next lookup.
class StringEx {
public:
    static constexpr QChar VIRTUAL_CHR = QChar(u'\0');

    // The virtual string naming a resource key: U+0000, then the key.
    static QString virtualKey(QStringView key);
    // True for a present text longer than one character that begins with U+0000.
    static bool isVirtual(const std::optional<QString> &s);
    // The text to show: for a virtual string its non-empty override, else its resource text; then a
    // non-empty fallback; else s itself (U+0000 and all). A plain text gives a non-empty fallback, else itself.
    static std::optional<QString> getVirtual(const std::optional<QString> &s,
                                             const std::optional<QString> &fallback = std::nullopt);
    static QString getVirtual(const QString &s, const std::optional<QString> &fallback = std::nullopt);
    // Stores value as the override of a virtual string's key (true), or removes the override for an
    // absent or empty value (true when one was removed). A plain text stores nothing and gives false.
    static bool setVirtual(const std::optional<QString> &s, const std::optional<QString> &value);
    // The URI of a package file ("/Assets/GUI/fit_btpbap.png"); the package is the program's Qt
    // resources, so "ms-appx:///X" is "qrc:/X" here. Absent for an absent or empty text.
    static std::optional<QUrl> asLocalUri(const std::optional<QString> &s);
};

} // namespace Corvane::LIB::Extension
