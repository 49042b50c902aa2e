// The skin table: the 22 avatar skins by index. Other parts test the selected skin by its name, so the names
// are written exactly as the game shows them; the keeper copies them into its skinname list at scene start.
#pragma once
#include <array>
#include <string_view>

#include "profile/game_data.hpp"

namespace game {

inline constexpr std::array<std::string_view, TOTALCHARACTERNO> kSkinNames = {
    "The Blue Bird",   // 0: owned from the first run
    "The Gray Bird",   // 1..6: normal capsule
    "The Apple",
    "The Ball",
    "Skinny Man",
    "Mushroom",
    "Slime",
    "The Yellow Bird",  // 7..11: rare capsule
    "The Stickman",
    "Typical car",
    "The tortoise",
    "Dirt",
    "Claw machine",  // 12..14: epic capsule
    "Rainbow",
    "The White Bird",
    "Diduridi",       // 15: Facebook follow reward
    "Vornik",         // 16: web-site button
    "Good Observer",  // 17: privacy-policy button
    "Pyramid",        // 18..21: run distance milestones
    "Building",
    "Hades' envoy",
    "Photon",
};

}  // namespace game
