/*
 * Derives a percentage from a position and a maximum and announces changes; a new maximum sends a
 * non-zero position back through setPosition, so the percentage follows it.
 */
#include "GUI/Ostrel/Progress.h"

namespace Corvane::GUI::Ostrel {

namespace {
__extension__ typedef __int128 Int128;
}

double Progress::calc(qint64 position, qint64 maximum) {
    if (maximum <= 0) return 0;
    // Exact in 128 bits: the whole part of the quotient, then the remainder's fraction.
    const Int128 scaled = static_cast<Int128>(position) * 100;
    // For 1 of 3, scaled is 100, whole is 33 and rest is 1, which gives 33.33.
    const Int128 whole = scaled / maximum;
    const Int128 rest = scaled % maximum;
    return static_cast<double>(whole) + static_cast<double>(rest) / static_cast<double>(maximum);
}

void Progress::setPosition(qint64 value) {
    if (pos == value) return;
    pos = value;
    SetProperty(per, calc(pos, max), QStringLiteral("Percentile"));
    RaisePropertyChanged(QStringLiteral("Position"));
}

void Progress::setMaximum(qint64 value) {
    if (value < 0) value = -1;
    if (value == max) return;
    max = value;
    // Position 0 is 0 percent under every maximum, so only another position needs recalculating.
    if (pos != 0) setPosition(0);
    RaisePropertyChanged(QStringLiteral("Maximum"));
    SetProperty(ind, max <= 0, QStringLiteral("IsIndeterminate"));
}

} // namespace Corvane::GUI::Ostrel
