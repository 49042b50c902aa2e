// One builder per scene; content.cpp registers them by name.
#pragma once
#include "host/runtime.hpp"

namespace content::scenes {
void BuildDemo(host::Runtime& rt);
void BuildDemo2(host::Runtime& rt);
void BuildShowcase(host::Runtime& rt);
void BuildScene01(host::Runtime& rt);  // the start screen and the run
}  // namespace content::scenes
