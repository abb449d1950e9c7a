/*
 * Demangles a type's name and keeps what follows the last "::", falling back to the raw name when
 * demangling fails.
 */
#include "Platform/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Platform {

QString shortTypeName(const std::type_info &type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> full(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    QString name = QString::fromLatin1(status == 0 && full ? full.get() : type.name());
    const qsizetype cut = name.lastIndexOf(QLatin1String("::"));
    // For Platform::StreamSocket cut is 8, and mid(10) gives StreamSocket.
    return cut < 0 ? name : name.mid(cut + 2);
}

} // namespace Platform
