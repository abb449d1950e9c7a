#pragma once

namespace Platform::Bluetooth {

// Opens the desktop's own Bluetooth settings, where pairing happens.
class SettingsLauncher {
public:
    // Starts the first of GNOME's, KDE's and Blueman's Bluetooth settings found on PATH, detached
    // and without a shell. False when none is installed (nothing is started) or it failed to start.
    static bool OpenBluetoothSettings();
};

} // namespace Platform::Bluetooth
