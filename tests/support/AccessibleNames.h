#pragma once

#include <QStringList>

class QQuickItem;

namespace Testing {

// What a screen reader is told of the visible items under root, each fault described by the item's
// class and object name.

// The controls that a user operates (buttons, switches, combo and spin boxes, text fields) or reads
// (the position a page indicator shows) and that have no accessible name in words: none, only blanks,
// or an icon glyph. Visual descendants of such a control are its own parts and are not searched.
QStringList unnamedControls(QQuickItem *root);

// The controls whose accessible state says enabled while they are drawn disabled (they, or an item that
// holds them, are not enabled), or the other way round.
QStringList misreportedStates(QQuickItem *root);

// Everything a screen reader finds under root (the accessible objects of the window's tree, drawn or
// not) whose name holds an icon glyph, a code point of the private use area where the icon font draws:
// it would read out a code. "<class> \"<object name>\": U+E5D8".
QStringList glyphNames(QQuickItem *root);

} // namespace Testing
