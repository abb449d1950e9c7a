#pragma once

#include <QString>

namespace Platform {

// What kind of device the program runs on.
class AnalyticsInfo {
public:
    // The device-family text: "Windows.Desktop" unless the environment variable OSTREL_DEVICE_FAMILY
    // gives another (such as "Windows.Mobile" on a phone). Read anew at every call, so tests and a
    // shell can switch families without restarting.
    static QString DeviceFamily();
};

} // namespace Platform
