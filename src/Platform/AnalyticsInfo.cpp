#include "Platform/AnalyticsInfo.h"

#include <QtGlobal>

namespace Platform {

QString AnalyticsInfo::DeviceFamily() {
    // An empty value counts as unset: a shell that clears the variable means "no override".
    const QString family = qEnvironmentVariable("OSTREL_DEVICE_FAMILY");
    return family.isEmpty() ? QStringLiteral("Windows.Desktop") : family;
}

} // namespace Platform
