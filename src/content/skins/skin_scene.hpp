// Scene "skin", the skin screen: its builder and its registration.
#pragma once
#include "host/runtime.hpp"

namespace content::skins {

// Builds scene "skin" into the live scene: camera and light, the turntable holder (skincharactorholder) on its
// stand, the "skin Canvas" (skinCanvas) with the labels "skinName", "skinNo" and "skinUnlocked", the two
// arrows (skinbutton; click steps the holder) and the back button. The persistent objects ("GameDataObj",
// "soundManager") come from the first scene.
void BuildSkinScene(host::Runtime& rt);

// Registers scene "skin" with BuildSkinScene.
void RegisterScenes(host::Runtime& rt);

}  // namespace content::skins
