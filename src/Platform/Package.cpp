/*
 * Supplies the application's display name as one fixed, untranslated string.
 */
#include "Platform/Package.h"

namespace Platform {

QString Package::DisplayName() { return QStringLiteral("Ostrel"); }

} // namespace Platform
