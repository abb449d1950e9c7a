#pragma once

#include <QString>

namespace TestSupport {

// The message of the error of kind E that f raises, or "(no error)".
template <typename E, typename F>
QString messageOf(F &&f) {
    try {
        f();
    } catch (const E &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

} // namespace TestSupport
