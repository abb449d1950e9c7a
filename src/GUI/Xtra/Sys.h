#pragma once

namespace Corvane::GUI::Xtra {

// The device-family tests the user interface adapts to. Each read asks the platform anew; a family
// that is neither the mobile nor the desktop one gives false for both.
class Sys {
public:
    Sys() = delete;

    static bool IsMobile();
    static bool IsDesktop();
};

} // namespace Corvane::GUI::Xtra
