// Thread priority (see thread_priority.hpp).
#include "host/platform/thread_priority.hpp"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace host::platform {

void LowerThisThreadPriority() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // On Linux a niceness belongs to a thread: PRIO_PROCESS with a thread id changes that thread alone.
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    setpriority(PRIO_PROCESS, tid, 10);
#endif
}

}  // namespace host::platform
