#pragma once

#include <QObject>

#include <cstdint>

namespace Corvane::GUI::Ostrel {

// The namespace's meta-object: enumerations declared at namespace level here register with it, so
// their enumerator names are known at run time (display texts) and to QML.
Q_NAMESPACE

// The kind of a pane. The workspace file stores the number.
enum class E_Manager : int32_t {
    fmLocal = 0,     // the device's own storage
    fmBluetooth = 1, // one remote device over OBEX
};
Q_ENUM_NS(E_Manager)

} // namespace Corvane::GUI::Ostrel
