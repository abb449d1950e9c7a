#pragma once

#include <QObject>

namespace Platform {

Q_NAMESPACE

// The platform's symbol-icon numbers that commands and pages name. The numbers are kept as they are
// (stored and compared by the view models); the window draws each with a glyph of its icon font.
enum class Symbol : int {
    None = 0,
    Clear = 57606,
    Delete = 57607,
    Cancel = 57610,
    Accept = 57611,
    Undo = 57614,
    Up = 57616,
    Send = 57634,
    Bullets = 57651,
    Rename = 57662,
    Refresh = 57673,
    Repair = 57694,
    Cut = 57707,
    Paste = 57709,
    Copy = 57711,
    Setting = 57621,
    DisconnectDrive = 57722,
    View = 57739,
    NewFolder = 57818,
};
Q_ENUM_NS(Symbol)

} // namespace Platform
