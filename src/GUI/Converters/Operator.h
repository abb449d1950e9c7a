#pragma once

#include <cstdint>

namespace Corvane::GUI::Converters {

// The operator of a comparison expression (K::testOp).
enum class Operator : int32_t {
    NONE = 0,
    GREATER = 1,
    GREATER_EQUAL = 2,
    LESS = 3,
    LESS_EQUAL = 4,
    EQUAL = 5,
    NOT_EQUAL = 6,
};

} // namespace Corvane::GUI::Converters
