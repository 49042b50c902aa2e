// The prize room's scenes: the claw machine room "price" and the capsule scenes that open prizes.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "host/math.hpp"
#include "host/runtime.hpp"

namespace game {
class claw;
}

namespace content::claw {

// Scene "price": the claw machine, its prize balls and door, the room music, the coin count, the pay panel,
// the movement controls, "blockprice" and a back button. The persistent objects come from the first scene.
void BuildPriceScene(host::Runtime& rt);
// A capsule scene ("pricenormal", "pricerare", "priceepic", "present" or "unlock"): the capsule with its tap
// control, the label "name", the reveal effects and a back button.
void BuildCapsuleScene(host::Runtime& rt, const std::string& name);
// Scene "unlock": the capsule scene with the unlock scene's own behaviour (it pauses the music).
void BuildUnlockScene(host::Runtime& rt);
// Registers "price" and the five capsule scenes.
void RegisterScenes(host::Runtime& rt);
// The pay button (a menu button) marks the claw it finds as paid through this link; the room sets it up.
void LinkPayButtonToClaw();

// A ball is held when the closed (or closing, or opening) claw has it between its fingers off the pit's floor:
// higher than kHoldLift, within kHoldRadius of the claw's axis and between kHoldTop and kHoldBottom below the
// claw's centre.
inline constexpr float kHoldLift = 1.5f, kHoldRadius = 1.2f, kHoldTop = 0.5f, kHoldBottom = 4.0f;
bool Holds(const game::claw& c, host::Vec3 ball);
// The snapshot's "claw" section: null outside the prize room.
nlohmann::ordered_json ClawSnapshot(host::Runtime& rt);

}  // namespace content::claw
