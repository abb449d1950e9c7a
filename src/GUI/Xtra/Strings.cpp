/*
 * Fetches resource texts for markup; an entry that is present but empty also yields its key.
 */
#include "GUI/Xtra/Strings.h"

#include "Platform/Resources.h"

namespace Corvane::GUI::Xtra {

QString Strings::get(const QString &key) {
    const QString text = Platform::Resources::getString(key);
    return text.isEmpty() ? key : text;
}

} // namespace Corvane::GUI::Xtra
