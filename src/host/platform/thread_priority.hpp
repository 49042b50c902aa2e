// Background work that must not slow the game thread: a thread that calls this yields its core to the game
// whenever both want it (on two cores, sound making otherwise took half the game thread's time at start-up).
#pragma once

namespace host::platform {

enum class ThreadPriority {
    Low,   // niceness 10: a tenth of a core the game thread also wants
    Idle,  // niceness 19: little more than what nothing else wants (work needed minutes later, if at all)
};

// Lowers the calling thread's scheduling priority (Linux; that thread only). Elsewhere nothing.
void LowerThisThreadPriority(ThreadPriority priority = ThreadPriority::Low);

}  // namespace host::platform
