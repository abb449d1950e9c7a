/*
 * Resolves marked key texts to display text and maintains the user overrides behind them.
 * setVirtual and getVirtual both strip the one-character marker and use the bare key in the same
 * root container, so a change to the key form must be made in both. asLocalUri is independent of
 * the lookup and shares only the emptiness test.
 */
#include "LIB/Extension/StringEx.h"

#include "Platform/LocalSettings.h"
#include "Platform/Resources.h"

namespace Corvane::LIB::Extension {

namespace {
bool present(const std::optional<QString> &text) { return text && !text->isEmpty(); }
} // namespace

QString StringEx::virtualKey(QStringView key) { return VIRTUAL_CHR + key.toString(); }

// A lone U+0000 counts as plain text, because no key follows it.
bool StringEx::isVirtual(const std::optional<QString> &s) { return s && s->size() > 1 && s->at(0) == VIRTUAL_CHR; }

std::optional<QString> StringEx::getVirtual(const std::optional<QString> &s, const std::optional<QString> &fallback) {
    if (isVirtual(s)) {
        const QString key = s->mid(1);
        // A stored value of another kind is no override.
        const std::optional<QString> override = Platform::LocalSettings::root().valueAs<QString>(key);
        // An empty override is treated like a missing one, so it can't blank out the resource
        // text.
        if (present(override))
            return override;
        const QString resource = Platform::Resources::getString(Platform::Resources::DEFAULT_MAP, key);
        if (!resource.isEmpty())
            return resource;
    }
    return present(fallback) ? fallback : s;
}

QString StringEx::getVirtual(const QString &s, const std::optional<QString> &fallback) {
    // The result always holds a value: s is wrapped as present, and every earlier return gives a
    // non-empty text.
    return *getVirtual(std::optional<QString>(s), fallback);
}

bool StringEx::setVirtual(const std::optional<QString> &s, const std::optional<QString> &value) {
    if (!isVirtual(s))
        return false;
    const QString key = s->mid(1);
    const Platform::LocalSettings root = Platform::LocalSettings::root();
    if (!present(value))
        return root.Remove(key);
    root.insert(key, *value);
    return true;
}

std::optional<QUrl> StringEx::asLocalUri(const std::optional<QString> &s) {
    if (!present(s))
        return std::nullopt;
    // "ms-appx://" + "/X" names the package file X, which lives at "qrc:/X".
    QString path = *s;
    // Both "Assets/a.png" and "/Assets/a.png" become "qrc:/Assets/a.png".
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    return QUrl(QStringLiteral("qrc:") + path);
}

} // namespace Corvane::LIB::Extension
