#pragma once

#include <QString>
#include <typeinfo>

namespace Platform {

// The short name of a class (no namespaces), such as "BTFTPClient" for
// Corvane::LIB::Bluetooth::Client::BTFTPClient: the name that messages begin with.
QString shortTypeName(const std::type_info &type);

} // namespace Platform
