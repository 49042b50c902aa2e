// The menus' content: the persistent start canvas and menu panel of the first scene, the settings screen, and
// simple stand-in screens for the scenes other folders build later. RegisterScenes puts the screens on a runtime.
#pragma once
#include <string>

#include "host/runtime.hpp"

namespace content::menus {

// "StartCanvas" (tag "startCanvas", class `startCanvas`): the title, the "tap" hint, the game-over panel with
// "highScore", "coinGet" and the reward buttons ("reward1", "reward2"), and the curtain that closes and opens
// again around every scene move. Its animator has the bools "isStart", "isEnd", "restarttrigger", "startscene"
// and the triggers "isLoad", "endscene", "endscenesimple2", "endscenesimple2tomain". The game-services and
// advert wrappers are added by the caller (content::AttachServices). Returns the new object (a copy built by a
// later load of the first scene removes itself).
host::GameObject* BuildStartCanvas(host::Runtime& rt);

// "CanvasPanel" (class `buttonCanvas`): the menu bar with the skin, prize room, present, leaderboard and settings
// buttons, each a `button`; its animator's bool "isStart" slides the bar away while a run is on.
host::GameObject* BuildCanvasPanel(host::Runtime& rt);

// Scene "setting": the settings screen (`settingCanvas`).
void BuildSettingScene(host::Runtime& rt);

// A stand-in for one of the scenes "skin", "unlock", "price", "pricenormal", "pricerare", "priceepic" and
// "present": its title and a back button.
void BuildPlaceholderScene(host::Runtime& rt, const std::string& name);

// Registers "setting" and the stand-ins.
void RegisterScenes(host::Runtime& rt);

}  // namespace content::menus
