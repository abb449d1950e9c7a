#include "GUI/Xtra/Sys.h"

#include "Platform/AnalyticsInfo.h"

namespace Corvane::GUI::Xtra {

// QString's == compares UTF-16 code units: an ordinal comparison, case and all.
bool Sys::IsMobile() { return Platform::AnalyticsInfo::DeviceFamily() == QLatin1String("Windows.Mobile"); }

bool Sys::IsDesktop() { return Platform::AnalyticsInfo::DeviceFamily() == QLatin1String("Windows.Desktop"); }

} // namespace Corvane::GUI::Xtra
