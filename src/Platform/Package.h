#pragma once

#include <QString>

namespace Platform {

// The installed package of the application.
class Package {
public:
    // The name the user knows the application by.
    static QString DisplayName();
};

} // namespace Platform
