// The run's big moments on screen, watching the run rather than driving it: the level-up (a flash and a sweep
// of the new world's colour, a burst, the world's name and the skin it won, a fanfare) and the game-over
// dressing under the start canvas's score line (a card, a crown and a burst on a new best, a restart hint).
#pragma once
#include "host/runtime.hpp"

namespace game {
class control;
}

namespace content::run {

// Builds both overlays (canvases "levelUpCanvas" above the start canvas, "overCardCanvas" just under it).
// Nothing in them takes a touch.
void BuildHudMoments(host::Runtime& rt, game::control* run);

}  // namespace content::run
