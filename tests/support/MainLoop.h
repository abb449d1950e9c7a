#pragma once

#include <QCoreApplication>
#include <QTimer>

namespace TestSupport {

// The code QCoreApplication::exec() gives when nothing ended the loop before the guard did.
constexpr int MAIN_LOOP_HUNG = 99;

// Runs the application's main loop, as the program's main() does, until something quits it, and gives
// exec()'s code. The guard only keeps a hung run from hanging the test: it is far longer than any run
// takes on a busy machine, and it goes with this call, so it can never end a later test's loop.
inline int runMainLoop(int guardMs = 120000) {
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(MAIN_LOOP_HUNG); });
    guard.start(guardMs);
    return QCoreApplication::exec();
}

} // namespace TestSupport
