// The windowed game: real time, SDL events as taps and presses, rendering every frame.
#pragma once
#include "app/game_app.hpp"

namespace app {
int RunWindow(const AppOptions& options);
}
