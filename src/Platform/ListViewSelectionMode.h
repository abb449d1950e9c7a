#pragma once

#include <cstdint>

namespace Platform {

// How a list view lets the user select items.
enum class ListViewSelectionMode : int32_t {
    None = 0,
    Single = 1,
    Multiple = 2,
    Extended = 3,
};

} // namespace Platform
