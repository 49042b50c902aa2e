// Thread priority (see thread_priority.hpp).
#include "host/platform/thread_priority.hpp"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace host::platform {

void LowerThisThreadPriority(ThreadPriority priority) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // On Linux a niceness belongs to a thread: a thread id changes that thread alone. Not SCHED_IDLE for Idle:
    // a thread the game may come to wait for must keep some share of a busy machine, or the wait could last.
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    setpriority(PRIO_PROCESS, tid, priority == ThreadPriority::Idle ? 19 : 10);
#else
    (void)priority;
#endif
}

}  // namespace host::platform
