/*
 * Turns termination signals into ordinary event-loop callbacks: the handler writes the signal
 * number into a pipe, and a socket notifier on the reading end passes it to the given function.
 */
#include "Platform/QuitSignals.h"

#include "Platform/Errors.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {

int g_pipe[2] = {-1, -1};

void handler(int signal) {
    const unsigned char byte = static_cast<unsigned char>(signal);
    // Only async-signal-safe calls here: the event loop does the rest.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}

} // namespace

void QuitSignals::Install(std::function<void(int)> onSignal) {
    if (g_pipe[0] >= 0) return;
    // Non-blocking at both ends: a full pipe must not stall the handler, and the read loop has to
    // end once the pipe is drained.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [onSignal = std::move(onSignal)] {
        unsigned char byte = 0;
        while (::read(g_pipe[0], &byte, 1) == 1)
            swallow([&] { onSignal(byte); });
    });
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // The handlers go in last, when the pipe they write to exists.
    for (int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &action, nullptr);
}

} // namespace Platform
