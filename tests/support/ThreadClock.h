#pragma once

#include <cstdint>
#include <ctime>

namespace TestSupport {

// The CPU time (user and system) the calling thread has used, in nanoseconds: the benchmarks time
// their rounds with it, so that other work on the machine does not count.
inline int64_t threadNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace TestSupport
