#pragma once

#include <functional>

namespace Platform {

// SIGTERM, SIGINT and SIGHUP end the program the orderly way: the signal is noted by its handler and
// the given function runs on the UI thread (it quits the event loop, so everything is saved first).
class QuitSignals {
public:
    // Call once, on the UI thread, after the application object exists.
    static void Install(std::function<void(int signal)> onSignal);
};

} // namespace Platform
