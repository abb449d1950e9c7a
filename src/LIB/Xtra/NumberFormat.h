#pragma once

#include <QString>

namespace Corvane::LIB::Xtra {

// The three number formats the display texts use, written out the way the original platform's
// formatter writes them, with the current QLocale's separators and signs but always ASCII digits.
class NumberFormat {
public:
    // "N0": an integer with the locale's digit grouping ("1,024" in en-US).
    static QString N0(qint64 value);
    // "F2": fixed point with exactly two decimals, never grouped. The value is first taken to 15
    // significant digits, then rounded half away from zero (1.125 -> "1.13", 1.005 -> "1.01"). A value
    // that rounds to zero carries no sign. The value must be finite.
    static QString F2(double value);
    // "D2": an integer padded with zeros to at least two digits, the sign before them (-5 -> "-05").
    static QString D2(qint64 value);
};

} // namespace Corvane::LIB::Xtra
