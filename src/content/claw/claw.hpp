// The prize room's scenes: the claw machine room "price" and the capsule scenes that open prizes.
#pragma once
#include <string>

#include "host/runtime.hpp"

namespace content::claw {

// Scene "price": the claw machine, its prize balls and door, the room music, the coin count, the pay panel,
// the movement controls, "blockprice" and a back button. The persistent objects come from the first scene.
void BuildPriceScene(host::Runtime& rt);
// A capsule scene ("pricenormal", "pricerare", "priceepic", "present" or "unlock"): the capsule with its tap
// control, the label "name", the reveal effects and a back button.
void BuildCapsuleScene(host::Runtime& rt, const std::string& name);
// Registers "price" and the five capsule scenes.
void RegisterScenes(host::Runtime& rt);
// The pay button (a menu button) marks the claw it finds as paid through this link; the room sets it up.
void LinkPayButtonToClaw();

}  // namespace content::claw
