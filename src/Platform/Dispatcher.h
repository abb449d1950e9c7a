#pragma once

#include <QObject>

#include <functional>

namespace Platform {

// The UI thread's queue: work posted from any thread runs on Qt's main thread, in the order posted
// for equal priority. Progress records and the completion of background steps travel this same way,
// so a completion never overtakes the records posted before it.
class Dispatcher {
public:
    enum class Priority { Low, Normal, High };

    // Queues fn on the UI thread and returns at once. fn must not throw; an error it raises is
    // swallowed at the event loop's boundary. Dropped when the application object is gone.
    static void RunAsync(Priority priority, std::function<void()> fn);
    // Like RunAsync, but fn is dropped when receiver has been destroyed before it runs.
    static void RunAsync(Priority priority, const QObject *receiver, std::function<void()> fn);
    // Whether the calling thread is the UI thread.
    static bool HasThreadAccess();
};

} // namespace Platform
