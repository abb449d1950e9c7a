#include "GUI/Xtra/Strings.h"

#include "LIB/Xtra/CompositeFormat.h"
#include "Platform/Resources.h"

namespace Corvane::GUI::Xtra {

QString Strings::get(const QString &key) {
    const QString text = Platform::Resources::getString(key);
    return text.isEmpty() ? key : text;
}

QString Strings::format(const QString &key, const QVariantList &args) {
    return LIB::Xtra::CompositeFormat::format(get(key), args);
}

} // namespace Corvane::GUI::Xtra
