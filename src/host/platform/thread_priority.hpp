// Background work that must not slow the game thread: a thread that calls this yields its core to the game
// whenever both want it (on two cores, sound making otherwise took half the game thread's time at start-up).
#pragma once

namespace host::platform {

// Lowers the calling thread's scheduling priority (Linux: niceness 10, that thread only). Elsewhere nothing.
void LowerThisThreadPriority();

}  // namespace host::platform
