// Frame and physics-step timing, as the game reads it. The Runtime writes these; during a physics step
// deltaTime reads the step length.
#pragma once
#include <cstdint>

namespace host {

struct Time {
    static inline float deltaTime = 0;          // length of the last frame (of the step, inside a physics step)
    static inline const float fixedDeltaTime = 0.02f;
    static inline double time = 0;              // game time: seconds of frames run (no time accrues while paused)
    static inline double fixedTime = 0;         // time of the last physics step
    static inline std::int64_t frameCount = 0;
    static inline std::int64_t fixedStepCount = 0;
    static inline bool inFixedStep = false;
    static inline double maximumDeltaTime = 0.1;  // catch-up cap: a stall does not spiral
};

}  // namespace host
