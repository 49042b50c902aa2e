// The run's play screen: HUD labels "Score" and "coinNo" (kept current by UImanager) and the play area.
#pragma once
#include "host/runtime.hpp"

namespace game {
class control;
}

namespace content::run {

// The play area's touch goes to `run`'s Move.
void BuildHud(host::Runtime& rt, game::control* run);

}  // namespace content::run
