#pragma once

#include <QStringList>

class QQuickItem;

namespace Testing {

// The controls under root that a user operates (buttons, switches, combo and spin boxes, text fields)
// and that have no accessible name, each described by its class and object name. Visual descendants
// of such a control are its own parts and are not searched.
QStringList unnamedControls(QQuickItem *root);

} // namespace Testing
